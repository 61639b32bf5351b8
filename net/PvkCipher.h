#pragma once
// The AES-ECB transform with zero completion, of the message codec and of the records the
// client exchanges with the hall.
#include <cstdint>

class CPvkCipher {
public:
    virtual ~CPvkCipher() = default;

    // flags: PVK_CIPHER_AES with PVK_ENCODE or PVK_DECODE. *outLength becomes
    // length - length mod 16 + 16; when out is given, the enciphered bytes (that many) or the
    // deciphered bytes (length rounded up to whole blocks) are written there too; out may be
    // data. False for other flags, or with out for a key length CPvkAes::SetKey does not take.
    bool Transform(const uint8_t* key, uint32_t keyBits, const uint8_t* data, uint32_t length, uint8_t* out,
                   uint32_t* outLength, uint32_t flags);
};
