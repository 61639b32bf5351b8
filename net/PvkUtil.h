#pragma once
// General-purpose helpers of the network and utility library: paths, strings, hex text,
// random bytes and ids, the '|' splitter.
#include <windows.h>

#include <cstdint>

class CString;

// Parts of a path for PvkExtractPath, written in this order.
constexpr int PVK_PATH_DRIVE = 0x1;
constexpr int PVK_PATH_DIR = 0x2;
constexpr int PVK_PATH_NAME = 0x4;
constexpr int PVK_PATH_EXT = 0x8;
constexpr int PVK_PATH_MAX_IN = 259;   // longest path taken
constexpr int PVK_PATH_MAX_OUT = 260;  // bytes a destination must hold

// 1 shifted left n times; 1 when n <= 0, 0 once the bit leaves the 32-bit word.
uint32_t PvkPow2(int n);
// length -1 copies the text with its NUL; any other length copies at most that many characters
// and fills the rest of that count with NULs (no terminator when the source is longer).
void PvkStrCopy(char* destination, const char* source, int length);
// Writes the selected parts of path into destination (PVK_PATH_MAX_OUT bytes). A path longer
// than PVK_PATH_MAX_IN gives an empty text and 0.
BOOL PvkExtractPath(const char* path, int parts, char* destination);
// 1 when the first match of path is a directory (wantDirectory) or is not one (!wantDirectory).
BOOL PvkPathExists(const char* path, BOOL wantDirectory);
// The running program's drive and directory, ending with a backslash (PVK_PATH_MAX_OUT bytes).
BOOL PvkGetModuleDir(char* destination);
// Appends each byte as two lower-case hex digits.
void PvkBytesToHex(const void* data, int count, CString& text);
// Fills destination with random bytes from UuidCreate; 0 when none can be had.
BOOL PvkRandomBytes(void* destination, int count);
// Only when text (at least 31 bytes) is empty: writes 30 random lower-case hex digits and
// returns 1. A non-empty text, or no random bytes, gives 0 (the text then stays as it was).
BOOL PvkMakeRandomId(char* text);
// Splits text in place at '|' into at most maximum fields. When the limit stops the split at a
// '|', rest points after it, else rest is null. Returns the number of fields (0 for null text).
int PvkSplitString(char* text, char** fields, int maximum, char** rest);
