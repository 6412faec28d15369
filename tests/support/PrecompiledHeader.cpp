// Compiled only so that CMake builds the tests' precompiled header (tests/CMakeLists.txt).
