// Linked into the tests of a sanitizer build, and into the stand-in service they start: libraries
// stay loaded until the process ends, so that a leak report can still name the library that made
// each leak (Qt unloads its plugins, and Mesa its driver, before the leak check runs).
extern "C" int dlclose(void *)
{
    return 0;
}
