#include <cstdlib>

// Pins what would otherwise vary between runs: local time reads in one zone, and hashes keep one
// order, so that an input covers the same code every time it runs.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    setenv("TZ", "Europe/London", 1);
    setenv("QT_HASH_SEED", "0", 1);
    return 0;
}
