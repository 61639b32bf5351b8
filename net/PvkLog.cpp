#include "net/PvkLog.h"

#include "net/PvkLock.h"
#include "net/PvkUtil.h"

#include <cstdarg>
#include <cstdio>

namespace {

constexpr int kStemMax = 259;

// The log's state lives for the whole process, so that a call before PvkLogInit or after
// PvkLogTerm finds a valid lock and an "off" flag instead of freed memory.
struct LogState {
    CPvkCriticalSection lock;
    bool open = false;
    char stem[kStemMax + 1] = "PVKLog";
    DWORD flags = PVKLOG_DEFAULT_FLAGS;
};

LogState& State()
{
    static LogState state;
    return state;
}

// Appends the line with one write, so that concurrent writers (also other processes sharing
// the day's file) never split a line.
void AppendToFile(const std::string& fileName, const std::string& line)
{
    HANDLE file = CreateFileA(fileName.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;  // the line is lost, as the log has nowhere to report
    DWORD written = 0;
    WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(file);
}

void WriteLocked(LogState& state, const char* text)
{
    if (!state.open) return;
    SYSTEMTIME now;
    GetLocalTime(&now);
    const std::string line = PvkLogFormatLine(now, text, state.flags);
    if (!(state.flags & PVKLOG_TO_FILE)) return;
    char directory[MAX_PATH + 1] = "";
    PvkGetModuleDir(directory);
    AppendToFile(PvkLogFileName(now, directory, state.stem), line);
}

}  // namespace

std::string PvkLogFormatLine(const SYSTEMTIME& time, const char* text, DWORD flags)
{
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%04d/%02d/%02d  %02d:%02d:%02d  ", time.wYear, time.wMonth, time.wDay,
                  time.wHour, time.wMinute, time.wSecond);
    std::string line = stamp;
    const std::string_view body = text ? text : "";
    line.append(body.substr(0, PVKLOG_MAX_TEXT));
    if (flags & PVKLOG_CRLF) line.append("\r\n");
    return line;
}

std::string PvkLogFileName(const SYSTEMTIME& time, const char* directory, const char* stem)
{
    char day[16];
    std::snprintf(day, sizeof day, "%04d%02d%02d", time.wYear, time.wMonth, time.wDay);
    return std::string(directory) + stem + day + ".log";
}

void PvkLogInit(const char* stem, DWORD flags)
{
    LogState& state = State();
    CPvkAutoLock lock(&state.lock);
    if (stem) PvkStrCopy(state.stem, stem, kStemMax);  // the last byte stays the terminator
    if (flags) state.flags = flags;
    state.open = true;
}

void PvkLogTerm()
{
    LogState& state = State();
    CPvkAutoLock lock(&state.lock);
    state.open = false;
}

void PvkLogPrintf(const char* format, ...)
{
    char text[PVKLOG_MAX_TEXT + 1];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    LogState& state = State();
    CPvkAutoLock lock(&state.lock);
    WriteLocked(state, text);
}

void PvkLogWrite(const char* text)
{
    LogState& state = State();
    CPvkAutoLock lock(&state.lock);
    WriteLocked(state, text);
}
