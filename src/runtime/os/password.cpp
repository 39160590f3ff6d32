#include "runtime/os/password.h"

#include <memory>
#include <stdexcept>

#include <crypt.h>

namespace zolta::os {
namespace {

/// Empty when `setting` names no method.
std::string crypted(std::string_view password, const std::string& setting)
{
    const auto work = std::make_unique<crypt_data>();
    const char* hash = crypt_rn(std::string{password}.c_str(), setting.c_str(), work.get(), sizeof(crypt_data));
    return hash ? hash : "";
}

} // namespace

std::string hash_password(std::string_view password)
{
    char salt[CRYPT_GENSALT_OUTPUT_SIZE];
    if (!crypt_gensalt_rn(nullptr, 0, nullptr, 0, salt, sizeof salt))
        throw std::runtime_error{"No se puede cifrar la clave"};
    return crypted(password, salt);
}

bool password_matches(std::string_view password, std::string_view hash)
{
    return !hash.empty() && crypted(password, std::string{hash}) == hash;
}

} // namespace zolta::os
