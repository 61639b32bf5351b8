#pragma once
// Reading a notice body as received: little-endian words and GBK text fields, each read bounded
// by the bytes that came (a word beyond them reads 0, a text is cut at them).
#include <cstdint>
#include <cstring>

#include "net/PvkTextField.h"
#include "platform/mfc/CString.h"

class CNoticeBody {
public:
    CNoticeBody(const uint8_t* data, int length) : m_data(data), m_length(data && length > 0 ? length : 0) {}

    // Whether the body reaches at least to that offset.
    bool Holds(int end) const { return m_length >= end; }
    int32_t Word(int offset) const
    {
        int32_t value = 0;
        if (offset >= 0 && offset + 4 <= m_length) std::memcpy(&value, m_data + offset, sizeof value);
        return value;
    }
    // The text at offset, at most size bytes and never beyond the body.
    CString Text(int offset, int size = TEXT_LIMIT) const
    {
        char text[TEXT_LIMIT + 1] = "";
        const int available = m_length - offset;
        if (offset >= 0 && available > 0) {
            CopyTextField(text, sizeof text, reinterpret_cast<const char*>(m_data + offset), available < size ? available : size);
        }
        return text;
    }

private:
    static constexpr int TEXT_LIMIT = 1023;
    const uint8_t* m_data;
    int m_length;
};
