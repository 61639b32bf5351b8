/*
 * Wraps zlib's crc32; Update takes the previous result, so data in several parts gives one CRC.
 */
#include "net/PvkCrc32.h"

#include <zlib.h>

uint32_t CPvkCrc32::Compute(const void* data, uint32_t length)
{
    if (!data || length == 0) return 0;
    return Update(0, data, length);
}

uint32_t CPvkCrc32::Update(uint32_t crc, const void* data, uint32_t length)
{
    return static_cast<uint32_t>(crc32(crc, static_cast<const Bytef*>(data), length));
}
