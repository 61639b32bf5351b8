/*
 * Turns bytes into base64 text and back. Both encoders share EncodeTo, which hands over one
 * character at a time, so they differ only in where the characters go and in the line breaks. Both
 * decoders pass a pointer and a length to DecodeRange, which builds the object's lookup table on
 * first use, pulls characters through PvkBase64ReadChar and joins four of them into three bytes.
 */
#include "net/PvkBase64.h"

#include "platform/mfc/CString.h"

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int kLineLength = 72;

// Calls put(c) for each base64 character of bytes.
template <typename Put>
void EncodeTo(const PvkBytes& bytes, Put put)
{
    const size_t n = bytes.size();
    for (size_t i = 0; i < n; i += 3) {
        const uint32_t left = static_cast<uint32_t>(n - i);
        // Missing bytes stay 0 in the 24-bit group. A single byte 0x4D gives 0x4D0000, so the
        // indexes are 19 and 16 and the text is "TQ==".
        uint32_t group = uint32_t{bytes[i]} << 16;
        if (left > 1) group |= uint32_t{bytes[i + 1]} << 8;
        if (left > 2) group |= bytes[i + 2];
        put(kAlphabet[(group >> 18) & 0x3F]);
        put(kAlphabet[(group >> 12) & 0x3F]);
        put(left > 1 ? kAlphabet[(group >> 6) & 0x3F] : '=');
        put(left > 2 ? kAlphabet[group & 0x3F] : '=');
    }
}

}  // namespace

void CPvkBase64::InitDecodeTable()
{
    // The order matters: everything starts as bad, then the alphabet and the white space overwrite
    // their own entries. Alphabet values end at 63, so they cannot collide with the two marks.
    for (uint8_t& entry : m_decodeTable) entry = PVKB64_BAD;
    for (int i = 0; i < 64; ++i) m_decodeTable[static_cast<uint8_t>(kAlphabet[i])] = static_cast<uint8_t>(i);
    for (char space : {'\t', '\n', '\r', ' '}) m_decodeTable[static_cast<uint8_t>(space)] = PVKB64_SPACE;
    m_tableBuilt = true;
}

int PvkBase64ReadChar(const uint8_t* input, const uint8_t* table, size_t& position, size_t length)
{
    while (position < length) {
        const uint8_t c = input[position++];
        if (table[c] != PVKB64_SPACE) return c;
    }
    return PVKB64_END;
}

int CPvkBase64::DecodeRange(const uint8_t* input, size_t length, PvkBytes& bytes)
{
    if (!m_tableBuilt) InitDecodeTable();
    bytes.clear();
    size_t position = 0;
    for (;;) {
        uint32_t group = 0;
        int count = 0;
        int stop = 0;  // '=' or the end, when the group ended early
        while (count < 4) {
            const int c = PvkBase64ReadChar(input, m_decodeTable, position, length);
            // This test must come before the table lookup: the end value is negative and would
            // index outside the table, and '=' is marked bad there.
            if (c == PVKB64_END || c == '=') {
                stop = c;
                break;
            }
            if (m_decodeTable[c] == PVKB64_BAD) {
                bytes.clear();
                return 0;
            }
            group = (group << 6) | m_decodeTable[c];
            ++count;
        }
        if (count == 4) {
            bytes.push_back(static_cast<uint8_t>(group >> 16));
            bytes.push_back(static_cast<uint8_t>(group >> 8));
            bytes.push_back(static_cast<uint8_t>(group));
            continue;
        }
        // A group of 0 characters is the end of the input (or a '=' where no group may start);
        // one character carries too few bits for a byte.
        if (count == 1 || (count == 0 && (stop == '=' || bytes.empty()))) {
            // Input of nothing but white space also ends here. Bytes from earlier groups are
            // dropped, so a failed decode leaves none behind.
            bytes.clear();
            return 0;
        }
        // Two characters hold 12 bits, of which the low 4 are filling: "TQ" gives 19 * 64 + 16 =
        // 1232, and 1232 >> 4 is 77, the byte 0x4D.
        if (count == 2) bytes.push_back(static_cast<uint8_t>(group >> 4));
        // Three characters hold 18 bits, of which the low 2 are filling.
        if (count == 3) {
            bytes.push_back(static_cast<uint8_t>(group >> 10));
            bytes.push_back(static_cast<uint8_t>(group >> 2));
        }
        return 1;
    }
}

int CPvkBase64::Decode(const CString& text, PvkBytes& bytes)
{
    return DecodeRange(reinterpret_cast<const uint8_t*>(static_cast<const char*>(text)),
                       static_cast<size_t>(text.GetLength()), bytes);
}

int CPvkBase64::DecodeBytes(const PvkBytes& input, PvkBytes& bytes)
{
    return DecodeRange(input.data(), input.size(), bytes);
}

int CPvkBase64::Encode(const PvkBytes& bytes, CString& text)
{
    text.Empty();
    int column = 0;
    EncodeTo(bytes, [&](char c) {
        text += c;
        if (++column == kLineLength) {
            text += "\r\n";
            column = 0;
        }
    });
    return 1;
}

int CPvkBase64::EncodeBytes(const PvkBytes& bytes, PvkBytes& output)
{
    output.clear();
    EncodeTo(bytes, [&](char c) { output.push_back(static_cast<uint8_t>(c)); });
    return 1;
}
