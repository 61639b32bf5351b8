/*
 * Measures how much of a text fits a fixed field in whole GBK characters, copies that much and
 * zeroes the remainder.
 */
#include "net/PvkTextField.h"

#include <windows.h>

#include <climits>
#include <cstring>

namespace {
constexpr UINT kTextCodePage = 936;  // every text field holds GBK
}

int CopyTextField(char* destination, int destinationSize, const char* source, int sourceSize)
{
    if (!destination || destinationSize <= 0) return 0;
    int length = 0;
    // One byte is kept back for the terminating NUL.
    const int limit = destinationSize - 1;
    if (source) {
        // Walk whole characters so that a lead byte whose trail would not fit is left out.
        while (length < limit && length < sourceSize && source[length] != '\0') {
            const auto byte = static_cast<BYTE>(source[length]);
            if (IsDBCSLeadByteEx(kTextCodePage, byte)) {
                // With a 4-byte field the limit is 3: of two double-byte characters the first
                // takes length to 2, the second would need byte 3, so 2 bytes are copied and 2
                // zeroed.
                if (length + 1 >= limit || length + 1 >= sourceSize || source[length + 1] == '\0') break;
                length += 2;
            } else {
                ++length;
            }
        }
        std::memcpy(destination, source, static_cast<size_t>(length));
    }
    std::memset(destination + length, 0, static_cast<size_t>(destinationSize - length));
    return length;
}

int CopyTextToField(char* destination, int destinationSize, const char* text)
{
    // INT_MAX leaves the NUL or the field's size to end the copy; a null text empties the field.
    return CopyTextField(destination, destinationSize, text, text ? INT_MAX : 0);
}
