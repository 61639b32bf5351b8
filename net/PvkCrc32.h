#pragma once
// CRC-32 of ISO 3309 (zlib's crc32: reflected polynomial 0xEDB88320, initial value and final
// complement 0xFFFFFFFF), the check word of every frame.
#include <cstdint>

class CPvkCrc32 {
public:
    // CRC-32 of the bytes; 0 for a null pointer or an empty length.
    static uint32_t Compute(const void* data, uint32_t length);
    // Continues a CRC over further bytes (start with 0).
    static uint32_t Update(uint32_t crc, const void* data, uint32_t length);
};
