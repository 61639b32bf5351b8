#include "net/PvkCodec.h"

#include <windows.h>

#include <cstring>
#include <vector>

#include "net/PvkByteBuffer.h"
#include "net/PvkRequest.h"

namespace {

uint32_t Direction(uint32_t flags)
{
    return flags & (PVK_ENCODE | PVK_DECODE);
}

// Puts the head of a layer that was not applied in front of the bytes.
bool AddPlainHead(CPvkByteBuffer& buffer)
{
    const uint32_t n = buffer.GetSize();
    const CodecLayerHead head{0, n, 0, 0, n};
    return buffer.Prepend(&head, sizeof(head)) == sizeof(head);
}

// Replaces buffer with the head [method, n, 0, 0, m] and room for m payload bytes.
bool StartLayer(CPvkByteBuffer& buffer, uint32_t method, uint32_t n, uint32_t m)
{
    const CodecLayerHead head{method, n, 0, 0, m};
    buffer.Reset();
    if (!buffer.Reserve(sizeof(head) + m)) return false;
    buffer.Append(&head, sizeof(head));
    return true;
}

enum class LayerState { kBad, kNotApplied, kApplied };

// Decoding: reads the layer's head. A layer that was not applied is done here: its head is
// dropped and the rest is its payload (n and m are not compared with it). An applied layer
// must be of the given method and be followed by exactly its m bytes.
LayerState OpenLayer(CPvkByteBuffer& buffer, uint32_t method, CodecLayerHead* head)
{
    if (buffer.GetSize() < sizeof(*head)) return LayerState::kBad;
    std::memcpy(head, buffer.GetData(), sizeof(*head));
    if (head->method == 0) {
        buffer.Discard(sizeof(*head));
        return LayerState::kNotApplied;
    }
    const bool matches = head->method == method && buffer.GetSize() - sizeof(*head) == head->m;
    return matches ? LayerState::kApplied : LayerState::kBad;
}

}  // namespace

CPvkCodec::CPvkCodec(const uint8_t* key, uint32_t keyBits, uint32_t cipherMethod, uint32_t compressMethod)
    : m_key(key), m_keyBits(keyBits), m_cipherMethod(cipherMethod), m_compressMethod(compressMethod)
{
}

CPvkCodec::CPvkCodec(const PvkCodecSettings& settings)
    : CPvkCodec(settings.key, settings.keyBits, settings.cipherMethod, settings.compressMethod)
{
}

void CPvkCodec::SetParams(const uint8_t* key, uint32_t keyBits, uint32_t cipherMethod, uint32_t compressMethod)
{
    m_key = key;
    m_keyBits = keyBits;
    m_cipherMethod = cipherMethod;
    m_compressMethod = compressMethod;
}

bool CPvkCodec::Transform(CPvkByteBuffer& buffer, uint32_t direction)
{
    switch (direction) {
    case PVK_ENCODE:
        return CompressLayer(buffer, PVK_ENCODE) && CipherLayer(buffer, PVK_ENCODE);
    case PVK_DECODE:
        return CipherLayer(buffer, PVK_DECODE) && CompressLayer(buffer, PVK_DECODE);
    default:
        return false;
    }
}

