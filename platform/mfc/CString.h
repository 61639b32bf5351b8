#pragma once
// 8-bit text in the ANSI code page (GBK here), with the operations of the original class
// library's string. Searches, replacements and case changes step over double-byte characters,
// so a trail byte that happens to equal '\\' or an ASCII letter is never matched or changed;
// positions and lengths are in bytes.
#include <compare>
#include <cstddef>
#include <string>

class CString {
public:
    CString() = default;
    CString(const char* text);                     // NULL gives an empty text
    CString(const char* text, int count);          // at most count bytes, up to the first NUL
    CString(char ch, int repeat = 1);
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    CString& operator=(const char* text);
    CString& operator=(char ch);

    int GetLength() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }
    const char* GetString() const { return m_text.c_str(); }
    operator const char*() const { return m_text.c_str(); }

    // Out-of-range positions read as NUL and are not written.
    char GetAt(int index) const;
    char operator[](int index) const { return GetAt(index); }
    void SetAt(int index, char ch);

    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void AppendFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));

    CString& operator+=(const CString& text);
    CString& operator+=(const char* text);
    CString& operator+=(char ch);

    // strcmp order; CompareNoCase folds ASCII letters of single-byte characters like _stricmp.
    int Compare(const char* text) const;
    int CompareNoCase(const char* text) const;

    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;

    // Byte position of the first match at or after start, or -1.
    int Find(char ch, int start = 0) const;
    int Find(const char* sub, int start = 0) const;
    int ReverseFind(char ch) const;
    // Number of replacements made.
    int Replace(char oldCh, char newCh);
    int Replace(const char* oldText, const char* newText);

    CString& MakeUpper();
    CString& MakeLower();
    // Without an argument white space is trimmed; otherwise the given character or any of the set.
    CString& Trim();
    CString& Trim(char target);
    CString& Trim(const char* targets);
    CString& TrimLeft();
    CString& TrimLeft(char target);
    CString& TrimLeft(const char* targets);
    CString& TrimRight();
    CString& TrimRight(char target);
    CString& TrimRight(const char* targets);

    // A writable buffer of at least minLength bytes plus a NUL; ReleaseBuffer sets the length
    // (-1: up to the first NUL) and is required before any other member is used.
    char* GetBuffer(int minLength = 0);
    char* GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);

    // Copies into buffer[size], always NUL-terminated (nothing when size <= 0), never cutting a
    // double-byte character in two; returns the bytes copied.
    int CopyTo(char* buffer, int size) const;
    template <std::size_t N>
    int CopyTo(char (&buffer)[N]) const { return CopyTo(buffer, static_cast<int>(N)); }

    friend bool operator==(const CString& a, const CString& b) { return a.Compare(b) == 0; }
    friend bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
    friend std::strong_ordering operator<=>(const CString& a, const CString& b) { return a.Compare(b) <=> 0; }
    friend std::strong_ordering operator<=>(const CString& a, const char* b) { return a.Compare(b) <=> 0; }

private:
    std::string m_text;
};

CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, const char* b);
CString operator+(const char* a, const CString& b);
CString operator+(const CString& a, char b);
CString operator+(char a, const CString& b);
