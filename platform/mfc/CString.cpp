/*
 * Holds byte-indexed text in one std::string and scans it by whole characters. Searches, case
 * changes, right trims and bounded copies advance with CharSize, which asks the system's ANSI code
 * page for lead bytes, so the trail byte of a character is stepped over. Left and Right go through
 * Mid, both Replace versions through Find, the trims end in the two that take a set, and the +
 * operators build on +=. After GetBuffer the caller writes straight into the storage, and the
 * length is settled only by ReleaseBuffer.
 */
#include "platform/mfc/CString.h"

#include <windows.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

const char kWhiteSpace[] = " \t\r\n\v\f";

// Length in bytes of the character at text[i] of a text of len bytes: 2 for a lead byte with its
// trail, else 1.
int CharSize(const std::string& text, int i)
{
    const int len = static_cast<int>(text.size());
    // A lead byte at the very end has no trail and counts as 1, so a loop that adds this size
    // lands on len and never beyond it.
    return (i + 1 < len && IsDBCSLeadByte(static_cast<BYTE>(text[i]))) ? 2 : 1;
}

// Changes the ASCII letters among the single-byte characters; double-byte ones stay as they are.
void ChangeCase(std::string& text, char from, char to)
{
    const int len = static_cast<int>(text.size());
    for (int i = 0; i < len; i += CharSize(text, i)) {
        if (CharSize(text, i) == 1 && text[i] >= from && text[i] <= from + 25)
            text[i] = static_cast<char>(text[i] - from + to);
    }
}

// Formats into a text of its own, so the arguments may point into the string being set.
std::string FormatText(const char* format, va_list args)
{
    std::string text;
    if (!format) return text;
    char small[256];
    va_list copy;
    // vsnprintf uses up the list it is given, so the measuring pass works on a copy and args stays
    // fresh for the second pass.
    va_copy(copy, args);
    const int needed = vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (needed < 0) return text;
    // needed leaves out the NUL: 255 characters still fit into small, 256 take the second pass.
    if (needed < static_cast<int>(sizeof small)) return text.assign(small, static_cast<std::size_t>(needed));
    text.resize(static_cast<std::size_t>(needed));
    // The extra byte is the NUL, which lands on the string's own terminator.
    vsnprintf(text.data(), static_cast<std::size_t>(needed) + 1, format, args);
    return text;
}

int Clamp(int value, int low, int high) { return std::min(std::max(value, low), high); }

}  // namespace

CString::CString(const char* text)
{
    if (text) m_text = text;
}

CString::CString(const char* text, int count)
{
    // strnlen stops after count bytes, so text needs no NUL within them.
    if (text && count > 0) m_text.assign(text, strnlen(text, static_cast<std::size_t>(count)));
}

CString::CString(char ch, int repeat)
{
    if (repeat > 0) m_text.assign(static_cast<std::size_t>(repeat), ch);
}

CString& CString::operator=(const char* text)
{
    if (text) m_text = text;  // may point into this text
    else m_text.clear();
    return *this;
}

CString& CString::operator=(char ch)
{
    m_text.assign(1, ch);
    return *this;
}

char CString::GetAt(int index) const
{
    return (index >= 0 && index < GetLength()) ? m_text[index] : '\0';
}

void CString::SetAt(int index, char ch)
{
    if (index >= 0 && index < GetLength()) m_text[index] = ch;
}

void CString::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // A null format or a formatting error gives an empty result: the text is cleared here, while
    // AppendFormat leaves it as it was.
    m_text = FormatText(format, args);
    va_end(args);
}

void CString::AppendFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    m_text += FormatText(format, args);
    va_end(args);
}

CString& CString::operator+=(const CString& text)
{
    m_text += text.m_text;
    return *this;
}

CString& CString::operator+=(const char* text)
{
    if (text) m_text += text;
    return *this;
}

CString& CString::operator+=(char ch)
{
    m_text += ch;
    return *this;
}

int CString::Compare(const char* text) const
{
    return strcmp(m_text.c_str(), text ? text : "");
}

int CString::CompareNoCase(const char* text) const
{
    // Works on copies, so this text keeps its case, and a null text becomes an empty one. Folding
    // to lower case decides the order of the signs between 'Z' and 'a': '_' (95) sorts before any
    // letter (97 and up).
    CString a(*this), b(text);
    return a.MakeLower().Compare(b.MakeLower());
}

