#include "net/PvkKeptBlock.h"

#include <cstring>

namespace {

uint32_t SizeOf(const uint8_t* block)
{
    uint32_t size;
    std::memcpy(&size, block, sizeof(size));
    return size;
}

}  // namespace

CPvkKeptBlock::~CPvkKeptBlock()
{
    if (uint8_t* block = m_block.exchange(nullptr)) m_free(block);
}

uint8_t* CPvkKeptBlock::Take(uint32_t size, uint32_t* got)
{
    if (size < m_least || size > m_most) return nullptr;
    uint8_t* kept = m_block.exchange(nullptr);
    if (!kept) return nullptr;
    *got = SizeOf(kept);
    if (*got >= size) return kept;
    Keep(kept, *got);
    return nullptr;
}

void CPvkKeptBlock::Keep(uint8_t* block, uint32_t size)
{
    if (!block) return;
    if (size >= m_least && size <= m_most) {
        std::memcpy(block, &size, sizeof(size));
        // One block is held here at a time: the larger of it and the one in the slot goes in
        // (the larger serves every later request the smaller does).
        uint8_t* held = block;
        for (;;) {
            uint8_t* out = m_block.exchange(held);
            if (!out) return;
            if (SizeOf(out) <= SizeOf(held)) {
                block = out;
                break;
            }
            held = out;
        }
    }
    m_free(block);
}
