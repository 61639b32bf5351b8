#pragma once
// The message codec: a compression layer, then a cipher layer, each wrapping its output in a
// CodecLayerHead; decoding unwraps them in the opposite order. A layer of method 0 only adds
// its head. Built for one message on the stack of the thread that needs it.
#include <cstdint>

#include "net/PvkCipher.h"
#include "net/PvkCodecTypes.h"
#include "net/PvkCompressor.h"

class CPvkByteBuffer;

class CPvkCodec {
public:
    // The key bytes are not copied: the owner keeps them alive.
    CPvkCodec(const uint8_t* key, uint32_t keyBits, uint32_t cipherMethod, uint32_t compressMethod);
    explicit CPvkCodec(const PvkCodecSettings& settings);
    virtual ~CPvkCodec() = default;

    // PVK_ENCODE runs compression then cipher, PVK_DECODE the reverse; the buffer is replaced
    // in place. The first failing layer fails the whole, as does any other direction.
    virtual bool Transform(CPvkByteBuffer& buffer, uint32_t direction);
    virtual void SetParams(const uint8_t* key, uint32_t keyBits, uint32_t cipherMethod, uint32_t compressMethod);
    // One layer in the direction of the low bits of flags. An unknown compression is sent as a
    // layer not applied; an unknown cipher fails the encode, and either fails a decode, as does
    // a head that does not match the bytes after it.
    virtual bool CompressLayer(CPvkByteBuffer& buffer, uint32_t flags);
    virtual bool CipherLayer(CPvkByteBuffer& buffer, uint32_t flags);
    // Passes the input file, chunk by chunk of chunkSize bytes, through the cipher layer in the
    // direction of flags and writes each whole result to the output file, which it creates (the
    // input may be read by others meanwhile, not written). False when either file cannot be
    // opened, a chunk cannot be read, transformed or written, or chunkSize is 0. A decode must
    // be given the size of the encoded chunks.
    virtual bool TransformFile(const char* inputPath, const char* outputPath, uint32_t chunkSize, uint32_t flags);

private:
    const uint8_t* m_key;
    uint32_t m_keyBits;
    uint32_t m_cipherMethod;
    uint32_t m_compressMethod;
    CPvkCompressor m_compressor;
    CPvkCipher m_cipher;
};
