#include "runtime/os/library.h"

#include <algorithm>
#include <filesystem>

#include <dlfcn.h>

#include "runtime/values/values.h"

namespace zolta::os {
namespace {

bool is_plain(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

/// The library stays loaded once it is open, so that its procedure can still be called after the handle is closed.
void* find_procedure(std::string_view folder, std::string_view name, std::string_view extension)
{
    name = clip(name);
    if (name.ends_with("@F"))
        name.remove_suffix(2);
    if (name.empty() || !std::ranges::all_of(name, is_plain))
        return nullptr;

    // An absolute path keeps the loader from searching folders of its own.
    const auto path = std::filesystem::current_path() / clip(folder) / concat(name, extension);
    const std::unique_ptr<void, int (*)(void*)> library{dlopen(path.c_str(), RTLD_NOW | RTLD_NODELETE), dlclose};
    return library ? dlsym(library.get(), upper(name).c_str()) : nullptr;
}

} // namespace

bool call_library(std::string_view folder, std::string_view name, std::string_view extension)
{
    const auto procedure = reinterpret_cast<void (*)()>(find_procedure(folder, name, extension));
    if (procedure)
        procedure();
    return procedure != nullptr;
}

std::optional<long> call_library_for_result(std::string_view folder, std::string_view name, std::string_view extension)
{
    const auto procedure = reinterpret_cast<long (*)()>(find_procedure(folder, name, extension));
    if (!procedure)
        return std::nullopt;
    return procedure();
}

} // namespace zolta::os
