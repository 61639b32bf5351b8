#include "net/PvkAes.h"

#include <windows.h>
#include <bcrypt.h>

#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kBlock = 16;

// An AES provider of the process in one chaining mode, opened once; null when the platform has none.
BCRYPT_ALG_HANDLE OpenAesProvider(const wchar_t* mode, ULONG modeSize)
{
    BCRYPT_ALG_HANDLE handle = nullptr;
    if (!BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&handle, BCRYPT_AES_ALGORITHM, nullptr, 0))) return nullptr;
    if (!BCRYPT_SUCCESS(BCryptSetProperty(handle, BCRYPT_CHAINING_MODE, reinterpret_cast<PUCHAR>(const_cast<wchar_t*>(mode)),
                                          modeSize, 0))) {
        BCryptCloseAlgorithmProvider(handle, 0);
        return nullptr;
    }
    return handle;
}

BCRYPT_ALG_HANDLE GetEcbProvider()
{
    static const BCRYPT_ALG_HANDLE provider = OpenAesProvider(BCRYPT_CHAIN_MODE_ECB, sizeof(BCRYPT_CHAIN_MODE_ECB));
    return provider;
}

BCRYPT_ALG_HANDLE GetCbcProvider()
{
    static const BCRYPT_ALG_HANDLE provider = OpenAesProvider(BCRYPT_CHAIN_MODE_CBC, sizeof(BCRYPT_CHAIN_MODE_CBC));
    return provider;
}

void DestroyKey(void*& key)
{
    if (key) BCryptDestroyKey(key);
    key = nullptr;
}

bool GenerateKey(BCRYPT_ALG_HANDLE provider, const uint8_t* key, uint32_t keyBits, void** handle)
{
    return provider && BCRYPT_SUCCESS(BCryptGenerateSymmetricKey(provider, handle, nullptr, 0,
                                                                 const_cast<PUCHAR>(key), keyBits / 8, 0));
}

}  // namespace

CPvkAes::~CPvkAes()
{
    DestroyKey(m_key);
    DestroyKey(m_chainKey);
}

uint32_t CPvkAes::GetKeySize(uint32_t keyBits)
{
    for (const uint32_t size : {128u, 192u, 256u}) {
        if (keyBits > size - 32 && keyBits <= size) return size;
    }
    return 0;
}

bool CPvkAes::SetKey(const uint8_t* key, uint32_t keyBits)
{
    DestroyKey(m_key);
    DestroyKey(m_chainKey);
    keyBits = GetKeySize(keyBits);
    if (!key || keyBits == 0) return false;
    if (!GenerateKey(GetEcbProvider(), key, keyBits, &m_key) ||
        !GenerateKey(GetCbcProvider(), key, keyBits, &m_chainKey)) {
        DestroyKey(m_key);
        DestroyKey(m_chainKey);
        return false;
    }
    return true;
}

bool CPvkAes::Run(const uint8_t* in, uint32_t n, uint8_t* out, bool encrypt)
{
    if (!m_key) return false;
    if (n == 0) return true;
    ULONG done = 0;
    const NTSTATUS status =
        encrypt ? BCryptEncrypt(m_key, const_cast<PUCHAR>(in), n, nullptr, nullptr, 0, out, n, &done, 0)
                : BCryptDecrypt(m_key, const_cast<PUCHAR>(in), n, nullptr, nullptr, 0, out, n, &done, 0);
    // No padding is requested, so output and input must be equally long.
    return BCRYPT_SUCCESS(status) && done == n;
}

bool CPvkAes::EncryptBlock(const uint8_t* in, uint8_t* out)
{
    return Run(in, 16, out, true);
}

bool CPvkAes::DecryptBlock(const uint8_t* in, uint8_t* out)
{
    return Run(in, 16, out, false);
}

bool CPvkAes::Transform(const uint8_t* in, uint32_t n, uint8_t* out, uint32_t* outLength, bool encrypt)
{
    const uint32_t m = GetEcbLength(n);
    if (m < n) return false;  // n too close to the 32-bit limit
    *outLength = m;
    if (!out) return true;
    // Encryption always adds a completion block; decryption only completes a partial one.
    const uint32_t blocks = encrypt ? m : (n + kBlock - 1) / kBlock * kBlock;
    if (!encrypt) return DecipherBlocks(in, n, out, blocks);
    // The input goes to out with its zero completion, and out is transformed in place in one call.
    if (out != in) std::memmove(out, in, n);
    std::memset(out + n, 0, blocks - n);
    return Run(out, blocks, out, true);
}

// CBC deciphering gives D(C1) ^ V, D(C2) ^ C1, D(C3) ^ C2, ...: xoring each block with the cipher
// block before it leaves the ECB plaintext. One CBC call runs many times faster than the ECB mode
// on Wine, which deciphers block by block (650 against 80 MB/s over the blocks of a short
// message), and costs no more on Windows. The vector V is not relied on (Wine carries the chain of
// the last call on into the next call made with the same vector): a zero block goes in front and
// its output is dropped, so that the first block is chained to zeros too.
bool CPvkAes::DecipherBlocks(const uint8_t* in, uint32_t n, uint8_t* out, uint32_t blocks)
{
    if (!m_chainKey) return false;
    if (blocks == 0) return true;
    // The zero block, the cipher blocks completed with zeros, and what CBC makes of them; on the
    // stack for a short message.
    const uint32_t chained = kBlock + blocks;
    uint8_t local[2 * 1024];
    std::vector<uint8_t> heap;
    uint8_t* cipher = 2 * chained <= sizeof local ? local : (heap.resize(2 * chained), heap.data());
    uint8_t* plain = cipher + chained;
    std::memset(cipher, 0, kBlock);
    std::memcpy(cipher + kBlock, in, n);
    std::memset(cipher + kBlock + n, 0, blocks - n);
    uint8_t vector[kBlock] = {};
    ULONG done = 0;
    if (!BCRYPT_SUCCESS(BCryptDecrypt(m_chainKey, cipher, chained, nullptr, vector, kBlock, plain, chained, &done, 0)) ||
        done != chained) {
        return false;
    }
    for (uint32_t i = 0; i < blocks; ++i) out[i] = plain[kBlock + i] ^ cipher[i];
    return true;
}

bool CPvkAes::EncryptEcb(const uint8_t* in, uint32_t n, uint8_t* out, uint32_t* outLength)
{
    return Transform(in, n, out, outLength, true);
}

bool CPvkAes::DecryptEcb(const uint8_t* in, uint32_t n, uint8_t* out, uint32_t* outLength)
{
    return Transform(in, n, out, outLength, false);
}
