#pragma once
// The number of C++ heap blocks this test program holds, counted by its replaced global
// operators new and delete: a test reads it before and after the code that must free.
#include <cstdint>

int64_t LiveHeapBlocks();
