/*
 * Enciphers and deciphers with AES through one process-wide provider and a key handle owned by
 * each object. SetKey must succeed before any data is processed. The block calls and the ECB
 * transforms all end in Run, which takes whole 16-byte blocks only; Transform does the zero
 * completion before it.
 */
#include "net/PvkAes.h"

#include <windows.h>
#include <bcrypt.h>

#include <cstring>

namespace {

// The process's AES provider in ECB mode, opened once; null when the platform has none.
BCRYPT_ALG_HANDLE GetAesProvider()
{
    // Initialised once, even with several threads calling. A failure is kept as well: later calls
    // get null without another try.
    static const BCRYPT_ALG_HANDLE provider = [] {
        BCRYPT_ALG_HANDLE handle = nullptr;
        if (!BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&handle, BCRYPT_AES_ALGORITHM, nullptr, 0))) return BCRYPT_ALG_HANDLE{};
        if (!BCRYPT_SUCCESS(BCryptSetProperty(handle, BCRYPT_CHAINING_MODE,
                                              reinterpret_cast<PUCHAR>(const_cast<wchar_t*>(BCRYPT_CHAIN_MODE_ECB)),
                                              sizeof(BCRYPT_CHAIN_MODE_ECB), 0))) {
            BCryptCloseAlgorithmProvider(handle, 0);
            return BCRYPT_ALG_HANDLE{};
        }
        return handle;
    }();
    return provider;
}

}  // namespace

CPvkAes::~CPvkAes()
{
    if (m_key) BCryptDestroyKey(m_key);
}

bool CPvkAes::SetKey(const uint8_t* key, uint32_t keyBits)
{
    // The old key goes first, so a refused new key cannot leave the old one in use.
    if (m_key) {
        BCryptDestroyKey(m_key);
        m_key = nullptr;
    }
    if (!key || (keyBits != 128 && keyBits != 192 && keyBits != 256)) return false;
    const BCRYPT_ALG_HANDLE provider = GetAesProvider();
    if (!provider) return false;
    BCRYPT_KEY_HANDLE handle = nullptr;
    if (!BCRYPT_SUCCESS(BCryptGenerateSymmetricKey(provider, &handle, nullptr, 0, const_cast<PUCHAR>(key),
                                                   keyBits / 8, 0))) {
        return false;
    }
    m_key = handle;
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
    // For n = 0xFFFFFFF5 the sum wraps to 0, which is less than n.
    if (m < n) return false;  // n too close to the 32-bit limit
    *outLength = m;
    // Asking for the length alone needs no key.
    if (!out) return true;
    // Encryption always adds a completion block; decryption only completes a partial one.
    const uint32_t blocks = encrypt ? m : (n + 15) / 16 * 16;
    // The input goes to out with its zero completion, and out is transformed in place in one call.
    if (out != in) std::memmove(out, in, n);
    // With n = 32, encryption adds 16 zero bytes and decryption none; with n = 20 both add 12. The
    // zeros do not record n, so the caller must keep the plain length itself.
    std::memset(out + n, 0, blocks - n);
    return Run(out, blocks, out, encrypt);
}

bool CPvkAes::EncryptEcb(const uint8_t* in, uint32_t n, uint8_t* out, uint32_t* outLength)
{
    return Transform(in, n, out, outLength, true);
}

bool CPvkAes::DecryptEcb(const uint8_t* in, uint32_t n, uint8_t* out, uint32_t* outLength)
{
    return Transform(in, n, out, outLength, false);
}
