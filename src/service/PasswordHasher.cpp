#include "PasswordHasher.h"

#include <sodium.h>

#include <charconv>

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

std::optional<std::string> PasswordHasher::standIn(const std::optional<std::string> &model)
{
    unsigned long long ops = crypto_pwhash_OPSLIMIT_INTERACTIVE;
    std::size_t memKib = crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024;
    // An Argon2 hash string names its cost as "$m=<KiB>,t=<passes>,p=<lanes>$".
    const std::size_t memAt = model ? model->find("$m=") : std::string::npos;
    const std::size_t opsAt = model ? model->find(",t=", memAt) : std::string::npos;
    if (memAt != std::string::npos && opsAt != std::string::npos) {
        const char *end = model->data() + model->size();
        std::from_chars(model->data() + memAt + 3, end, memKib);
        std::from_chars(model->data() + opsAt + 3, end, ops);
    }
    unsigned char secret[32];
    randombytes_buf(secret, sizeof secret);
    return hash(std::string(reinterpret_cast<const char *>(secret), sizeof secret), ops, memKib * 1024);
}
