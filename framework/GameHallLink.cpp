#include "framework/GameHallLink.h"

#include <shellapi.h>

#include <atomic>
#include <cstring>

#include "net/PvkLog.h"
#include "platform/mfc/AfxSystemFunction.h"

bool IsFrameHallRecord(ULONG_PTR type)
{
    return type == COPYDATA_START_DATA || type == COPYDATA_LOOKER_ENTERED || type == COPYDATA_PLAYER_LEFT ||
           type == COPYDATA_USER_DETAILS || type == COPYDATA_FRAME_HOOK;
}

uint32_t HallRecordMinimum(ULONG_PTR type)
{
    switch (type) {
    case COPYDATA_START_DATA: return sizeof(RoomInfo) + sizeof(TableInfo);
    case COPYDATA_LOOKER_ENTERED:
    case COPYDATA_USER_DETAILS: return sizeof(UserRecord);
    case COPYDATA_PLAYER_LEFT: return sizeof(HallLeaveNotice);
    case COPYDATA_FRAME_HOOK: return 1;  // handed on unread
    case COPYDATA_SIGN_REPLY: return sizeof(SignReply);
    default: return 0;
    }
}

bool IsReadableHallRecord(ULONG_PTR type, uint32_t length)
{
    const uint32_t minimum = HallRecordMinimum(type);
    if (minimum == 0) return false;
    if (length < minimum) {
        PvkLogPrintf("hall record type %u refused: %u bytes", static_cast<unsigned>(type), static_cast<unsigned>(length));
        return false;
    }
    return true;
}

namespace {
// The length of the scheme prefix ("http://" or "https://"), 0 for any other address.
size_t WebSchemeLength(const char* address)
{
    if (!address) return 0;
    if (_strnicmp(address, "http://", 7) == 0) return 7;
    if (_strnicmp(address, "https://", 8) == 0) return 8;
    return 0;
}

bool ShellOpen(const char* verb, const char* file, const char* parameters)
{
    static const auto shellExecute = GetSystemFunction<decltype(&ShellExecuteA)>("shell32.dll", "ShellExecuteA");
    return shellExecute &&
           reinterpret_cast<INT_PTR>(shellExecute(nullptr, verb, file, parameters, nullptr, SW_SHOWNORMAL)) > 32;
}

// Atomic because addresses may be opened on a worker thread while another thread replaces the
// function.
std::atomic<ShellOpenFn> g_shellOpen{&ShellOpen};
}  // namespace

void SetShellOpen(ShellOpenFn open)
{
    g_shellOpen = open ? open : &ShellOpen;
}

bool IsWebAddress(const char* address)
{
    const size_t scheme = WebSchemeLength(address);
    if (scheme == 0 || address[scheme] == '\0') return false;
    // Nothing that could end the quoted parameter or start another command line.
    for (const char* c = address; *c; ++c) {
        // The cast keeps bytes from 0x80 up, as in Chinese text, from counting as negative and
        // being refused as control characters.
        if (static_cast<unsigned char>(*c) < 0x20 || *c == '"') return false;
    }
    return true;
}

CString GetAddressHost(const char* address)
{
    if (!IsWebAddress(address)) return CString();
    const char* host = address + WebSchemeLength(address);
    // The authority ends where a path, a query or a fragment begins (a backslash counts as '/', as
    // browsers read it); in it, the host follows the last '@' and stands before a port.
    const size_t length = std::strcspn(host, "/\\?#");
    // An authority of "me@Game:8080" becomes "Game:8080", then "Game", then "game".
    CString result(host, static_cast<int>(length));
    const int at = result.ReverseFind('@');
    if (at >= 0) result = result.Mid(at + 1);
    const int colon = result.Find(':');
    if (colon >= 0) result = result.Left(colon);
    result.MakeLower();
    return result;
}

bool OpenWebAddress(const char* address)
{
    if (!IsWebAddress(address)) {
        PvkLogWrite("address refused: not http or https");
        return false;
    }
    CString parameter;
    parameter.Format("\"%s\"", address);
    // Read once, so both attempts below use the same function even if it is replaced meanwhile.
    const ShellOpenFn open = g_shellOpen;
    // The second attempt runs only if the first fails; it passes the address itself as the file,
    // without quotes.
    const bool opened = open(nullptr, "iexplore", parameter) || open("open", address, nullptr);
    // Overwrites the quoted copy once both attempts are over; the caller's address is untouched.
    SecureZeroMemory(parameter.GetBuffer(0), parameter.GetLength());
    return opened;
}

void AppendUrlQuery(CString& address, const char* query)
{
    if (!query || !*query) return;
    // "page?a=1" with "b=2" becomes "page?a=1&b=2", while "page" becomes "page?b=2".
    address += address.Find('?') >= 0 ? "&" : "?";
    address += query;
}