bool CPvkCodec::CompressLayer(CPvkByteBuffer& buffer, uint32_t flags)
{
    if (Direction(flags) == PVK_ENCODE) {
        // Data that does not compress, and a method the compressor does not know, travel with the
        // head of a layer not applied.
        if (m_compressMethod != PVK_COMPRESS_ZLIB) return AddPlainHead(buffer);
        const uint32_t n = buffer.GetSize();
        CPvkByteBuffer out;
        if (!m_compressor.Transform(buffer.GetData(), n, out, m_compressMethod | PVK_ENCODE, 0)) {
            return AddPlainHead(buffer);
        }
        const CodecLayerHead head{m_compressMethod, n, 0, 0, out.GetSize()};
        if (out.Prepend(&head, sizeof(head)) != sizeof(head)) return false;
        buffer.Swap(out);
        return true;
    }
    if (Direction(flags) != PVK_DECODE) return false;
    CodecLayerHead head;
    const LayerState state = OpenLayer(buffer, PVK_COMPRESS_ZLIB, &head);
    if (state != LayerState::kApplied) return state == LayerState::kNotApplied;
    // The peer's n bounds the output, and so does the ceiling; anything else than n bytes fails.
    const uint32_t limit = head.n < PVK_MAX_MESSAGE_SIZE ? head.n : PVK_MAX_MESSAGE_SIZE;
    CPvkByteBuffer out;
    if (!m_compressor.Transform(buffer.GetData(sizeof(head)), head.m, out, head.method | PVK_DECODE, limit) ||
        out.GetSize() != head.n) {
        return false;
    }
    buffer.Swap(out);
    return true;
}

bool CPvkCodec::CipherLayer(CPvkByteBuffer& buffer, uint32_t flags)
{
    static constexpr uint8_t kZeros[16] = {};
    if (Direction(flags) == PVK_ENCODE) {
        if (m_cipherMethod == 0) return AddPlainHead(buffer);
        if (m_cipherMethod != PVK_CIPHER_AES) return false;
        const uint32_t n = buffer.GetSize();
        uint32_t m = 0;
        CPvkByteBuffer out;
        if (!m_cipher.Transform(m_key, m_keyBits, nullptr, n, nullptr, &m, m_cipherMethod | PVK_ENCODE) ||
            !StartLayer(out, m_cipherMethod, n, m)) {
            return false;
        }
        // The bytes and their completion are enciphered in place behind the head.
        out.Append(buffer.GetData(), n);
        out.Append(kZeros, m - n);
        if (!m_cipher.Transform(m_key, m_keyBits, out.GetData(sizeof(CodecLayerHead)), n,
                                out.GetData(sizeof(CodecLayerHead)), &m, m_cipherMethod | PVK_ENCODE)) {
            return false;
        }
        buffer.Swap(out);
        return true;
    }
    if (Direction(flags) != PVK_DECODE) return false;
    CodecLayerHead head;
    const LayerState state = OpenLayer(buffer, PVK_CIPHER_AES, &head);
    if (state != LayerState::kApplied) return state == LayerState::kNotApplied;
    // Only whole blocks can have come from the sender's cipher.
    if (head.m < head.n || head.m % 16 != 0) return false;
    uint8_t* payload = buffer.GetData(sizeof(head));
    uint32_t length = 0;
    if (!m_cipher.Transform(m_key, m_keyBits, payload, head.m, payload, &length, head.method | PVK_DECODE)) {
        return false;
    }
    CPvkByteBuffer out;
    if (out.Append(payload, head.n) != head.n && head.n) return false;
    buffer.Swap(out);
    return true;
}

bool CPvkCodec::TransformFile(const char* inputPath, const char* outputPath, uint32_t chunkSize, uint32_t flags)
{
    const HANDLE input = CreateFileA(inputPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (input == INVALID_HANDLE_VALUE) return false;
    const HANDLE output = CreateFileA(outputPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (output == INVALID_HANDLE_VALUE) {
        CloseHandle(input);
        return false;
    }
    bool ok = chunkSize > 0;
    std::vector<uint8_t> chunk(ok ? chunkSize : 0);
    CPvkByteBuffer buffer;
    while (ok) {
        DWORD got = 0;
        if (!ReadFile(input, chunk.data(), chunkSize, &got, nullptr)) {
            ok = false;
        } else if (got == 0) {
            break;
        } else {
            buffer.Reset();
            DWORD written = 0;
            ok = buffer.Append(chunk.data(), got) == got && CipherLayer(buffer, flags) &&
                 WriteFile(output, buffer.GetData(), buffer.GetSize(), &written, nullptr) && written == buffer.GetSize();
        }
    }
    CloseHandle(output);
    CloseHandle(input);
    return ok;
}
