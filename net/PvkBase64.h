#pragma once
// Base64 (RFC 4648 alphabet, '=' completion) from bytes to text and back.
#include <cstddef>
#include <cstdint>
#include <vector>

class CString;

using PvkBytes = std::vector<uint8_t>;

// PvkBase64ReadChar: the input is used up. Outside the byte range, so that an input byte 253
// is read as what it is, a character outside the alphabet, and not as the end.
constexpr int PVKB64_END = -1;
constexpr int PVKB64_SPACE = 254;  // decode table: white space, skipped
constexpr int PVKB64_BAD = 255;    // decode table: not in the alphabet ('=' included)

class CPvkBase64 {
public:
    CPvkBase64() = default;
    virtual void InitDecodeTable();
    virtual ~CPvkBase64() = default;
    // Decoding skips white space anywhere; a complete input, with or without '=' completion,
    // gives its bytes and 1. Anything outside the alphabet, a group that starts with '=', a
    // group of one character or an empty input gives no bytes and 0.
    virtual int Decode(const CString& text, PvkBytes& bytes);
    virtual int DecodeBytes(const PvkBytes& input, PvkBytes& bytes);
    // The base64 text with CR LF after every 72 characters (also after the last full line).
    virtual int Encode(const PvkBytes& bytes, CString& text);
    // The same characters without line breaks.
    virtual int EncodeBytes(const PvkBytes& bytes, PvkBytes& output);

private:
    int DecodeRange(const uint8_t* input, size_t length, PvkBytes& bytes);

    uint8_t m_decodeTable[256] = {};
    bool m_tableBuilt = false;
};

// The next input character whose table entry is not white space, moving position past it;
// PVKB64_END when the input is used up.
int PvkBase64ReadChar(const uint8_t* input, const uint8_t* table, size_t& position, size_t length);
