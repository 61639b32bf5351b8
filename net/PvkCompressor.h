#pragma once
// The zlib layer: deflate without a final block, every input chunk ending at a sync-flush
// point, and the matching inflate. Streams move the bytes so that files could be used as well.
#include <cstdint>

struct ISequentialStream;
class CPvkByteBuffer;

// Deflates everything input gives into output (default level, zlib header, Z_SYNC_FLUSH after
// each 32768-byte chunk, no Z_FINISH). False on a zlib error or a refused write.
bool PvkDeflateStream(ISequentialStream* output, ISequentialStream* input);
// Inflates everything input gives into output. A finished stream may end the data but nothing
// may follow it. False on any zlib error, data after the stream end or a refused write.
bool PvkInflateStream(ISequentialStream* output, ISequentialStream* input);

// Deflate or inflate a memory block onto the end of a byte array through the stream adaptors;
// the inflated array holds at most limit bytes in all, what it held before included. False when
// the stream loop fails; an empty input adds nothing and succeeds.
bool PvkCompressToArray(const uint8_t* data, uint32_t length, CPvkByteBuffer& array);
bool PvkUncompressToArray(const uint8_t* data, uint32_t length, CPvkByteBuffer& array, uint32_t limit);

// Replace out with the deflated or inflated bytes (inflated: at most limit bytes). False when
// the stream loop fails or the result is empty.
bool PvkCompress(const uint8_t* data, uint32_t length, CPvkByteBuffer& out);
bool PvkUncompress(const uint8_t* data, uint32_t length, CPvkByteBuffer& out, uint32_t limit);

class CPvkCompressor {
public:
    virtual ~CPvkCompressor() = default;

    // flags: PVK_COMPRESS_ZLIB with PVK_ENCODE (compress) or PVK_DECODE (uncompress, at most
    // limit bytes). False for other flags or when the work fails.
    bool Transform(const uint8_t* data, uint32_t length, CPvkByteBuffer& out, uint32_t flags, uint32_t limit);
};
