#pragma once
// Method and direction values of the codec layers and their 20-byte layer head.
#include <cstddef>
#include <cstdint>

constexpr uint32_t PVK_ENCODE = 1;
constexpr uint32_t PVK_DECODE = 2;
constexpr uint32_t PVK_CIPHER_AES = 0x100;     // cipher layer: AES-ECB with zero completion
constexpr uint32_t PVK_COMPRESS_ZLIB = 0x400;  // compression layer: sync-flushed deflate
constexpr uint32_t PVK_COMPRESS_NONE = 0;      // no compression layer
constexpr uint32_t PVK_CODEC_DEFAULT = 0;      // a message's method: the one the socket is set to

#pragma pack(push, 1)

// In front of every layer's payload.
struct CodecLayerHead {
    uint32_t method;    // 0 = layer not applied
    uint32_t n;         // length of the layer's input
    uint32_t reserved1;
    uint32_t reserved2;
    uint32_t m;         // length of the payload that follows
};
static_assert(sizeof(CodecLayerHead) == 20);
static_assert(offsetof(CodecLayerHead, n) == 4);
static_assert(offsetof(CodecLayerHead, m) == 16);

#pragma pack(pop)

// The codec values of a socket: the key stays the owner's and must outlive every use.
struct PvkCodecSettings {
    const uint8_t* key = nullptr;
    uint32_t keyBits = 0;
    uint32_t cipherMethod = 0;
    uint32_t compressMethod = 0;
};
