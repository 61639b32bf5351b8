// Throughput of the message path against the platform's AES on the same bytes:
//   send:    serialise, encode, split and frame one message;
//   receive: cut and check the frames, reassemble, join, decode and read the record;
//   raw AES: one CNG AES-ECB call over the padded bytes of that message, key set up once.
#include <windows.h>
#include <bcrypt.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include <zlib.h>

#include "net/PvkByteBuffer.h"
#include "net/PvkCompressor.h"
#include "net/PvkFrame.h"
#include "net/PvkFrameReceiver.h"
#include "net/PvkMessage.h"

namespace {

const uint8_t kKey[16] = {0x2b, 0x7e, 0x15, 0x16, 0x28, 0xae, 0xd2, 0xa6, 0xab, 0xf7, 0x15, 0x88, 0x09, 0xcf, 0x4f, 0x3c};
const PvkCodecSettings kCodec{kKey, 128, PVK_CIPHER_AES, 0};

// Seconds per run of work, repeated until about a quarter of a second has passed.
double TimePerRun(const std::function<void()>& work)
{
    // <chrono> cannot be compiled for the GBK execution character set: the counter is used.
    LARGE_INTEGER frequency, start, now;
    QueryPerformanceFrequency(&frequency);
    work();  // warm-up
    long runs = 0;
    QueryPerformanceCounter(&start);
    double elapsed = 0;
    do {
        for (int i = 0; i < 16; ++i) work();
        runs += 16;
        QueryPerformanceCounter(&now);
        elapsed = static_cast<double>(now.QuadPart - start.QuadPart) / frequency.QuadPart;
    } while (elapsed < 0.25);
    return elapsed / runs;
}

class DecodingSink : public IPvkFrameSink {
public:
    void OnMessageComplete(CPvkByteBuffer& message) override
    {
        MessageContext context;
        RequestRecord record;
        if (PvkDecodeMessage(message.GetData(), message.GetSize(), &context, &record, kCodec, PVK_MAX_PIECE)) {
            ++decoded;
            PvkFreeRequestData(&record);
        }
    }
    void OnResponseComplete(CPvkByteBuffer&, uint32_t) override {}
    long decoded = 0;
};

struct RawAes {
    BCRYPT_ALG_HANDLE provider = nullptr;
    BCRYPT_KEY_HANDLE key = nullptr;
    RawAes()
    {
        BCryptOpenAlgorithmProvider(&provider, BCRYPT_AES_ALGORITHM, nullptr, 0);
        BCryptSetProperty(provider, BCRYPT_CHAINING_MODE, reinterpret_cast<PUCHAR>(const_cast<wchar_t*>(BCRYPT_CHAIN_MODE_ECB)),
                          sizeof(BCRYPT_CHAIN_MODE_ECB), 0);
        BCryptGenerateSymmetricKey(provider, &key, nullptr, 0, const_cast<PUCHAR>(kKey), 16, 0);
    }
    ~RawAes()
    {
        BCryptDestroyKey(key);
        BCryptCloseAlgorithmProvider(provider, 0);
    }
    void Run(std::vector<uint8_t>& in, std::vector<uint8_t>& out, bool encrypt) const
    {
        ULONG done = 0;
        const ULONG n = static_cast<ULONG>(in.size());
        if (encrypt) BCryptEncrypt(key, in.data(), n, nullptr, nullptr, 0, out.data(), n, &done, 0);
        else BCryptDecrypt(key, in.data(), n, nullptr, nullptr, 0, out.data(), n, &done, 0);
    }
};

}  // namespace

