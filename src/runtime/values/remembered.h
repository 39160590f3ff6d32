#pragma once

#include <map>

namespace zolta {

/// The answer that `known` holds for `key`, which is looked up the first time that it is wanted.
template <class Key, class Answer, class LookUp>
const Answer& remembered(std::map<Key, Answer>& known, const std::type_identity_t<Key>& key, LookUp look_up)
{
    const auto found = known.find(key);
    return (found != known.end() ? found : known.emplace(key, look_up()).first)->second;
}

} // namespace zolta
