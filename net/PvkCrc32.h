#pragma once
// CRC-32 of ISO 3309 (zlib's crc32: reflected polynomial 0xEDB88320, initial value and final
// complement 0xFFFFFFFF), the check word of every frame; also worked out on a thread of its own
// for a progress bar, over a block or a file.
#include <windows.h>

#include <cstdint>

// Posted to the progress bar's parent when the progress thread is done: wParam the thread's
// handle, lParam the CRC.
constexpr UINT WM_CRC_DONE = 0xADB1;

class CPvkCrc32 {
public:
    // CRC-32 of the bytes; 0 for a null pointer or an empty length.
    static uint32_t Compute(const void* data, uint32_t length);
    // As above when progress is not a window. When it is, a thread works on a copy of the bytes
    // in chunks of PROGRESS_CHUNK, posts the progress bar's range 0..100 and after each chunk the
    // percentage its start is of the whole, then WM_CRC_DONE; the result is the thread's handle,
    // which the caller closes (0 when the thread cannot start).
    static uintptr_t Compute(const void* data, uint32_t length, HWND progress);
    // The same thread over a file read in chunks, with the percentage of the file's size; the
    // CRC is 0 when the file cannot be read to its end. 0 when the file cannot be opened or
    // progress is not a window.
    static HANDLE ComputeFile(const char* path, HWND progress);
    // Continues a CRC over further bytes (start with 0).
    static uint32_t Update(uint32_t crc, const void* data, uint32_t length);

    static constexpr uint32_t PROGRESS_CHUNK = 102400;
};