int main()
{
    RawAes raw;
    std::printf("%-8s %-22s %12s %10s\n", "message", "path", "messages/s", "MB/s");
    for (uint32_t size : {100u, 4096u, 65536u}) {
        std::vector<uint8_t> body(size, 0x5a);
        RequestRecord record{};
        record.head.id = 221080;
        record.length = static_cast<int32_t>(size);
        record.data = body.data();

        CPvkByteBuffer pieces;
        std::vector<uint8_t> wire;
        volatile long serial = 0;
        auto send = [&] {
            wire.clear();
            PvkEncodeMessage(record, kCodec, PVK_MAX_PIECE, pieces);
            FrameHead head{};
            head.kind = FRAME_KIND_MESSAGE;
            head.sequence = 1;
            PvkFramePieces(pieces, head, &serial, true, PVK_MAX_PIECE, [&](const uint8_t* frame, uint32_t n) {
                wire.insert(wire.end(), frame, frame + n);
                return true;
            });
        };
        const double sendTime = TimePerRun(send);

        DecodingSink sink;
        CPvkFrameReceiver receiver(&sink, PVK_MAX_PIECE);
        auto receive = [&] {
            for (size_t offset = 0; offset < wire.size(); offset += 4096) {
                const uint32_t n = static_cast<uint32_t>(wire.size() - offset < 4096 ? wire.size() - offset : 4096);
                receiver.Receive(wire.data() + offset, n);
            }
        };
        const double receiveTime = TimePerRun(receive);
        if (sink.decoded == 0 || receiver.IsBroken()) {
            std::printf("receive path failed for %u bytes\n", size);
            return 1;
        }

        // The cipher's bytes: record (28 + size) and compression head (20), completed to blocks.
        const uint32_t plain = 28 + size + 20;
        std::vector<uint8_t> in(plain - plain % 16 + 16, 0x5a), out(in.size());
        const double encryptTime = TimePerRun([&] { raw.Run(in, out, true); });
        const double decryptTime = TimePerRun([&] { raw.Run(out, in, false); });

        auto line = [&](const char* path, double seconds, double bytes) {
            std::printf("%-8u %-22s %12.0f %10.2f\n", size, path, 1 / seconds, bytes / seconds / 1e6);
        };
        line("send (encode+frame)", sendTime, size);
        line("receive (cut..decode)", receiveTime, size);
        line("raw AES encrypt", encryptTime, static_cast<double>(in.size()));
        line("raw AES decrypt", decryptTime, static_cast<double>(in.size()));
        std::printf("%-8u receive / raw decrypt throughput %.2f; round trip / raw AES work %.2f\n", size,
                    (size / receiveTime) / (in.size() / decryptTime), (sendTime + receiveTime) / (encryptTime + decryptTime));
    }

    // Inflating a large record that compresses well (far beyond the first guess of 8 times its
    // compressed size): ours into a growing buffer against one plain inflate into a buffer of the
    // known size.
    constexpr uint32_t kLarge = 4u << 20;
    std::vector<uint8_t> large(kLarge);
    for (uint32_t i = 0; i < kLarge; ++i) large[i] = static_cast<uint8_t>((i / 64) % 7 + 'a');
    CPvkByteBuffer compressed;
    if (!PvkCompress(large.data(), kLarge, compressed)) return 1;
    uint32_t inflatedSize = 0;
    const double oursTime = TimePerRun([&] {
        CPvkByteBuffer inflated;  // a new buffer, as for every received record (given the block kept from the last)
        PvkUncompress(compressed.GetData(), compressed.GetSize(), inflated, kLarge);
        inflatedSize = inflated.GetSize();
    });
    if (inflatedSize != kLarge) {
        std::printf("inflate failed\n");
        return 1;
    }
    // Plain zlib into a buffer of the known size: one kept from run to run (the reference), and
    // one new for every run, as a received record needs (the cost of its fresh memory).
    const auto plainInflate = [&](uint8_t* out) {
        z_stream stream{};
        inflateInit(&stream);
        stream.next_in = const_cast<uint8_t*>(compressed.GetData());
        stream.avail_in = compressed.GetSize();
        stream.next_out = out;
        stream.avail_out = kLarge;
        inflate(&stream, Z_SYNC_FLUSH);
        inflateEnd(&stream);
    };
    std::vector<uint8_t> plain(kLarge);
    const double plainTime = TimePerRun([&] { plainInflate(plain.data()); });
    const double freshTime = TimePerRun([&] { plainInflate(std::unique_ptr<uint8_t[]>(new uint8_t[kLarge]).get()); });
    std::printf("%-8s %-22s %12.1f ms (from %u bytes)\n", "4 MiB", "inflate (ours)", oursTime * 1e3, compressed.GetSize());
    std::printf("%-8s %-22s %12.1f ms\n", "4 MiB", "inflate (plain zlib)", plainTime * 1e3);
    std::printf("%-8s %-22s %12.1f ms\n", "4 MiB", "plain, new buffer", freshTime * 1e3);
    std::printf("%-8s inflate ours / plain zlib %.2f; ours / plain into a new buffer %.2f\n", "4 MiB", oursTime / plainTime,
                oursTime / freshTime);

    // The same bytes as a received record, from the reassembled pieces to the record's data block
    // handed on: join, decrypt, inflate and read, as the socket's worker does, then freed as the
    // owner does.
    const PvkCodecSettings compressing{kKey, 128, PVK_CIPHER_AES, PVK_COMPRESS_ZLIB};
    RequestRecord record{};
    record.length = static_cast<int32_t>(kLarge - PVK_REQUEST_PREFIX_SIZE);
    record.data = large.data();
    CPvkByteBuffer pieces;
    const MessageContext context{};
    if (!PvkEncodeMessage(record, compressing, PVK_MAX_PIECE, pieces) || !pieces.Prepend(&context, sizeof(context))) {
        return 1;
    }
    int32_t decodedLength = 0;
    const double recordTime = TimePerRun([&] {
        MessageContext got;
        RequestRecord decoded;
        PvkDecodeMessage(pieces.GetData(), pieces.GetSize(), &got, &decoded, compressing, PVK_MAX_PIECE);
        decodedLength = decoded.length;
        PvkFreeRequestData(&decoded);
    });
    if (decodedLength != record.length) {
        std::printf("record decode failed\n");
        return 1;
    }
    std::printf("%-8s %-22s %12.1f ms (from %u bytes)\n", "4 MiB", "record (join..read)", recordTime * 1e3,
                pieces.GetSize());
    std::printf("%-8s record / plain zlib %.2f\n", "4 MiB", recordTime / plainTime);
    return 0;
}
