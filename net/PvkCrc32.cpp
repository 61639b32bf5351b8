#include "net/PvkCrc32.h"

#include <zlib.h>

#include <memory>
#include <new>
#include <vector>

namespace {

// The progress bar's messages (the common controls' PBM_SETPOS and PBM_SETRANGE32).
constexpr UINT kProgressSetPos = WM_USER + 2;
constexpr UINT kProgressSetRange32 = WM_USER + 6;

// What the progress thread works on: its own copy of a block, or an open file.
struct CrcJob {
    std::vector<uint8_t> data;
    HANDLE file = INVALID_HANDLE_VALUE;
    uint64_t size = 0;
    HWND progress = nullptr;
    HANDLE thread = nullptr;

    ~CrcJob()
    {
        if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    }
};

WPARAM Percent(uint64_t offset, uint64_t size)
{
    return static_cast<WPARAM>(size ? offset * 100 / size : 0);
}

DWORD WINAPI CrcThreadProc(void* parameter)
{
    const std::unique_ptr<CrcJob> job(static_cast<CrcJob*>(parameter));
    PostMessageA(job->progress, kProgressSetPos, 0, 0);
    PostMessageA(job->progress, kProgressSetRange32, 0, 100);
    uint32_t crc = 0;
    if (job->file == INVALID_HANDLE_VALUE) {
        const uint32_t size = static_cast<uint32_t>(job->data.size());
        for (uint32_t offset = 0; offset < size; offset += CPvkCrc32::PROGRESS_CHUNK) {
            const uint32_t n = size - offset < CPvkCrc32::PROGRESS_CHUNK ? size - offset : CPvkCrc32::PROGRESS_CHUNK;
            crc = CPvkCrc32::Update(crc, job->data.data() + offset, n);
            PostMessageA(job->progress, kProgressSetPos, Percent(offset, size), 0);
        }
    } else {
        std::vector<uint8_t> chunk(CPvkCrc32::PROGRESS_CHUNK);
        uint64_t offset = 0;
        for (;;) {
            DWORD got = 0;
            if (!ReadFile(job->file, chunk.data(), CPvkCrc32::PROGRESS_CHUNK, &got, nullptr)) {
                crc = 0;  // a file that cannot be read to its end has no CRC
                break;
            }
            if (got == 0) break;
            crc = CPvkCrc32::Update(crc, chunk.data(), got);
            PostMessageA(job->progress, kProgressSetPos, Percent(offset, job->size), 0);
            offset += got;
        }
    }
    PostMessageA(GetParent(job->progress), WM_CRC_DONE, reinterpret_cast<WPARAM>(job->thread), static_cast<LPARAM>(crc));
    return 0;
}

// Starts the thread suspended, so that it knows its own handle before it posts it.
HANDLE StartCrcThread(std::unique_ptr<CrcJob> job)
{
    HANDLE thread = CreateThread(nullptr, 0, CrcThreadProc, job.get(), CREATE_SUSPENDED, nullptr);
    if (!thread) return nullptr;
    job->thread = thread;
    job.release();  // the thread's now
    ResumeThread(thread);
    return thread;
}

}  // namespace

uint32_t CPvkCrc32::Compute(const void* data, uint32_t length)
{
    if (!data || length == 0) return 0;
    return Update(0, data, length);
}

uintptr_t CPvkCrc32::Compute(const void* data, uint32_t length, HWND progress)
{
    if (!progress || !IsWindow(progress)) return Compute(data, length);
    if (!data || length == 0) return 0;
    auto job = std::unique_ptr<CrcJob>(new (std::nothrow) CrcJob);
    if (!job) return 0;
    const auto* bytes = static_cast<const uint8_t*>(data);
    try {
        job->data.assign(bytes, bytes + length);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    job->progress = progress;
    return reinterpret_cast<uintptr_t>(StartCrcThread(std::move(job)));
}

HANDLE CPvkCrc32::ComputeFile(const char* path, HWND progress)
{
    if (!path || !progress || !IsWindow(progress)) return nullptr;
    auto job = std::unique_ptr<CrcJob>(new (std::nothrow) CrcJob);
    if (!job) return nullptr;
    job->file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN,
                            nullptr);
    LARGE_INTEGER size;
    if (job->file == INVALID_HANDLE_VALUE || !GetFileSizeEx(job->file, &size)) return nullptr;
    job->size = static_cast<uint64_t>(size.QuadPart);
    job->progress = progress;
    return StartCrcThread(std::move(job));
}

uint32_t CPvkCrc32::Update(uint32_t crc, const void* data, uint32_t length)
{
    return static_cast<uint32_t>(crc32(crc, static_cast<const Bytef*>(data), length));
}
