#include "runtime/os/library.h"

#include <algorithm>
#include <filesystem>

#include <dlfcn.h>

#include "runtime/values/values.h"

namespace os {
namespace {

bool is_plain(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

} // namespace

bool call_library(std::string_view folder, std::string_view name, std::string_view extension)
{
    name = clip(name);
    if (name.ends_with("@F"))
        name.remove_suffix(2);
    if (name.empty() || !std::ranges::all_of(name, is_plain))
        return false;

    // An absolute path keeps the loader from searching folders of its own.
    const auto path = std::filesystem::current_path() / clip(folder) / concat(name, extension);
    const std::unique_ptr<void, int (*)(void*)> library{dlopen(path.c_str(), RTLD_NOW | RTLD_NODELETE), dlclose};
    const auto procedure = library ? reinterpret_cast<void (*)()>(dlsym(library.get(), upper(name).c_str())) : nullptr;
    if (procedure)
        procedure();
    return procedure != nullptr;
}

} // namespace os
