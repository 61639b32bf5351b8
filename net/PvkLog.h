#pragma once
// Process-wide daily log: one time-stamped line per call, appended to
// <program dir><stem><yyyymmdd>.log. Safe to call from any thread, also before PvkLogInit and
// after PvkLogTerm (nothing is written then).
#include <windows.h>

#include <string>

constexpr DWORD PVKLOG_CRLF = 0x8;         // end each line with CR LF
constexpr DWORD PVKLOG_TO_FILE = 0x80000;  // write the line to the file
constexpr DWORD PVKLOG_DEFAULT_FLAGS = 0x80008;
constexpr int PVKLOG_MAX_TEXT = 3999;      // longer texts are cut here

// Opens the log: stem (when given) names the files, flags (when non-zero) replace the flag word.
void PvkLogInit(const char* stem, DWORD flags);
// Closes the log; later calls write nothing.
void PvkLogTerm();
// Formats printf-style (never pass outside text as the format) and writes one line.
void PvkLogPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Writes one line with the given text.
void PvkLogWrite(const char* text);

// The pieces of a line, for one reading of the clock: the line ("yyyy/mm/dd  hh:mm:ss  text",
// text cut at PVKLOG_MAX_TEXT, CR LF when the flag says so) and the file name
// ("<dir><stem><yyyymmdd>.log").
std::string PvkLogFormatLine(const SYSTEMTIME& time, const char* text, DWORD flags);
std::string PvkLogFileName(const SYSTEMTIME& time, const char* directory, const char* stem);
