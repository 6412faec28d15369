#pragma once

#include <optional>
#include <string>

// Password hashes as accounts keep them: libsodium's self-describing hash strings, whose cost travels
// inside the string, so a cheap test hash and a costly demo hash verify the same way.
class PasswordHasher
{
public:
    static bool initialise();
    static std::optional<std::string> hash(const std::string &password, unsigned long long opsLimit,
                                           std::size_t memLimit);
    static bool verify(const std::string &hash, const std::string &password);
    // A hash of a random password that no one knows, made at the cost that `model` names (libsodium's
    // interactive cost when it names none), so verifying against it takes as long as against the model.
    static std::optional<std::string> standIn(const std::optional<std::string> &model);
};
