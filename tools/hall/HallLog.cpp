/*
 * Formats each event in a local buffer, then writes it to the log file and standard output under
 * one lock, which Open must have created first.
 */
#include "tools/hall/HallLog.h"

#include <cstdarg>
#include <cstdio>

CHallLog::~CHallLog()
{
    if (m_file != INVALID_HANDLE_VALUE) CloseHandle(m_file);
    if (m_lockReady) DeleteCriticalSection(&m_lock);
}

bool CHallLog::Open(const std::string& path)
{
    // Made before the file, so the destructor has a lock to delete even when the file cannot be
    // created.
    InitializeCriticalSection(&m_lock);
    m_lockReady = true;
    m_file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    return m_file != INVALID_HANDLE_VALUE;
}

void CHallLog::Write(const char* format, ...)
{
    char line[1024];
    int used = std::snprintf(line, sizeof line, "%lu ", GetTickCount() - m_start);
    va_list arguments;
    va_start(arguments, format);
    const int more = std::vsnprintf(line + used, sizeof line - used - 1, format, arguments);
    va_end(arguments);
    // An overlong line is cut to 1022 characters, leaving room for the newline.
    used = more < 0 ? used : std::min<int>(used + more, sizeof line - 2);
    line[used++] = '\n';
    EnterCriticalSection(&m_lock);
    DWORD written = 0;
    WriteFile(m_file, line, used, &written, nullptr);
    std::fwrite(line, 1, used, stdout);
    std::fflush(stdout);
    LeaveCriticalSection(&m_lock);
}
