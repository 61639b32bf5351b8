#include "net/PvkCodec.h"
#include "net/PvkCompressor.h"
#include "net/PvkStream.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string>

#include "WireTestSupport.h"

namespace {

// Builds a layer by hand: n is the length before the layer was applied, m the length after it.
// Neither is checked against the payload, so the decode cases can state lengths that do not fit.
Bytes Layer(uint32_t method, uint32_t n, uint32_t m, const Bytes& payload)
{
    const CodecLayerHead head{method, n, 0, 0, m};
    Bytes bytes(sizeof(head) + payload.size());
    std::memcpy(bytes.data(), &head, sizeof(head));
    // An empty vector may return a null data pointer, which memcpy must not be given even for a
    // length of 0.
    if (!payload.empty()) std::memcpy(bytes.data() + sizeof(head), payload.data(), payload.size());
    return bytes;
}

// Reset comes first so that the buffer holds exactly these bytes, whatever was in it before.
void Load(CPvkByteBuffer& buffer, const Bytes& bytes)
{
    buffer.Reset();
    buffer.Append(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// The first call has no output and sets m, the second fills a buffer of that size. 20 plain bytes
// give 32.
Bytes Encrypted(const Bytes& plain)
{
    uint32_t m = 0;
    CPvkCipher().Transform(kTestKey, 128, plain.data(), static_cast<uint32_t>(plain.size()), nullptr, &m, PVK_CIPHER_AES | PVK_ENCODE);
    Bytes out(m);
    CPvkCipher().Transform(kTestKey, 128, plain.data(), static_cast<uint32_t>(plain.size()), out.data(), &m, PVK_CIPHER_AES | PVK_ENCODE);
    return out;
}

// 320 bytes: "000:pvk 001:pvk ... 039:pvk ".
Bytes PvkText()
{
    // 40 fields of 8 characters each make the 320 bytes; the zero that ends each field is not
    // copied.
    std::string text;
    char field[16];
    for (int i = 0; i < 40; ++i) {
        std::snprintf(field, sizeof(field), "%03d:pvk ", i);
        text += field;
    }
    return Bytes(text.begin(), text.end());
}

// Made by python3: c = zlib.compressobj(); c.compress(PvkText()) + c.flush(zlib.Z_SYNC_FLUSH)
const char kPythonSyncFlushed[] =
    "789c2cccb901c2001003b05518e1ece3495889868af929a24a9d66e6fdfd7d6e3361b9bcf3c1275f3c785ec6175f7cf1c5175f7cf1c5175f7df5d5"
    "575f7df5d5575f7df5ad6f7deb5bdffad6b7bef5ad6fafef0f0000ffff";
// Made by python3: zlib.compress(PvkText()), a finished stream with its Adler-32 trailer.
const char kPythonFinished[] =
    "789c2dccb901c2001003b05518e1ece3495889868af929a24a9d66e6fdfd7d6e3361b9bcf3c1275f3c785ec6175f7cf1c5175f7cf1c5175f7df5d5"
    "575f7df5d5575f7df5ad6f7deb5bdffad6b7bef5ad6fafef0f4f645a29";

}  // namespace

TEST(PvkCodec, LayerSizesOfTheClientSettings)
{
    // k = 44 serialised bytes: [0, 44, 0, 0, 44] + 44, then [0x100, 64, 0, 0, 80] + 80.
    const Bytes message = Pattern(44);
    CPvkByteBuffer buffer;
        Load(buffer, message);
    CPvkCodec codec(kTestKey, 128, PVK_CIPHER_AES, 0);
    ASSERT_TRUE(codec.CompressLayer(buffer, PVK_ENCODE));
    EXPECT_EQ(ToBytes(buffer), Layer(0, 44, 44, message));
    // The cipher layer takes the 20-byte head and the 44 bytes together, 64 in all. That is a
    // multiple of 16, so a whole block is added: 80 bytes, and 100 with the new head.
    ASSERT_TRUE(codec.CipherLayer(buffer, PVK_ENCODE));
    ASSERT_EQ(buffer.GetSize(), 100u);
    CodecLayerHead head;
    std::memcpy(&head, buffer.GetData(), sizeof(head));
    EXPECT_EQ(head.method, PVK_CIPHER_AES);
    EXPECT_EQ(head.n, 64u);
    EXPECT_EQ(head.m, 80u);
    // One call removes both layers, the cipher first, since the compression head can't be read
    // until it is deciphered.
    ASSERT_TRUE(codec.Transform(buffer, PVK_DECODE));
    EXPECT_EQ(ToBytes(buffer), message);
    EXPECT_FALSE(codec.Transform(buffer, 3));
}

TEST(PvkCodec, DecodeErrors)
{
    const Bytes plain20 = Pattern(20);
    const Bytes cipher32 = Encrypted(plain20);  // 32 bytes
    Bytes cipher31(cipher32.begin(), cipher32.end() - 1);
    const Bytes deflated = FromHex(kPythonSyncFlushed);
    Bytes corrupt = deflated;
    // Bytes 0 and 1 are the zlib header and stay good, so the damage lies in the deflate data
    // itself. A sync-flushed stream has no checksum trailer, so the failure has to show in the
    // data or in the inflated length.
    corrupt[2] ^= 0xff;
    const struct {
        const char* name;
        // Picks the layer under test: true for CipherLayer, false for CompressLayer.
        bool cipherLayer;
        Bytes input;
        bool ok;
        Bytes output;
    } cases[] = {
        {"cipher: n 20 of m 32", true, Layer(PVK_CIPHER_AES, 20, 32, cipher32), true, plain20},
        {"cipher: 31 bytes left for m 32", true, Layer(PVK_CIPHER_AES, 20, 32, cipher31), false, {}},
        {"cipher: m below n", true, Layer(PVK_CIPHER_AES, 33, 32, cipher32), false, {}},
        {"cipher: partial block", true, Layer(PVK_CIPHER_AES, 20, 31, cipher31), false, {}},
        {"cipher: unknown method", true, Layer(0x200, 20, 32, cipher32), false, {}},
        {"cipher: head cut", true, Bytes(19, 0), false, {}},
        {"cipher: method 0 passes the rest", true, Layer(0, 5, 7, plain20), true, plain20},
        {"compression: method 0 passes the rest", false, Layer(0, 1, 2, plain20), true, plain20},
        {"compression: unknown method", false, Layer(0x800, 320, 88, deflated), false, {}},
        {"compression: m differs from the bytes left", false, Layer(PVK_COMPRESS_ZLIB, 320, 87, deflated), false, {}},
        {"compression: n below the inflated length", false, Layer(PVK_COMPRESS_ZLIB, 319, 88, deflated), false, {}},
        {"compression: n above the inflated length", false, Layer(PVK_COMPRESS_ZLIB, 321, 88, deflated), false, {}},
        {"compression: n above the ceiling", false, Layer(PVK_COMPRESS_ZLIB, 0xffffffff, 88, deflated), false, {}},
        {"compression: corrupt data", false, Layer(PVK_COMPRESS_ZLIB, 320, 88, corrupt), false, {}},
        {"compression: good", false, Layer(PVK_COMPRESS_ZLIB, 320, 88, deflated), true, PvkText()},
        {"compression: head cut", false, Bytes(3, 0), false, {}},
    };
    // In the good cipher case n = 20 cuts the zero completion off the 32 deciphered bytes. The
    // partial block case has m equal to the 31 bytes left, so the length comparison passes and the
    // block size must refuse it. With method 0 the lengths in the head are not compared: 5 and 7
    // stand before 20 bytes and these still pass.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The codec is set to AES and zlib for all cases, yet a layer with method 0 is accepted.
        // When decoding, the method in the head decides, not the settings.
        CPvkCodec codec(kTestKey, 128, PVK_CIPHER_AES, PVK_COMPRESS_ZLIB);
        CPvkByteBuffer buffer;
        Load(buffer, c.input);
        const bool ok = c.cipherLayer ? codec.CipherLayer(buffer, PVK_DECODE) : codec.CompressLayer(buffer, PVK_DECODE);
        EXPECT_EQ(ok, c.ok);
        // After a failure the buffer's content is left open, so a caller should not use it.
        if (c.ok) {
            EXPECT_EQ(ToBytes(buffer), c.output);
        }
    }
}

TEST(PvkCodec, AnUnknownCipherAndBadKeysFailTheEncode)
{
    const struct {
        const char* name;
        uint32_t keyBits, cipher, compress;
    } cases[] = {
        {"cipher method 0x200", 128, 0x200, 0},
        {"key of 64 bits", 64, PVK_CIPHER_AES, 0},
        {"key of 129 bits", 129, PVK_CIPHER_AES, 0},
    };
    for (const auto& c : cases) {
        CPvkByteBuffer buffer;
        Load(buffer, Pattern(30));
        EXPECT_FALSE(CPvkCodec(kTestKey, c.keyBits, c.cipher, c.compress).Transform(buffer, PVK_ENCODE)) << c.name;
    }
}

TEST(PvkCodec, AnUnknownCompressionTravelsAsALayerNotApplied)
{
    const Bytes data = Pattern(30);
    CPvkCodec codec(kTestKey, 128, PVK_CIPHER_AES, 0x800);
    CPvkByteBuffer buffer;
    Load(buffer, data);
    ASSERT_TRUE(codec.CompressLayer(buffer, PVK_ENCODE));
    EXPECT_EQ(ToBytes(buffer), Layer(0, 30, 30, data));
    // The whole message, and back with the methods the receiver knows.
    Load(buffer, data);
    ASSERT_TRUE(codec.Transform(buffer, PVK_ENCODE));
    ASSERT_TRUE(CPvkCodec(kTestKey, 128, PVK_CIPHER_AES, 0).Transform(buffer, PVK_DECODE));
    EXPECT_EQ(ToBytes(buffer), data);
}

TEST(PvkCodec, CompressionRoundTripAndFallBackForNothingToCompress)
{
    CPvkCodec codec(kTestKey, 256, PVK_CIPHER_AES, PVK_COMPRESS_ZLIB);
    Bytes key256(32, 0x5a);
    // Replaces the parameters given to the constructor, so both directions below run on this
    // 32-byte key.
    codec.SetParams(key256.data(), 256, PVK_CIPHER_AES, PVK_COMPRESS_ZLIB);
    // 70000 bytes inflate to more than two chunks of 32 KB, so the output has to be put together
    // from several writes.
    for (size_t size : {size_t{1}, size_t{320}, size_t{70000}}) {
        SCOPED_TRACE(size);
        Bytes data = size == 320 ? PvkText() : Pattern(size);
        CPvkByteBuffer buffer;
        Load(buffer, data);
        // The layers are applied one by one because the compression head can be read only before
        // the cipher layer covers it.
        ASSERT_TRUE(codec.CompressLayer(buffer, PVK_ENCODE));
        CodecLayerHead head;
        std::memcpy(&head, buffer.GetData(), sizeof(head));
        EXPECT_EQ(head.method, PVK_COMPRESS_ZLIB);
        EXPECT_EQ(head.n, size);
        // m counts the deflated bytes after the 20-byte head, whether or not they are fewer than
        // n. A single byte still goes out as zlib.
        EXPECT_EQ(head.m, buffer.GetSize() - 20);
        ASSERT_TRUE(codec.CipherLayer(buffer, PVK_ENCODE));
        ASSERT_TRUE(codec.Transform(buffer, PVK_DECODE));
        EXPECT_EQ(ToBytes(buffer), data);
    }
    // Nothing to compress: the layer goes out as not applied.
    CPvkByteBuffer empty;
    // With n = 0 the method in the head becomes 0 although the codec is set to zlib, and the
    // result is a bare 20-byte head.
    ASSERT_TRUE(codec.CompressLayer(empty, PVK_ENCODE));
    EXPECT_EQ(ToBytes(empty), Layer(0, 0, 0, {}));
}

namespace {

// A file in the temporary folder, removed with the object.
class TempFile {
public:
    explicit TempFile(const char* name)
    {
        char folder[MAX_PATH];
        GetTempPathA(sizeof folder, folder);
        path = std::string(folder) + "pvk-" + std::to_string(GetCurrentProcessId()) + "-" + name;
    }
    ~TempFile() { DeleteFileA(path.c_str()); }
    bool Write(const Bytes& bytes) const
    {
        FILE* file = std::fopen(path.c_str(), "wb");
        if (!file) return false;
        const bool whole = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        return std::fclose(file) == 0 && whole;
    }
    Bytes Read() const
    {
        Bytes bytes;
        FILE* file = std::fopen(path.c_str(), "rb");
        if (!file) return bytes;
        for (int c; (c = std::fgetc(file)) != EOF;) bytes.push_back(static_cast<uint8_t>(c));
        std::fclose(file);
        return bytes;
    }
    bool Exists() const { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }
    std::string path;
};

}  // namespace

TEST(PvkCodec, TransformFileEnciphersEachChunkAsALayerAndBack)
{
    const Bytes plain = Pattern(160);  // two chunks of 64 and one of 32
    TempFile input("plain.bin"), encoded("encoded.bin"), decoded("decoded.bin");
    ASSERT_TRUE(input.Write(plain));
    CPvkCodec codec(kTestKey, 128, PVK_CIPHER_AES, 0);
    ASSERT_TRUE(codec.TransformFile(input.path.c_str(), encoded.path.c_str(), 64, PVK_CIPHER_AES | PVK_ENCODE));
    // Each chunk is a cipher layer of its own: a head and the chunk enciphered with its completion.
    Bytes expected;
    for (size_t offset = 0; offset < plain.size(); offset += 64) {
        const Bytes chunk(plain.begin() + offset, plain.begin() + std::min(offset + 64, plain.size()));
        const Bytes cipher = Encrypted(chunk);
        const Bytes layer = Layer(PVK_CIPHER_AES, static_cast<uint32_t>(chunk.size()),
                                  static_cast<uint32_t>(cipher.size()), cipher);
        expected.insert(expected.end(), layer.begin(), layer.end());
    }
    EXPECT_EQ(encoded.Read(), expected);
    EXPECT_EQ(expected.size(), 100u + 100u + 68u);

    // Back, given the size of the full encoded chunks; the last one is shorter.
    ASSERT_TRUE(codec.TransformFile(encoded.path.c_str(), decoded.path.c_str(), 100, PVK_CIPHER_AES | PVK_DECODE));
    EXPECT_EQ(decoded.Read(), plain);
    // A chunk size that cuts the layers: the first chunk fails, and so does the call.
    EXPECT_FALSE(codec.TransformFile(encoded.path.c_str(), decoded.path.c_str(), 64, PVK_CIPHER_AES | PVK_DECODE));
    EXPECT_FALSE(codec.TransformFile(input.path.c_str(), decoded.path.c_str(), 0, PVK_CIPHER_AES | PVK_ENCODE));

    // An input that is not there: nothing is created.
    TempFile missing("missing.bin"), never("never.bin");
    EXPECT_FALSE(codec.TransformFile(missing.path.c_str(), never.path.c_str(), 64, PVK_CIPHER_AES | PVK_ENCODE));
    EXPECT_FALSE(never.Exists());
    // An input that another holds open for writing may not be read.
    const HANDLE writer = CreateFileA(input.path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(codec.TransformFile(input.path.c_str(), never.path.c_str(), 64, PVK_CIPHER_AES | PVK_ENCODE));
    CloseHandle(writer);
}

TEST(PvkCompressor, OurSyncFlushedStreamReadsWithAStandardInflater)
{
    const Bytes text = PvkText();
    const Bytes large = Pattern(100000);  // several input chunks
    for (const Bytes* data : {&text, &large}) {
        CPvkByteBuffer out;
        ASSERT_TRUE(PvkCompress(data->data(), static_cast<uint32_t>(data->size()), out));
        const Bytes deflated = ToBytes(out);
        // Every chunk ends at a sync-flush point, and there is no final block.
        ASSERT_GE(deflated.size(), 6u);
        // A sync flush ends with an empty stored block, whose length field and its complement are
        // these four bytes.
        EXPECT_EQ(Bytes(deflated.end() - 4, deflated.end()), FromHex("0000ffff"));
        z_stream stream{};
        ASSERT_EQ(inflateInit(&stream), Z_OK);
        // The 16 spare bytes make sure that inflate stops for lack of input and not for lack of
        // room.
        Bytes inflated(data->size() + 16);
        stream.next_in = const_cast<Bytef*>(deflated.data());
        stream.avail_in = static_cast<uInt>(deflated.size());
        stream.next_out = inflated.data();
        stream.avail_out = static_cast<uInt>(inflated.size());
        EXPECT_EQ(inflate(&stream, Z_SYNC_FLUSH), Z_OK);  // not Z_STREAM_END: unfinished
        EXPECT_EQ(stream.avail_in, 0u);
        inflated.resize(stream.total_out);
        inflateEnd(&stream);
        EXPECT_EQ(inflated, *data);
    }
}

TEST(PvkCompressor, StandardStreamsReadWithOurs)
{
    const struct {
        const char* name;
        Bytes deflated;
        bool ok;
    } cases[] = {
        {"sync-flushed", FromHex(kPythonSyncFlushed), true},
        {"finished", FromHex(kPythonFinished), true},
        {"finished with bytes after the end", [] { Bytes b = FromHex(kPythonFinished); b.push_back(0); return b; }(), false},
        {"not zlib", Pattern(50), false},
    };
    for (const auto& c : cases) {
        CPvkByteBuffer out;
        // Both an unfinished and a finished stream are complete input here, but a single byte
        // after the finished one makes the call fail. The limit of 100000 is far above the 320
        // bytes, so it plays no part.
        EXPECT_EQ(PvkUncompress(c.deflated.data(), static_cast<uint32_t>(c.deflated.size()), out, 100000), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(ToBytes(out), PvkText()) << c.name;
        }
    }
    // The limit ends a stream that would grow further.
    const Bytes deflated = FromHex(kPythonSyncFlushed);
    CPvkByteBuffer out;
    // The text inflates to 320 bytes, one more than this limit allows.
    EXPECT_FALSE(PvkUncompress(deflated.data(), static_cast<uint32_t>(deflated.size()), out, 319));
    // The data and the limit of 1000 would do; the flags are at fault, first a direction without a
    // method, then a method without a direction.
    EXPECT_FALSE(CPvkCompressor().Transform(deflated.data(), 88, out, PVK_DECODE, 1000));
    EXPECT_FALSE(CPvkCompressor().Transform(deflated.data(), 88, out, PVK_COMPRESS_ZLIB, 1000));
}

TEST(PvkCompressor, ToArrayAppendsBehindWhatTheArrayHolds)
{
    const Bytes text = PvkText();
    const Bytes head{'h', 'e', 'a', 'd'};
    CPvkByteBuffer deflated;
    Load(deflated, head);
    ASSERT_TRUE(PvkCompressToArray(text.data(), static_cast<uint32_t>(text.size()), deflated));
    const Bytes all = ToBytes(deflated);
    ASSERT_GT(all.size(), head.size());
    EXPECT_EQ(Bytes(all.begin(), all.begin() + 4), head);
    // The stream behind the head is the one PvkCompress makes on its own.
    CPvkByteBuffer alone;
    ASSERT_TRUE(PvkCompress(text.data(), static_cast<uint32_t>(text.size()), alone));
    EXPECT_EQ(Bytes(all.begin() + 4, all.end()), ToBytes(alone));

    const Bytes stream = ToBytes(alone);
    CPvkByteBuffer inflated;
    const uint32_t whole = static_cast<uint32_t>(head.size() + text.size());
    // The limit counts what the array held before: one byte short of head and text fails.
    Load(inflated, head);
    EXPECT_FALSE(PvkUncompressToArray(stream.data(), static_cast<uint32_t>(stream.size()), inflated, whole - 1));
    Load(inflated, head);
    ASSERT_TRUE(PvkUncompressToArray(stream.data(), static_cast<uint32_t>(stream.size()), inflated, whole));
    Bytes expected = head;
    Append(expected, text);
    EXPECT_EQ(ToBytes(inflated), expected);

    // Nothing in, nothing added: a success of the stream loop, while the whole transforms fail on
    // an empty result.
    CPvkByteBuffer empty;
    Load(empty, head);
    EXPECT_TRUE(PvkCompressToArray(text.data(), 0, empty));
    EXPECT_TRUE(PvkUncompressToArray(stream.data(), 0, empty, 1000));
    EXPECT_EQ(ToBytes(empty), head);
    EXPECT_FALSE(PvkCompress(text.data(), 0, empty));
    EXPECT_FALSE(PvkUncompress(stream.data(), 0, empty, 1000));
}

TEST(PvkStream, AdaptorsOfferOneInterfaceAndOneDirection)
{
    const Bytes data = Pattern(10);
    CPvkMemoryStream memory(data.data(), 10);
    void* object = nullptr;
    EXPECT_EQ(memory.QueryInterface(IID_ISequentialStream, &object), S_OK);
    EXPECT_EQ(object, static_cast<ISequentialStream*>(&memory));
    // object still holds the pointer from the call above, so the null check shows that a refused
    // interface clears it.
    EXPECT_EQ(memory.QueryInterface(IID_IStream, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    // The count stays at 1 even after a successful QueryInterface. It does not track owners: the
    // stream lives as long as its scope, and Release must not destroy it.
    EXPECT_EQ(memory.AddRef(), 1u);
    EXPECT_EQ(memory.Release(), 1u);

    uint8_t out[8];
    ULONG count = 0;
    EXPECT_EQ(memory.Read(out, 8, &count), S_OK);
    EXPECT_EQ(count, 8u);
    // 2 of the 10 bytes are left, so a short read still delivers them and says so with S_FALSE and
    // the count.
    EXPECT_EQ(memory.Read(out, 8, &count), S_FALSE);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(out[1], data[9]);
    EXPECT_EQ(memory.Write(out, 1, &count), E_ACCESSDENIED);

    CPvkByteBuffer target;
    CPvkByteArrayStream array(target, 12);
    EXPECT_EQ(array.Write(data.data(), 10, &count), S_OK);
    EXPECT_EQ(count, 10u);
    // 10 + 3 would pass the limit of 12. The write is refused whole, with no 2 bytes squeezed in,
    // and the target keeps its 10.
    EXPECT_EQ(array.Write(data.data(), 3, &count), STG_E_MEDIUMFULL);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(ToBytes(target), data);
    EXPECT_EQ(array.Read(out, 1, &count), E_ACCESSDENIED);
}

TEST(PvkStreams, AByteArrayGrowsGeometricallyUpToItsLimit)
{
    // 4 MiB in the 32 KB chunks an inflate writes: a few reallocations, not one per chunk.
    const Bytes chunk = Pattern(32768);
    // 128 chunks of 32768 bytes are exactly 4 MiB, so the data stays 100 bytes below the limit.
    const uint32_t limit = (4u << 20) + 100;
    CPvkByteBuffer target;
    CPvkByteArrayStream array(target, limit);
    int growths = 0;
    for (int i = 0; i < 128; ++i) {
        const uint32_t before = target.GetCapacity();
        ULONG count = 0;
        ASSERT_EQ(array.Write(chunk.data(), 32768, &count), S_OK);
        if (target.GetCapacity() != before) ++growths;
        // Growing by a factor must be cut off at the limit; one step is allowed on top because
        // capacities are rounded up to whole steps.
        EXPECT_LE(target.GetCapacity(), limit + CPvkByteBuffer::kStep);
    }
    EXPECT_EQ(target.GetSize(), 4u << 20);
    // Doubling from 32 KB reaches 4 MiB in 7 growths after the first, so 12 leaves some slack,
    // while one growth per chunk would give 128.
    EXPECT_LE(growths, 12);
    EXPECT_EQ(std::memcmp(target.GetData(127 * 32768), chunk.data(), chunk.size()), 0);
}

TEST(PvkMessage, RecordsSurviveTheWholeRoundTrip)
{
    for (uint32_t compress : {0u, PVK_COMPRESS_ZLIB}) {
        // A serialised record has 28 bytes before its data, so 3972 and 3973 give 4000 and 4001
        // bytes. Size 0 covers a record without data.
        for (size_t size : {size_t{0}, size_t{1}, size_t{3972}, size_t{3973}, size_t{65536}}) {
            SCOPED_TRACE(std::to_string(compress) + " " + std::to_string(size));
            Bytes body = Pattern(size, 9);
            const RequestRecord request = Record(211080, body);
            volatile long serial = 0;
            const Bytes wire = EncodeFrames(request, AesCodec(compress), PVK_MAX_PIECE, FRAME_KIND_MESSAGE, 4, &serial);
            RecordingSink sink;
            CPvkFrameReceiver receiver(&sink, PVK_MAX_PIECE);
            ASSERT_EQ(receiver.Receive(wire.data(), static_cast<uint32_t>(wire.size())), PvkReceiveResult::kOk);
            ASSERT_EQ(sink.messages.size(), 1u);
            MessageContext context;
            RequestRecord record;
            // The same decoding codec serves both values of compress, so the receiver need not be
            // told what the sender chose.
            ASSERT_TRUE(PvkDecodeMessage(sink.messages[0].raw.data(), static_cast<uint32_t>(sink.messages[0].raw.size()),
                                         &context, &record, AesCodec(), PVK_MAX_PIECE));
            EXPECT_EQ(context.sequence, 4u);
            EXPECT_EQ(record.head.id, 211080u);
            EXPECT_EQ(Bytes(record.data, record.data + record.length), body);
            // Parsing hands the data to the record, and the caller has to free it; the pointer is
            // null afterwards.
            PvkFreeRequestData(&record);
            EXPECT_EQ(record.data, nullptr);
        }
    }
}

TEST(PvkMessage, RecordParsingIsBoundedByTheBytes)
{
    Bytes body = Pattern(8);
    RequestRecord source = Record(7, body);
    CPvkByteBuffer serialised;
    ASSERT_TRUE(PvkSerializeRequest(source, serialised));
    ASSERT_EQ(serialised.GetSize(), 36u);
    RequestRecord record;
    // Any cut, in the head or in the 8 data bytes, must fail instead of giving a shorter record.
    for (uint32_t size = 0; size < 36; ++size) EXPECT_FALSE(PvkParseRequest(serialised.GetData(), size, &record)) << size;
    ASSERT_TRUE(PvkParseRequest(serialised.GetData(), 36, &record));
    EXPECT_EQ(Bytes(record.data, record.data + 8), body);
    PvkFreeRequestData(&record);

    const int32_t negative = -1;
    // The signed data length sits at offset 24, directly before the data at 28. A negative value
    // must be refused before it is used as a size.
    std::memcpy(serialised.GetData(24), &negative, 4);
    EXPECT_FALSE(PvkParseRequest(serialised.GetData(), 36, &record));
    source.length = -1;
    EXPECT_FALSE(PvkSerializeRequest(source, serialised));

    RequestRecord copy;
    source.length = 8;
    ASSERT_TRUE(PvkCopyRequest(&copy, source));
    // The copy has its own data block, so freeing it leaves the source alone.
    EXPECT_NE(copy.data, source.data);
    EXPECT_EQ(Bytes(copy.data, copy.data + 8), body);
    PvkFreeRequestData(&copy);
}

TEST(PvkMessage, AFreedLargeRecordBlockServesTheNextRecordItFits)
{
    const auto parse = [](Bytes& body, RequestRecord* record) {
        CPvkByteBuffer serialised;
        return PvkSerializeRequest(Record(9, body), serialised) &&
               PvkParseRequest(serialised.GetData(), serialised.GetSize(), record);
    };
    // A record of the ceiling: whatever block the other tests left kept is not larger.
    Bytes largest = Pattern(PVK_MAX_MESSAGE_SIZE, 3);
    RequestRecord first;
    ASSERT_TRUE(parse(largest, &first));
    uint8_t* freed = first.data;
    PvkFreeRequestData(&first);
    EXPECT_EQ(first.data, nullptr);
    EXPECT_EQ(first.length, 0);
    // A block of the same size taken meanwhile from the heap would have been given the freed one.
    auto other = std::make_unique<uint8_t[]>(PVK_MAX_MESSAGE_SIZE);
    EXPECT_NE(other.get(), freed);

    // A block above the ceiling is not kept in its place.
    RequestRecord huge{};
    huge.length = static_cast<int32_t>(PVK_MAX_MESSAGE_SIZE + 1024);
    huge.data = new uint8_t[huge.length];
    PvkFreeRequestData(&huge);

    Bytes smaller = Pattern(1u << 20, 5);
    RequestRecord second;
    ASSERT_TRUE(parse(smaller, &second));
    EXPECT_EQ(second.data, freed);
    EXPECT_EQ(Bytes(second.data, second.data + second.length), smaller);
    PvkFreeRequestData(&second);
}