CString CString::Mid(int first) const
{
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const
{
    // first is limited before count because the room for count depends on it. For "hello", Mid(3,
    // 10) becomes (3, 2) and gives "lo"; Mid(-2, 3) starts at 0 and still takes three bytes,
    // "hel".
    first = Clamp(first, 0, GetLength());
    count = Clamp(count, 0, GetLength() - first);
    CString part;
    part.m_text.assign(m_text, static_cast<std::size_t>(first), static_cast<std::size_t>(count));
    return part;
}

CString CString::Left(int count) const
{
    return Mid(0, count);
}

CString CString::Right(int count) const
{
    count = Clamp(count, 0, GetLength());
    return Mid(GetLength() - count, count);
}

int CString::Find(char ch, int start) const
{
    const int len = GetLength();
    // start is taken as the first byte of a character; the steps are counted from there.
    for (int i = std::max(start, 0); i < len; i += CharSize(m_text, i)) {
        if (CharSize(m_text, i) == 1 && m_text[i] == ch) return i;
    }
    return -1;
}

int CString::Find(const char* sub, int start) const
{
    const int len = GetLength();
    start = std::max(start, 0);
    // start equal to len is let through, so an empty sub is found at the end: Find("", 5) in
    // "hello" gives 5.
    if (!sub || start > len) return -1;
    const std::size_t subLen = strlen(sub);
    for (int i = start; i + static_cast<int>(subLen) <= len; i += CharSize(m_text, i)) {
        if (m_text.compare(static_cast<std::size_t>(i), subLen, sub) == 0) return i;
    }
    return -1;
}

int CString::ReverseFind(char ch) const
{
    int found = -1;
    // Runs forward and keeps the last hit, because a byte met from the end does not show whether
    // it is a trail byte.
    for (int i = 0; i < GetLength(); i += CharSize(m_text, i)) {
        if (CharSize(m_text, i) == 1 && m_text[i] == ch) found = i;
    }
    return found;
}

int CString::Replace(char oldCh, char newCh)
{
    if (oldCh == newCh) return 0;
    int count = 0;
    for (int i = Find(oldCh); i >= 0; i = Find(oldCh, i + 1)) {
        m_text[i] = newCh;
        ++count;
    }
    return count;
}

int CString::Replace(const char* oldText, const char* newText)
{
    if (!oldText || !*oldText) return 0;
    const int oldLen = static_cast<int>(strlen(oldText));
    const std::string replacement = newText ? newText : "";  // may point into this text
    std::string result;
    int count = 0, done = 0;
    // The search goes on behind the match in the old text, so inserted text is never searched
    // again: "aaa" with "aa" replaced by "a" gives "aa" and a count of 1. m_text stays unchanged
    // until the swap, so oldText may point into it.
    for (int i = Find(oldText); i >= 0; i = Find(oldText, done)) {
        result.append(m_text, static_cast<std::size_t>(done), static_cast<std::size_t>(i - done));
        result += replacement;
        done = i + oldLen;
        ++count;
    }
    if (count) {
        result.append(m_text, static_cast<std::size_t>(done));
        m_text.swap(result);
    }
    return count;
}

CString& CString::MakeUpper()
{
    ChangeCase(m_text, 'a', 'A');
    return *this;
}

CString& CString::MakeLower()
{
    ChangeCase(m_text, 'A', 'a');
    return *this;
}

// Taking the right end off first leaves fewer bytes for the left trim to move.
CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(char target) { return TrimRight(target).TrimLeft(target); }
CString& CString::Trim(const char* targets) { return TrimRight(targets).TrimLeft(targets); }
CString& CString::TrimLeft() { return TrimLeft(kWhiteSpace); }
CString& CString::TrimRight() { return TrimRight(kWhiteSpace); }

CString& CString::TrimLeft(char target)
{
    // A target of NUL makes an empty set, which trims nothing.
    const char targets[2] = {target, '\0'};
    return TrimLeft(targets);
}

CString& CString::TrimRight(char target)
{
    const char targets[2] = {target, '\0'};
    return TrimRight(targets);
}

CString& CString::TrimLeft(const char* targets)
{
    if (!targets || !*targets) return *this;
    const std::size_t first = m_text.find_first_not_of(targets);
    // If every byte is in the set, first is npos and the erase empties the text.
    m_text.erase(0, first);
    return *this;
}

CString& CString::TrimRight(const char* targets)
{
    if (!targets || !*targets) return *this;
    // Walks by characters so that the trail byte of a double-byte character is never cut off.
    int keep = 0;
    for (int i = 0; i < GetLength(); i += CharSize(m_text, i)) {
        // keep ends up just behind the last character outside the set: 2 for "ab  ". strchr also
        // finds the terminator of targets, so NUL bytes at the end are trimmed too.
        if (CharSize(m_text, i) == 2 || !strchr(targets, m_text[i])) keep = i + CharSize(m_text, i);
    }
    m_text.resize(static_cast<std::size_t>(keep));
    return *this;
}

char* CString::GetBuffer(int minLength)
{
    // Only grows, and the new bytes are NUL, so ReleaseBuffer(-1) finds the old end if the caller
    // writes nothing.
    if (minLength > GetLength()) m_text.resize(static_cast<std::size_t>(minLength));
    return m_text.data();
}

char* CString::GetBufferSetLength(int length)
{
    m_text.resize(static_cast<std::size_t>(std::max(length, 0)));
    return m_text.data();
}

void CString::ReleaseBuffer(int newLength)
{
    const std::size_t held = m_text.size();
    // Both ways stay within the bytes held: a missing NUL gives the full size, and a larger
    // newLength is cut to it.
    m_text.resize(newLength < 0 ? strnlen(m_text.data(), held)
                                : std::min(static_cast<std::size_t>(newLength), held));
}

int CString::CopyTo(char* buffer, int size) const
{
    if (!buffer || size <= 0) return 0;
    int count = 0;
    // One byte is kept for the NUL. With size 4 and two double-byte characters, the first fits (2
    // <= 3) and the second does not (4 > 3), so 2 bytes are copied.
    while (count < GetLength() && count + CharSize(m_text, count) <= size - 1)
        count += CharSize(m_text, count);
    memcpy(buffer, m_text.data(), static_cast<std::size_t>(count));
    buffer[count] = '\0';
    return count;
}

CString operator+(const CString& a, const CString& b)
{
    CString sum(a);
    sum += b;
    return sum;
}

CString operator+(const CString& a, const char* b)
{
    CString sum(a);
    sum += b;
    return sum;
}

CString operator+(const char* a, const CString& b)
{
    // A null a starts as an empty text through the constructor.
    CString sum(a);
    sum += b;
    return sum;
}

CString operator+(const CString& a, char b)
{
    CString sum(a);
    sum += b;
    return sum;
}

CString operator+(char a, const CString& b)
{
    CString sum(a);
    sum += b;
    return sum;
}
