// Linked into every program of a sanitizer build: OpenSSL does not clean up after itself at exit.
// It frees a thread's own state (its error queue, its random generators) when that thread ends,
// and deletes the key that finds that state in its clean-up at exit. Qt's network access manager
// does not wait for its thread to end, only for its event loop to stop, so a test that ends just
// after its last one can see that thread end after OpenSSL's clean-up, which leaves the thread's
// state to no one: a leak report on a busy machine. Without the clean-up, everything OpenSSL keeps
// is still held when the leak checker runs, and a thread's state is freed whenever it ends.
#include <openssl/crypto.h>

namespace {
__attribute__((constructor)) void keepOpenSslToExit()
{
    OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr);
}
} // namespace
