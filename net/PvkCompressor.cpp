#include "net/PvkCompressor.h"

#include <zlib.h>

#include <vector>

#include "net/PvkByteBuffer.h"
#include "net/PvkCodecTypes.h"
#include "net/PvkStream.h"

namespace {

// Deflate reads big chunks into a small output area, inflate the other way round.
constexpr uint32_t kDeflateInput = 32768;
constexpr uint32_t kDeflateOutput = 4096;
constexpr uint32_t kInflateInput = 4096;
constexpr uint32_t kInflateOutput = 32768;
constexpr uint32_t kMostInflation = 1032;

bool WriteAll(ISequentialStream* output, const uint8_t* data, uint32_t n)
{
    ULONG written = 0;
    // A round without output succeeds without a call, and a short write counts as a failure.
    return n == 0 || (SUCCEEDED(output->Write(data, n, &written)) && written == n);
}

uint32_t ReadChunk(ISequentialStream* input, uint8_t* data, uint32_t n)
{
    ULONG read = 0;
    return SUCCEEDED(input->Read(data, n, &read)) ? read : 0;
}

}  // namespace

bool PvkDeflateStream(ISequentialStream* output, ISequentialStream* input)
{
    z_stream stream{};
    if (deflateInit(&stream, Z_DEFAULT_COMPRESSION) != Z_OK) return false;
    std::vector<uint8_t> in(kDeflateInput), out(kDeflateOutput);
    bool ok = true;
    while (ok) {
        const uint32_t got = ReadChunk(input, in.data(), kDeflateInput);
        if (got == 0) break;
        stream.next_in = in.data();
        stream.avail_in = got;
        // A full output area may mean that more is waiting, so the same chunk is continued. A full
        // chunk that does not compress needs at least nine rounds of 4096 bytes.
        do {
            stream.next_out = out.data();
            stream.avail_out = kDeflateOutput;
            // When the previous round filled the area exactly, deflate may have nothing left and
            // return Z_BUF_ERROR, which is no failure here.
            ok = deflate(&stream, Z_SYNC_FLUSH) != Z_STREAM_ERROR &&
                 WriteAll(output, out.data(), kDeflateOutput - stream.avail_out);
        } while (ok && stream.avail_out == 0);
    }
    // Without Z_FINISH, deflateEnd can report Z_DATA_ERROR although all went well, so its result
    // is not used.
    deflateEnd(&stream);
    return ok;
}

bool PvkInflateStream(ISequentialStream* output, ISequentialStream* input)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return false;
    std::vector<uint8_t> in(kInflateInput), out(kInflateOutput);
    bool ok = true;
    // Stays false for data from PvkDeflateStream, which writes no final block, so it is not
    // required at the end.
    bool ended = false;
    while (ok) {
        const uint32_t got = ReadChunk(input, in.data(), kInflateInput);
        if (got == 0) break;
        // Nothing may follow the end of a finished stream.
        if (ended) {
            ok = false;
            break;
        }
        stream.next_in = in.data();
        stream.avail_in = got;
        do {
            stream.next_out = out.data();
            stream.avail_out = kInflateOutput;
            const int result = inflate(&stream, Z_SYNC_FLUSH);
            // Z_BUF_ERROR only says that no progress was possible; the data may simply end here.
            ok = (result == Z_OK || result == Z_BUF_ERROR || result == Z_STREAM_END) &&
                 WriteAll(output, out.data(), kInflateOutput - stream.avail_out);
            if (result == Z_STREAM_END) {
                ended = true;
                // Catches bytes behind the stream end in the same chunk; the test before the loop
                // catches a further chunk.
                ok = ok && stream.avail_in == 0;
                break;
            }
        } while (ok && stream.avail_out == 0);
    }
    inflateEnd(&stream);
    return ok;
}

bool PvkCompressToArray(const uint8_t* data, uint32_t length, CPvkByteBuffer& array)
{
    const uint64_t room = array.GetSize() + static_cast<uint64_t>(compressBound(length)) + 64;
    if (room > UINT32_MAX || !array.Reserve(static_cast<uint32_t>(room))) return false;
    CPvkMemoryStream input(data, length);
    CPvkByteArrayStream output(array);
    return PvkDeflateStream(&output, &input);
}

bool PvkUncompressToArray(const uint8_t* data, uint32_t length, CPvkByteBuffer& array, uint32_t limit)
{
    // Room for the most the input can inflate to (deflate packs at most 1032 bytes into one), up
    // to the limit, in one block: growing from a smaller guess copied a large record several times
    // into ever new memory. The block is only reserved; the stream still stops at the limit.
    const uint64_t most = array.GetSize() + static_cast<uint64_t>(length) * kMostInflation;
    array.Reserve(static_cast<uint32_t>(most < limit ? most : limit));
    CPvkMemoryStream input(data, length);
    CPvkByteArrayStream output(array, limit);
    return PvkInflateStream(&output, &input);
}

bool PvkCompress(const uint8_t* data, uint32_t length, CPvkByteBuffer& out)
{
    out.Reset();
    return PvkCompressToArray(data, length, out) && out.GetSize() > 0;
}

bool PvkUncompress(const uint8_t* data, uint32_t length, CPvkByteBuffer& out, uint32_t limit)
{
    out.Reset();
    return PvkUncompressToArray(data, length, out, limit) && out.GetSize() > 0;
}

bool CPvkCompressor::Transform(const uint8_t* data, uint32_t length, CPvkByteBuffer& out, uint32_t flags,
                               uint32_t limit)
{
    if (!(flags & PVK_COMPRESS_ZLIB)) return false;
    switch (flags & (PVK_ENCODE | PVK_DECODE)) {
    case PVK_ENCODE:
        return PvkCompress(data, length, out);
    case PVK_DECODE:
        return PvkUncompress(data, length, out, limit);
    default:
        return false;
    }
}
