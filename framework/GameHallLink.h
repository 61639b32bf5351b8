#pragma once
// The client's side of the hall link: which incoming records it handles and how large each
// must be before it is deciphered, and the job record of an address opened in the browser.
#include <windows.h>

#include <cstdint>

#include "framework/HallCipher.h"
#include "platform/mfc/CString.h"
#include "rules/protocol/HallLink.h"

// The hall-to-client records the main frame handles (the sign reply goes to the connecting
// dialog).
bool IsFrameHallRecord(ULONG_PTR type);
// The fewest payload bytes a hall-to-client record must carry; 0 for any other type.
uint32_t HallRecordMinimum(ULONG_PTR type);
// A record of a hall-to-client type that is long enough; its length need not be whole cipher
// blocks.
bool IsReadableHallRecord(ULONG_PTR type, uint32_t length);

// An address opened on a worker thread; posted back to the owner with WM_URL_OPENED.
struct OpenUrlJob {
    uint32_t owner;
    char address[1024];
};
static_assert(sizeof(OpenUrlJob) == 1028);

// Whether an address may be opened at all: http or https only.
bool IsWebAddress(const char* address);
// The host of an http or https address (lower case, no port), empty for anything else.
CString GetAddressHost(const char* address);
// Opens an http or https address in the browser through the shell, the address being one
// quoted parameter; false for any other address or when the shell fails.
bool OpenWebAddress(const char* address);
// How an address reaches the shell: the verb (none for the default), the file and its
// parameters; true when the shell took it. Any thread.
using ShellOpenFn = bool (*)(const char* verb, const char* file, const char* parameters);
// Replaces the shell call (none: the shell itself again), so tests see what would be started.
void SetShellOpen(ShellOpenFn open);
// Appends "?query" or "&query" (when the address already holds a '?'); nothing for an empty query.
void AppendUrlQuery(CString& address, const char* query);
