#include "PasswordHasher.h"

#include <argon2.h>
#include <sodium.h>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string_view>
#include <vector>

namespace {

// Hash memory handed from one hash to the next. A block that falls free is kept while as many are
// running, so a steady stream of logins reuses its blocks; once hashing goes quiet all but one are
// given back. A new block is made only when none is free, so no more are held than hashes ran at once.
class HashMemory
{
public:
    static HashMemory &instance()
    {
        static HashMemory memory;
        return memory;
    }
    // The blocks kept free go with the service, or the leak check at its exit reports them.
    ~HashMemory()
    {
        for (const auto &[bytes, block] : m_free)
            std::free(block);
    }

    std::uint8_t *take(std::size_t bytes)
    {
        {
            std::lock_guard lock(m_mutex);
            ++m_inUse;
            const auto found = m_free.find(bytes);
            if (found != m_free.end()) {
                std::uint8_t *block = found->second;
                m_free.erase(found);
                return block;
            }
        }
        return static_cast<std::uint8_t *>(std::aligned_alloc(64, bytes));
    }

    void giveBack(std::uint8_t *block, std::size_t bytes)
    {
        std::vector<std::uint8_t *> released;
        {
            std::lock_guard lock(m_mutex);
            --m_inUse;
            if (block)
                m_free.emplace(bytes, block);
            while (m_free.size() > std::max<std::size_t>(1, m_inUse)) {
                released.push_back(m_free.begin()->second);
                m_free.erase(m_free.begin());
            }
        }
        for (std::uint8_t *freed : released)
            std::free(freed);
    }

private:
    std::mutex m_mutex;
    std::multimap<std::size_t, std::uint8_t *> m_free;
    std::size_t m_inUse = 0;
};

// The block this thread's hash runs in; the library's allocation hooks take no argument of ours.
thread_local std::uint8_t *t_block = nullptr;
thread_local std::size_t t_blockBytes = 0;

int handOutBlock(std::uint8_t **memory, std::size_t bytes)
{
    if (!t_block || bytes > t_blockBytes)
        return ARGON2_MEMORY_ALLOCATION_ERROR;
    *memory = t_block;
    return ARGON2_OK;
}

// The library wipes the block before it lets go of it; the block itself goes back to the pool.
void keepBlock(std::uint8_t *, std::size_t) {}

// "$argon2id$v=19$m=<KiB>,t=<passes>,p=<lanes>$<salt>$<hash>", the salt and hash in unpadded base64.
struct Encoded
{
    argon2_type type = Argon2_id;
    std::uint32_t memKib = 0;
    std::uint32_t passes = 0;
    std::uint32_t lanes = 0;
    std::vector<unsigned char> salt;
    std::vector<unsigned char> hash;
};

bool consume(std::string_view &text, std::string_view prefix)
{
    if (!text.starts_with(prefix))
        return false;
    text.remove_prefix(prefix.size());
    return true;
}

bool consumeNumber(std::string_view &text, std::string_view prefix, std::uint32_t &value)
{
    if (!consume(text, prefix))
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data())
        return false;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return true;
}

bool consumeBase64(std::string_view &text, std::vector<unsigned char> &bytes)
{
    const std::size_t length = std::min(text.find('$'), text.size());
    bytes.resize(length * 3 / 4 + 1);
    std::size_t decoded = 0;
    const char *end = nullptr;
    if (length == 0 ||
        sodium_base642bin(bytes.data(), bytes.size(), text.data(), length, nullptr, &decoded, &end,
                          sodium_base64_VARIANT_ORIGINAL_NO_PADDING) != 0 ||
        end != text.data() + length)
        return false;
    bytes.resize(decoded);
    text.remove_prefix(length);
    return true;
}

std::optional<Encoded> decode(std::string_view text)
{
    Encoded encoded;
    std::uint32_t version = 0;
    if (consume(text, "$argon2id"))
        encoded.type = Argon2_id;
    else if (consume(text, "$argon2i"))
        encoded.type = Argon2_i;
    else
        return std::nullopt;
    if (!consumeNumber(text, "$v=", version) || version != ARGON2_VERSION_13 ||
        !consumeNumber(text, "$m=", encoded.memKib) || !consumeNumber(text, ",t=", encoded.passes) ||
        !consumeNumber(text, ",p=", encoded.lanes) || !consume(text, "$") ||
        !consumeBase64(text, encoded.salt) || !consume(text, "$") || !consumeBase64(text, encoded.hash) ||
        !text.empty())
        return std::nullopt;
    return encoded;
}

} // namespace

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
    std::optional<Encoded> encoded = decode(hash);
    // The library checks the rest of the cost itself; the block is sized by what the string names.
    if (!encoded || encoded->memKib < ARGON2_MIN_MEMORY || password.size() > ARGON2_MAX_PWD_LENGTH)
        return false;
    std::vector<unsigned char> computed(encoded->hash.size());
    argon2_context context{};
    context.out = computed.data();
    context.outlen = static_cast<std::uint32_t>(computed.size());
    context.pwd = reinterpret_cast<std::uint8_t *>(const_cast<char *>(password.data()));
    context.pwdlen = static_cast<std::uint32_t>(password.size());
    context.salt = encoded->salt.data();
    context.saltlen = static_cast<std::uint32_t>(encoded->salt.size());
    context.t_cost = encoded->passes;
    context.m_cost = encoded->memKib;
    context.lanes = encoded->lanes;
    context.threads = 1;
    context.version = ARGON2_VERSION_13;
    context.allocate_cbk = handOutBlock;
    context.free_cbk = keepBlock;
    context.flags = ARGON2_DEFAULT_FLAGS;
    const std::size_t bytes = std::size_t{encoded->memKib} * 1024;
    t_blockBytes = bytes;
    t_block = HashMemory::instance().take(bytes);
    const int result = argon2_ctx(&context, encoded->type);
    HashMemory::instance().giveBack(t_block, bytes);
    t_block = nullptr;
    return result == ARGON2_OK && sodium_memcmp(computed.data(), encoded->hash.data(), computed.size()) == 0;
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
