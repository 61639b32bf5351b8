/*
 * Checks the flags, sets the key on a CPvkAes made for this call and runs one ECB direction, so no
 * key state stays between calls.
 */
#include "net/PvkCipher.h"

#include "net/PvkAes.h"
#include "net/PvkCodecTypes.h"

bool CPvkCipher::Transform(const uint8_t* key, uint32_t keyBits, const uint8_t* data, uint32_t length,
                           uint8_t* out, uint32_t* outLength, uint32_t flags)
{
    // Both direction bits together match neither value and fail.
    const uint32_t direction = flags & (PVK_ENCODE | PVK_DECODE);
    if (!(flags & PVK_CIPHER_AES) || (direction != PVK_ENCODE && direction != PVK_DECODE)) return false;
    CPvkAes aes;
    // A length query needs no key.
    if (out && !aes.SetKey(key, keyBits)) return false;
    return direction == PVK_ENCODE ? aes.EncryptEcb(data, length, out, outLength)
                                   : aes.DecryptEcb(data, length, out, outLength);
}
