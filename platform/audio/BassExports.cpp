// The exported functions of bass.dll (names in bass.def).
#include "platform/audio/BassMixer.h"

#include <cstdio>
#include <vector>

namespace {

// Reads length bytes from offset of a file (0: to its end); false when the file cannot give them.
bool ReadFilePart(const char* path, QWORD offset, DWORD length, std::vector<uint8_t>* bytes)
{
    // Sharing is for reading only, so the open fails while another program holds the file open for
    // writing.
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size, start;
    start.QuadPart = LONGLONG(offset);
    bool ok = GetFileSizeEx(file, &size) && offset <= QWORD(size.QuadPart) &&
              SetFilePointerEx(file, start, nullptr, FILE_BEGIN);
    if (ok) {
        QWORD rest = QWORD(size.QuadPart) - offset;
        // A length of 0, or one that runs past the end, becomes what is left: 2000 bytes asked
        // from offset 100 of a 1000-byte file give 900. A rest above 0x7FFFFFFF becomes 0, which
        // fails below, as does an offset exactly at the end.
        if (length == 0 || length > rest) length = rest > 0x7FFFFFFF ? 0 : DWORD(rest);
        bytes->resize(length);
        DWORD got = 0;
        ok = length > 0 && ReadFile(file, bytes->data(), length, &got, nullptr) && got == length;
    }
    CloseHandle(file);
    return ok;
}

}  // namespace

extern "C" {

BOOL WINAPI BASS_Init(int device, DWORD freq, DWORD /*flags*/, HWND /*window*/, const void* /*clsid*/)
{
    return CBassMixer::Get().Init(device, freq);
}

BOOL WINAPI BASS_Start()
{
    return CBassMixer::Get().Start();
}

HSAMPLE WINAPI BASS_SampleLoad(BOOL memory, const void* file, QWORD offset, DWORD length, DWORD max, DWORD flags)
{
    if (!file) return 0;
    if (memory) {
        // A block of memory does not tell its own size, so here 0 cannot mean "to the end" as it
        // does for a file.
        if (length == 0) return 0;
        return CBassMixer::Get().LoadSample(static_cast<const uint8_t*>(file) + offset, length, max, flags);
    }
    std::vector<uint8_t> bytes;
    if (!ReadFilePart(static_cast<const char*>(file), offset, length, &bytes)) return 0;
    // The mixer keeps only the decoded frames, so these bytes may go when the function returns.
    return CBassMixer::Get().LoadSample(bytes.data(), bytes.size(), max, flags);
}

HCHANNEL WINAPI BASS_SampleGetChannel(HSAMPLE sample, BOOL onlyNew)
{
    return CBassMixer::Get().GetChannel(sample, onlyNew);
}

// Needs a handle from BASS_SampleGetChannel. A bare sample handle such as 3 has 0 in its high
// word, which matches no sample, and gives FALSE.
BOOL WINAPI BASS_ChannelPlay(DWORD channel, BOOL restart)
{
    return CBassMixer::Get().Play(channel, restart);
}

BOOL WINAPI BASS_Stop()
{
    return CBassMixer::Get().Stop();
}

BOOL WINAPI BASS_Free()
{
    return CBassMixer::Get().Free();
}

}  // extern "C"
