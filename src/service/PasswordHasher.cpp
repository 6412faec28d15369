#include "PasswordHasher.h"

#include <sodium.h>

bool PasswordHasher::initialise()
{
    return sodium_init() >= 0;
}

std::optional<std::string> PasswordHasher::hash(const std::string &password, unsigned long long opsLimit,
                                                std::size_t memLimit)
{
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, password.data(), password.size(), opsLimit, memLimit) != 0)
        return std::nullopt;
    return std::string(out);
}

bool PasswordHasher::verify(const std::string &hash, const std::string &password)
{
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}
