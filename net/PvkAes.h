#pragma once
// One AES key (FIPS-197; 128, 192 or 256 bits) on the platform's block cipher (CNG, ECB, and
// CBC for deciphering, no padding), with the zero completion of the library's ECB transform done here.
#include <cstdint>

class CPvkAes {
public:
    CPvkAes() = default;
    virtual ~CPvkAes();
    CPvkAes(const CPvkAes&) = delete;
    CPvkAes& operator=(const CPvkAes&) = delete;

    // keyBits 97 to 128 are taken as 128, 161 to 192 as 192 and 225 to 256 as 256, and key holds
    // that many bits (16, 24 or 32 bytes). False for other lengths or when the platform refuses
    // the key; the object then has no key.
    virtual bool SetKey(const uint8_t* key, uint32_t keyBits);
    // The key size SetKey takes keyBits for: 128, 192, 256, or 0 when it takes none.
    static uint32_t GetKeySize(uint32_t keyBits);
    // One 16-byte block; false without a key.
    virtual bool EncryptBlock(const uint8_t* in, uint8_t* out);
    virtual bool DecryptBlock(const uint8_t* in, uint8_t* out);

    // Output length of both ECB transforms: n - n mod 16 + 16 (1 to 16 bytes more than n).
    static uint32_t GetEcbLength(uint32_t n) { return n - n % 16 + 16; }
    // Completes the n bytes with 16 - n mod 16 zero bytes and enciphers every block into out,
    // which holds GetEcbLength(n) bytes. With no out only *outLength is given.
    bool EncryptEcb(const uint8_t* in, uint32_t n, uint8_t* out, uint32_t* outLength);
    // Deciphers the whole blocks of in, and a final partial block completed with zeros, into
    // out (n rounded up to whole blocks are written; *outLength is GetEcbLength(n)). With no out
    // only *outLength is given.
    bool DecryptEcb(const uint8_t* in, uint32_t n, uint8_t* out, uint32_t* outLength);

private:
    bool Transform(const uint8_t* in, uint32_t n, uint8_t* out, uint32_t* outLength, bool encrypt);
    bool Run(const uint8_t* in, uint32_t n, uint8_t* out, bool encrypt);

    // Deciphers the n bytes at in, completed with zeros to blocks bytes, into out (may be in).
    bool DecipherBlocks(const uint8_t* in, uint32_t n, uint8_t* out, uint32_t blocks);

    void* m_key = nullptr;       // the platform's key handle, ECB
    void* m_chainKey = nullptr;  // the same key in CBC mode: the fast way to decipher many blocks
};
