#pragma once

#include <optional>
#include <string>

// Password hashes as accounts keep them: libsodium's self-describing Argon2 hash strings, whose cost
// travels inside the string, so a cheap test hash and a costly demo hash verify the same way.
//
// Verifying runs the Argon2 reference library on memory kept between hashes: libsodium maps and
// unmaps the whole cost (64 MiB at the demo's) for every hash, and the kernel's work on those pages
// capped the whole machine at about two cores' worth of hashes, however many ran at once.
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
