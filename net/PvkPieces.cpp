/*
 * Converts between a plain message and a run of length-prefixed pieces. Splitting consumes its
 * input on success, while joining checks the lengths before it copies.
 */
#include "net/PvkPieces.h"

#include <cstring>

#include "net/PvkByteBuffer.h"
#include "net/PvkLog.h"

uint32_t PvkSplitPieces(CPvkByteBuffer& message, CPvkByteBuffer& pieces, uint32_t maximum)
{
    pieces.Reset();
    const uint32_t size = message.GetSize();
    if (size == 0 || maximum == 0) {
        message.Reset();
        return 0;
    }
    // Rounds up: 10 bytes at a maximum of 4 make 2 + 1 pieces, of 4, 4 and 2 bytes, and reserve 10
    // + 4 * 3 = 22 bytes.
    const uint32_t count = size / maximum + (size % maximum ? 1 : 0);
    if (!pieces.Reserve(size + 4 * count)) return 0;
    for (uint32_t offset = 0; offset < size;) {
        const uint32_t n = size - offset > maximum ? maximum : size - offset;
        pieces.Append(&n, sizeof(n));
        pieces.Append(message.GetData(offset), n);
        offset += n;
    }
    message.Reset();
    return count;
}

uint32_t PvkJoinPieces(const uint8_t* pieces, uint32_t size, CPvkByteBuffer& message, uint32_t maximum)
{
    message.Reset();
    // The joined bytes are fewer than size, since the length words drop out, so one reservation
    // covers every append.
    if (!message.Reserve(size)) return 0;
    uint32_t count = 0;
    for (uint32_t offset = 0; size - offset > 4; ++count) {
        int32_t n;
        std::memcpy(&n, pieces + offset, sizeof(n));
        offset += 4;
        if (n < 0 || static_cast<uint32_t>(n) > maximum) {
            PvkLogPrintf("packet length error! len = %ld", static_cast<long>(n));
            return 0;
        }
        // Tested before the copy so that it cannot read past the input. Pieces joined earlier
        // remain in message, so callers must go by the returned 0.
        if (static_cast<uint32_t>(n) > size - offset) {
            PvkLogPrintf("packet decompose error! len = %ld", static_cast<long>(n));
            return 0;
        }
        message.Append(pieces + offset, n);
        offset += n;
    }
    return count;
}
