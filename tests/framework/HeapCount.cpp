/*
 * Replaces the global operators new and delete with a malloc and free pair that keeps one atomic
 * count of live blocks, so threads may allocate at once.
 */
#include "HeapCount.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<int64_t> g_live{0};

void* Allocate(size_t size)
{
    // malloc(0) may return null, which would look like exhausted memory.
    void* block = std::malloc(size ? size : 1);
    if (!block) throw std::bad_alloc();
    ++g_live;
    return block;
}

void Release(void* block)
{
    // Deleting null is legal and was never counted.
    if (!block) return;
    --g_live;
    std::free(block);
}
}  // namespace

int64_t LiveHeapBlocks()
{
    return g_live.load();
}

void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
void operator delete(void* block) noexcept { Release(block); }
void operator delete[](void* block) noexcept { Release(block); }
void operator delete(void* block, size_t) noexcept { Release(block); }
void operator delete[](void* block, size_t) noexcept { Release(block); }
