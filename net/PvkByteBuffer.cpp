#include "net/PvkByteBuffer.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// A large block comes from fresh pages of the system, each faulting in on its first touch (1.5 ms
// for 4 MiB under Wine), and freeing it gives the pages back. So the last freed block of a large
// message's size is kept, one for the whole process, and the next large buffer takes it with its
// pages still in place. What is kept is bounded by kKeepMost.
constexpr uint32_t kKeepLeast = 1u << 20;
constexpr uint32_t kKeepMost = 8u << 20;

bool IsKept(uint32_t capacity)
{
    return capacity >= kKeepLeast && capacity <= kKeepMost;
}

// The kept block; its first word holds its capacity.
struct KeptBlock {
    std::atomic<uint8_t*> block{nullptr};
    ~KeptBlock() { std::free(block.exchange(nullptr)); }
} g_kept;

uint32_t CapacityOf(const uint8_t* block)
{
    uint32_t capacity;
    std::memcpy(&capacity, block, sizeof(capacity));
    return capacity;
}

// Frees the block, or keeps it when it is of a kept size and not smaller than the kept one (the
// larger fits every later request the smaller does).
void Release(uint8_t* block, uint32_t capacity)
{
    if (block && IsKept(capacity)) {
        std::memcpy(block, &capacity, sizeof(capacity));
        // One block is held here at a time: the larger of it and the one in the slot goes in.
        uint8_t* held = block;
        for (;;) {
            uint8_t* out = g_kept.block.exchange(held);
            if (!out) return;
            if (CapacityOf(out) <= CapacityOf(held)) {
                block = out;
                break;
            }
            held = out;
        }
    }
    std::free(block);
}

// A block of at least capacity bytes (its capacity in *got): the kept one when it is large
// enough, else a new one.
uint8_t* Allocate(uint32_t capacity, uint32_t* got)
{
    *got = capacity;
    if (IsKept(capacity)) {
        if (uint8_t* kept = g_kept.block.exchange(nullptr)) {
            const uint32_t size = CapacityOf(kept);
            if (size >= capacity) {
                *got = size;
                return kept;
            }
            Release(kept, size);
        }
    }
    return static_cast<uint8_t*>(std::malloc(capacity));
}

// n rounded up to the step, or 0 when that does not fit in 32 bits.
uint32_t RoundUp(uint32_t n)
{
    const uint64_t rounded = (static_cast<uint64_t>(n) + CPvkByteBuffer::kStep - 1) / CPvkByteBuffer::kStep *
                             CPvkByteBuffer::kStep;
    return rounded > UINT32_MAX ? 0 : static_cast<uint32_t>(rounded);
}

}  // namespace

CPvkByteBuffer::~CPvkByteBuffer()
{
    Release(m_begin, m_blockSize);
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
    const uint32_t held = GetSize();
    if (held) std::memcpy(block, m_begin, held);
    Release(m_begin, m_blockSize);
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
    return Discard(count);
}

uint32_t CPvkByteBuffer::Append(const void* source, uint32_t n)
{
    const uint32_t held = GetSize();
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
    std::swap(m_blockSize, other.m_blockSize);
}
