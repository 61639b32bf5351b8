/*
 * Copies GBK text into a fixed buffer one whole character at a time.
 */
#include "rules/GbkText.h"

int CopyGbkText(char* out, int size, const char* text)
{
    if (out == nullptr || size <= 0) return 0;
    int length = 0;
    if (text != nullptr) {
        while (text[length] != '\0') {
            // A lead byte of 0x81..0xFE starts a two-byte character.
            const unsigned char lead = static_cast<unsigned char>(text[length]);
            // A lead byte right before the NUL counts as one byte, so the terminator is not
            // skipped.
            const int width = (lead >= 0x81 && lead <= 0xFE && text[length + 1] != '\0') ? 2 : 1;
            // One byte is kept for the NUL.
            if (length + width > size - 1) break;
            for (int i = 0; i < width; ++i) out[length + i] = text[length + i];
            length += width;
        }
    }
    out[length] = '\0';
    return length;
}
