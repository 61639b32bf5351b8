/*
 * Small helpers for paths, text and random data, some of them built on each other. PvkGetModuleDir
 * cuts the program's path with PvkExtractPath, and PvkMakeRandomId turns the output of
 * PvkRandomBytes into text through PvkBytesToHex. Results go into buffers the caller provides,
 * whose sizes are mostly not passed and must follow the header.
 */
#include "net/PvkUtil.h"

#include "platform/mfc/CString.h"

#include <rpc.h>

#include <cstdlib>
#include <cstring>

uint32_t PvkPow2(int n)
{
    if (n <= 0) return 1;
    // Shifting a 32-bit value by 32 or more is undefined in C++, hence the explicit 0.
    return n >= 32 ? 0 : uint32_t{1} << n;
}

void PvkStrCopy(char* destination, const char* source, int length)
{
    if (!destination || !source) return;
    if (length == -1) {
        std::strcpy(destination, source);
    } else if (length > 0) {
        std::strncpy(destination, source, static_cast<size_t>(length));
    }
}

BOOL PvkExtractPath(const char* path, int parts, char* destination)
{
    destination[0] = '\0';
    if (!path || std::strlen(path) > PVK_PATH_MAX_IN) return FALSE;
    // Every part may be as long as the whole path, beyond the run-time library's _MAX_ sizes.
    char drive[PVK_PATH_MAX_OUT], dir[PVK_PATH_MAX_OUT], name[PVK_PATH_MAX_OUT], ext[PVK_PATH_MAX_OUT];
    if (_splitpath_s(path, drive, sizeof drive, dir, sizeof dir, name, sizeof name, ext, sizeof ext) != 0) return FALSE;
    const char* pieces[] = {drive, dir, name, ext};
    for (int i = 0; i < 4; ++i) {
        // Bit i selects pieces[i], so the flags must keep this order. For C:\bin\a.exe, parts 0x3
        // takes "C:" and "\bin\" and gives C:\bin\.
        if (!(parts & (1 << i))) continue;
        const size_t used = std::strlen(destination);
        const size_t piece = std::strlen(pieces[i]);
        if (used + piece >= PVK_PATH_MAX_OUT) return FALSE;
        // The extra byte copies the NUL, which the next round's strlen relies on.
        std::memcpy(destination + used, pieces[i], piece + 1);
    }
    return TRUE;
}

BOOL PvkPathExists(const char* path, BOOL wantDirectory)
{
    WIN32_FIND_DATAA found;
    // FindFirstFileA accepts wildcards, so for a pattern the first match alone decides.
    HANDLE search = FindFirstFileA(path, &found);
    if (search == INVALID_HANDLE_VALUE) return FALSE;
    FindClose(search);
    const bool isDirectory = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    return isDirectory == (wantDirectory != FALSE);
}

BOOL PvkGetModuleDir(char* destination)
{
    char module[PVK_PATH_MAX_OUT] = "";
    // The array starts zeroed and its last byte is withheld from the call, so even a truncated
    // path stays terminated.
    GetModuleFileNameA(nullptr, module, sizeof module - 1);
    PvkExtractPath(module, PVK_PATH_DRIVE | PVK_PATH_DIR, destination);
    return TRUE;
}

void PvkBytesToHex(const void* data, int count, CString& text)
{
    static const char digits[] = "0123456789abcdef";
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (int i = 0; i < count; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0xF];
    }
}

BOOL PvkRandomBytes(void* destination, int count)
{
    auto* out = static_cast<unsigned char*>(destination);
    while (count > 0) {
        UUID uuid;
        const RPC_STATUS status = UuidCreate(&uuid);
        // RPC_S_UUID_LOCAL_ONLY still delivers a UUID, so it counts as success.
        if (status != RPC_S_OK && status != RPC_S_UUID_LOCAL_ONLY) return FALSE;
        // Each UUID gives 16 bytes and the last is cut to fit: a count of 40 takes 16, 16 and 8.
        const int take = count < static_cast<int>(sizeof uuid) ? count : static_cast<int>(sizeof uuid);
        std::memcpy(out, &uuid, static_cast<size_t>(take));
        out += take;
        count -= take;
    }
    return TRUE;
}

BOOL PvkMakeRandomId(char* text)
{
    if (text[0] != '\0') return FALSE;
    unsigned char bytes[32];
    if (!PvkRandomBytes(bytes, sizeof bytes)) return FALSE;
    CString hex;
    PvkBytesToHex(bytes, sizeof bytes, hex);
    // The 32 bytes make 64 digits, of which the first 30, from 15 bytes, are kept.
    std::memcpy(text, static_cast<const char*>(hex), 30);
    text[30] = '\0';
    return TRUE;
}

int PvkSplitString(char* text, char** fields, int maximum, char** rest)
{
    if (!text || maximum <= 0) return 0;
    int count = 0;
    char* position = text;
    for (;;) {
        fields[count++] = position;
        while (*position && *position != '|') ++position;
        // "a|b|c" with maximum 2 stops at the second '|': the fields are "a" and "b", and rest is
        // "c". Adjacent separators give empty fields, and an empty text gives one empty field.
        if (*position == '\0' || count >= maximum) break;
        *position++ = '\0';
    }
    // Must be read before the line below overwrites the '|' with the NUL that ends the last field.
    if (rest) *rest = *position == '|' ? position + 1 : nullptr;
    *position = '\0';
    return count;
}
