// Linked into every program of a sanitizer build: each process writes its command line to
// command.<pid> in the reports folder, beside the report.<pid> the sanitizers write there, so that
// a report tells which process made it: a test, a child that a test starts, or the stand-in service.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {
__attribute__((constructor)) void writeCommandLine()
{
    const char *folder = std::getenv("HP_SANITIZER_REPORTS");
    if (!folder)
        return;
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string command((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::replace(command.begin(), command.end(), '\0', ' ');
    std::ofstream(std::string(folder) + "/command." + std::to_string(getpid())) << command << '\n';
}
} // namespace
