#pragma once
// One freed large block kept for reuse. A new large block comes from fresh pages of the system,
// each faulting in on its first touch (1.5 ms for 4 MiB under Wine), and freeing it gives the
// pages back; the next large message takes the kept block with its pages in place.
#include <atomic>
#include <cstdint>

// Holds at most one block of least to most bytes, allocated by its user in one way and freed by
// free. Safe between threads: a block freed by the owner's thread serves the worker's next one.
class CPvkKeptBlock {
public:
    using FreeFunction = void (*)(uint8_t* block);

    constexpr CPvkKeptBlock(uint32_t least, uint32_t most, FreeFunction free)
        : m_least(least), m_most(most), m_free(free)
    {
    }
    ~CPvkKeptBlock();
    CPvkKeptBlock(const CPvkKeptBlock&) = delete;
    CPvkKeptBlock& operator=(const CPvkKeptBlock&) = delete;

    // The kept block when it has at least size bytes (its size in *got), else nullptr.
    uint8_t* Take(uint32_t size, uint32_t* got);
    // Keeps the block of size bytes (size at least what it holds) when that size is kept and
    // not below the kept block's; frees whichever of the two is not kept, and any other block.
    void Keep(uint8_t* block, uint32_t size);

private:
    const uint32_t m_least;
    const uint32_t m_most;
    const FreeFunction m_free;
    std::atomic<uint8_t*> m_block{nullptr};  // its first word holds its size
};
