#pragma once

#include <memory>

namespace zolta::support {

/// While it lives, windows work as ever but are neither styled nor painted, which is most of what they cost.
/// For a test that opens hundreds of them.
class BareWindows {
public:
    BareWindows();
    ~BareWindows();

private:
    class Blinds;
    std::unique_ptr<Blinds> blinds_;
};

} // namespace zolta::support
