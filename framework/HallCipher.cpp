#include "framework/HallCipher.h"

#include "net/PvkCipher.h"
#include "net/PvkCodecTypes.h"
#include "rules/protocol/HallLink.h"

namespace {

constexpr uint32_t HALL_KEY_BITS = 128;

}  // namespace

bool EncryptHallData(const GameKey& key, uint32_t length, const void* plain, void* out)
{
    uint32_t written = 0;
    return CPvkCipher().Transform(key.bytes, HALL_KEY_BITS, static_cast<const uint8_t*>(plain), length,
                                  static_cast<uint8_t*>(out), &written, PVK_CIPHER_AES | PVK_ENCODE);
}

bool DecryptHallData(const GameKey& key, uint32_t length, void* out, const void* enciphered)
{
    if (length == 0) return false;
    uint32_t written = 0;
    return CPvkCipher().Transform(key.bytes, HALL_KEY_BITS, static_cast<const uint8_t*>(enciphered), length,
                                  static_cast<uint8_t*>(out), &written, PVK_CIPHER_AES | PVK_DECODE);
}
