#pragma once
// Growable byte buffer: the working buffer of frames, pieces and codec steps. The last freed
// block of 1 to 8 MiB is kept for the next buffer that large; its capacity is still what it
// asked for, and grows within that block without a copy.
#include <cstdint>

class CPvkByteBuffer {
public:
    static constexpr uint32_t kStep = 1024;  // capacity grows in steps of this size

    CPvkByteBuffer() = default;
    virtual ~CPvkByteBuffer();
    CPvkByteBuffer(const CPvkByteBuffer&) = delete;
    CPvkByteBuffer& operator=(const CPvkByteBuffer&) = delete;

    // Empties the buffer and makes sure a first block is allocated.
    void Reset();
    uint32_t GetSize() const { return static_cast<uint32_t>(m_end - m_begin); }
    uint32_t GetCapacity() const { return m_capacity; }
    // Removes n bytes from the front (all when fewer are held); nothing when n exceeds the
    // capacity. Returns the number removed.
    uint32_t Discard(uint32_t n);
    // Copies up to n bytes from the front and removes them, with Discard's limits; never copies
    // more than is held. Returns the number copied.
    uint32_t Read(void* destination, uint32_t n);
    // Grow as needed and add n bytes at the end or the front. Return n, or 0 when the buffer
    // cannot grow (32-bit overflow or no memory); the buffer is then unchanged.
    uint32_t Append(const void* source, uint32_t n);
    uint32_t Prepend(const void* source, uint32_t n);
    // The byte at offset from the front; no range test.
    uint8_t* GetData(uint32_t offset = 0) { return m_begin + offset; }
    const uint8_t* GetData(uint32_t offset = 0) const { return m_begin + offset; }
    // Grows the capacity to at least n (rounded up to the step). False when that fails.
    bool Reserve(uint32_t n);
    // Grows to n rounded up when fewer than n bytes are held and the capacity is below that.
    bool Grow(uint32_t n);
    // Exchanges the contents of two buffers (hands a finished message over without a copy).
    void Swap(CPvkByteBuffer& other);

private:
    bool Reallocate(uint32_t capacity);

    uint8_t* m_begin = nullptr;
    uint8_t* m_end = nullptr;
    uint32_t m_capacity = 0;
    uint32_t m_blockSize = 0;  // the block's bytes: the capacity, or more when it is the kept block
};
