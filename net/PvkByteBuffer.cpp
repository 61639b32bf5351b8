/*
 * Holds the bytes as one run from m_begin to m_end at the front of a malloc block. Adding bytes
 * goes through Reserve, which rounds the request up and lets Reallocate move to a larger block
 * when the present one is too small. Blocks come from and go back to g_kept, which all buffers
 * share. A pointer from GetData is stale once the buffer grows.
 */
#include "net/PvkByteBuffer.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "net/PvkKeptBlock.h"

namespace {

void FreeBlock(uint8_t* block)
{
    // Matches the malloc in Allocate.
    std::free(block);
}

// Blocks of a large message's size, and a little more for its heads and pieces.
constinit CPvkKeptBlock g_kept(1u << 20, 8u << 20, FreeBlock);

// A block of at least capacity bytes (its size in *got): the kept one when it is large enough,
// else a new one.
uint8_t* Allocate(uint32_t capacity, uint32_t* got)
{
    if (uint8_t* kept = g_kept.Take(capacity, got)) return kept;
    *got = capacity;
    return static_cast<uint8_t*>(std::malloc(capacity));
}

// n rounded up to the step, or 0 when that does not fit in 32 bits.
uint32_t RoundUp(uint32_t n)
{
    // The sum is taken in 64 bits so that it cannot wrap: 1500 gives 2048, while anything above
    // 0xFFFFFC00 would round to 2^32 and gives 0.
    const uint64_t rounded = (static_cast<uint64_t>(n) + CPvkByteBuffer::kStep - 1) / CPvkByteBuffer::kStep *
                             CPvkByteBuffer::kStep;
    return rounded > UINT32_MAX ? 0 : static_cast<uint32_t>(rounded);
}

}  // namespace

CPvkByteBuffer::~CPvkByteBuffer()
{
    g_kept.Keep(m_begin, m_blockSize);
}

bool CPvkByteBuffer::Reallocate(uint32_t capacity)
{
    if (capacity <= m_blockSize) {
        m_capacity = capacity;
        return true;
    }
    uint32_t got;
    uint8_t* block = Allocate(capacity, &got);
    if (!block) return false;
    // Must be read before m_begin changes, as the size is m_end - m_begin.
    const uint32_t held = GetSize();
    if (held) std::memcpy(block, m_begin, held);
    // The old block is given up only after the copy; a failed allocation has returned earlier with
    // the buffer untouched.
    g_kept.Keep(m_begin, m_blockSize);
    m_begin = block;
    m_end = block + held;
    m_capacity = capacity;
    m_blockSize = got;
    return true;
}

void CPvkByteBuffer::Reset()
{
    m_end = m_begin;
    Reserve(kStep);
}

bool CPvkByteBuffer::Reserve(uint32_t n)
{
    if (m_capacity >= n) return true;
    const uint32_t capacity = RoundUp(n);
    return capacity != 0 && Reallocate(capacity);
}

bool CPvkByteBuffer::Grow(uint32_t n)
{
    if (GetSize() >= n) return true;
    const uint32_t capacity = RoundUp(n);
    if (capacity == 0) return false;
    return m_capacity >= capacity || Reallocate(capacity);
}

uint32_t CPvkByteBuffer::Discard(uint32_t n)
{
    if (n > m_capacity) return 0;
    const uint32_t held = GetSize();
    const uint32_t removed = n < held ? n : held;
    if (removed) std::memmove(m_begin, m_begin + removed, held - removed);
    m_end -= removed;
    Grow(held - removed);
    return removed;
}

uint32_t CPvkByteBuffer::Read(void* destination, uint32_t n)
{
    if (n > m_capacity) return 0;
    const uint32_t held = GetSize();
    const uint32_t count = n < held ? n : held;
    if (count) std::memcpy(destination, m_begin, count);
    // count is at most the held size, so Discard removes exactly what was copied.
    return Discard(count);
}

uint32_t CPvkByteBuffer::Append(const void* source, uint32_t n)
{
    const uint32_t held = GetSize();
    // Compared by subtraction, since held + n could wrap. source must not point into this buffer,
    // because Reserve may move the block.
    if (n > UINT32_MAX - held || !Reserve(held + n)) return 0;
    if (n) std::memcpy(m_end, source, n);
    m_end += n;
    return n;
}

uint32_t CPvkByteBuffer::Prepend(const void* source, uint32_t n)
{
    const uint32_t held = GetSize();
    if (n > UINT32_MAX - held || !Reserve(held + n)) return 0;
    if (n) {
        // The held bytes move back first, overlapping themselves when n is less than held.
        std::memmove(m_begin + n, m_begin, held);
        std::memcpy(m_begin, source, n);
    }
    m_end += n;
    return n;
}

void CPvkByteBuffer::Swap(CPvkByteBuffer& other)
{
    std::swap(m_begin, other.m_begin);
    std::swap(m_end, other.m_end);
    std::swap(m_capacity, other.m_capacity);
    // The block size must travel with its pointer, since the destructor hands both to g_kept.
    std::swap(m_blockSize, other.m_blockSize);
}
