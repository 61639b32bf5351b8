/*
 * Turns hex text into bytes, high digit first; the variable-length form derives the byte count
 * from the text and then uses the fixed-size parser.
 */
#include "net/PvkHexKey.h"

namespace {

int HexDigit(char ch)
{
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

}  // namespace

bool ParseHexKey(const char* text, BYTE* bytes, int size)
{
    while (*text == ' ') ++text;
    for (int i = 0; i < size; ++i) {
        const int high = HexDigit(text[2 * i]);
        // After a bad high digit, the terminator included, the next character is not read, so a
        // short text is not overrun.
        const int low = high < 0 ? -1 : HexDigit(text[2 * i + 1]);
        if (low < 0) return false;
        // "4f" gives 4 << 4 | 15, which is 79.
        bytes[i] = static_cast<BYTE>(high << 4 | low);
    }
    for (const char* rest = text + 2 * size; *rest; ++rest) {
        if (*rest != ' ') return false;
    }
    return true;
}

bool ParseHexBytes(const std::string& text, std::vector<uint8_t>& bytes)
{
    if (text.size() % 2 != 0) return false;
    bytes.assign(text.size() / 2, 0);
    return bytes.empty() || ParseHexKey(text.c_str(), bytes.data(), static_cast<int>(bytes.size()));
}
