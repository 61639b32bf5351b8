#include "framework/GameUtil.h"

#include "net/PvkTextField.h"
#include "net/PvkUtil.h"
#include "platform/mfc/AfxSystemFunction.h"

#include <iphlpapi.h>
#include <mmsystem.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <future>
#include <iterator>
#include <vector>

namespace {

constexpr char kHallSection[] = "SYSTEM";
constexpr int kReferenceDpi = 96;

int ScreenDpi(int index)
{
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, index) : kReferenceDpi;
    if (screen) ReleaseDC(nullptr, screen);
    // A non-positive answer counts as the reference value, so callers get a usable resolution in
    // every case.
    return dpi > 0 ? dpi : kReferenceDpi;
}

// A scheme is a letter followed by letters, digits, '+', '-' or '.', then "://".
bool HasScheme(const char* address)
{
    // The cast matters: bytes above 127, as in Chinese text, may be negative as char, which the
    // character tests do not allow.
    if (!std::isalpha(static_cast<unsigned char>(address[0]))) return false;
    const char* p = address + 1;
    while (std::isalnum(static_cast<unsigned char>(*p)) || *p == '+' || *p == '-' || *p == '.') ++p;
    return std::strncmp(p, "://", 3) == 0;
}

}  // namespace

CString GetHallSettingsPath()
{
    char directory[MAX_PATH] = "";
    GetSystemDirectoryA(directory, sizeof directory);
    CString path;
    path.Format("%s\\hbrn.ini", directory);
    return path;
}

CString GetHallExePath()
{
    char path[PVK_PATH_MAX_OUT] = "";
    GetPrivateProfileStringA(kHallSection, "ExePath", "", path, sizeof path, GetHallSettingsPath());
    return path;
}

CString GetHallDir()
{
    char directory[PVK_PATH_MAX_OUT] = "";
    PvkExtractPath(GetHallExePath(), PVK_PATH_DRIVE | PVK_PATH_DIR, directory);
    return directory;
}

CString GetProgramDir()
{
    char directory[PVK_PATH_MAX_OUT] = "";
    PvkGetModuleDir(directory);
    return directory;
}

CString GetDomainListPath()
{
    CString path;
    path.Format("%sShare\\advert\\domain.dat", GetHallDir().GetString());
    return path;
}

namespace {

// The hardware addresses of the Ethernet adapters; none read when the list could not be had.
struct AdapterList {
    bool read = false;
    std::vector<std::vector<BYTE>> addresses;
};

AdapterList ReadAdapters()
{
    AdapterList adapters;
    const auto getAdaptersInfo = GetSystemFunction<decltype(&GetAdaptersInfo)>("iphlpapi.dll", "GetAdaptersInfo");
    ULONG needed = 0;
    if (!getAdaptersInfo || getAdaptersInfo(nullptr, &needed) != ERROR_BUFFER_OVERFLOW || needed == 0) return adapters;
    std::vector<BYTE> list(needed);
    auto* adapter = reinterpret_cast<IP_ADAPTER_INFO*>(list.data());
    if (getAdaptersInfo(adapter, &needed) != ERROR_SUCCESS) return adapters;
    adapters.read = true;
    for (; adapter; adapter = adapter->Next) {
        if (adapter->Type != MIB_IF_TYPE_ETHERNET) continue;
        const size_t length = std::min<size_t>(adapter->AddressLength, sizeof adapter->Address);
        adapters.addresses.emplace_back(adapter->Address, adapter->Address + length);
    }
    return adapters;
}

// Read once per process, on a thread of its own: the first read loads three libraries and asks
// the system's network service several times, which the enter request would otherwise wait for.
const std::shared_future<AdapterList>& Adapters()
{
    static const std::shared_future<AdapterList> adapters = std::async(std::launch::async, ReadAdapters).share();
    return adapters;
}

}  // namespace

void PrefetchAdapterAddresses()
{
    Adapters();
}

int GetAdapterAddresses(BYTE* buffer, int size)
{
    const AdapterList& adapters = Adapters().get();
    if (!adapters.read) return -1;
    int count = 0;
    int used = 0;
    for (const std::vector<BYTE>& address : adapters.addresses) {
        const int length = static_cast<int>(address.size());
        if (used + length > size) break;
        std::memcpy(buffer + used, address.data(), address.size());
        used += length;
        ++count;
    }
    return count;
}

void MakeMachineId(const BYTE* addresses, int count, const char* iniPath, char* machineId)
{
    char id[MACHINE_ID_SIZE] = "";
    if (count > 0) {
        CString hex;
        // Converts the whole buffer, not just the bytes in use, so addresses must hold
        // ADAPTER_ADDRESS_BUFFER bytes and the unused ones must be the same each time;
        // GetMachineId zeroes them for this.
        PvkBytesToHex(addresses, ADAPTER_ADDRESS_BUFFER, hex);
        CopyTextToField(id, hex.GetString());
    } else {
        GetPrivateProfileStringA(kHallSection, "UniqueID", "", id, sizeof id, iniPath);
    }
    // Trimming before the empty test makes a stored identifier of blanks count as missing.
    TrimSpaces(id);
    // An identifier derived from the adapters is never stored; only a made one is.
    if (id[0] == '\0' && PvkMakeRandomId(id)) WritePrivateProfileStringA(kHallSection, "UniqueID", id, iniPath);
    // Copies the full field, so machineId must have room for MACHINE_ID_SIZE bytes.
    std::memcpy(machineId, id, sizeof id);
}

void GetMachineId(char* machineId)
{
    BYTE addresses[ADAPTER_ADDRESS_BUFFER] = {};
    const int count = GetAdapterAddresses(addresses, sizeof addresses);
    MakeMachineId(addresses, count, GetHallSettingsPath(), machineId);
}

void GetWealthTitle(int amount, CString& title)
{
    static const char* const kTitles[] = {
        "临时工", "合同工", "正式工", "副主管", "主管", "副经理", "经理", "副总经理", "总经理", "副总裁",
        "总裁", "董事", "副董事长", "董事长", "富豪", "大富豪", "超级富豪", "超级大富豪", "世界首富",
    };
    if (amount < 0) {
        title = "负债";
        return;
    }
    title = "待业";
    // Title k needs at least 100 * 2^k.
    for (int k = 0; k < static_cast<int>(std::size(kTitles)); ++k) {
        // Thresholds rise with k, so the last match is the highest title: 500 passes 100, 200 and
        // 400 but not 800 and ends at k = 2. Below 100 the text set before the loop stays. The
        // largest threshold, 100 << 18 = 26214400, fits an int.
        if (amount >= (100 << k)) title = kTitles[k];
    }
}

// Trims in place and returns the same pointer, so it can be used inside an expression. Only blanks
// are removed, not tabs; a text of blanks becomes empty.
char* TrimSpaces(char* text)
{
    const size_t start = std::strspn(text, " ");
    size_t length = std::strlen(text + start);
    while (length > 0 && text[start + length - 1] == ' ') --length;
    // The ranges may overlap, which memcpy does not allow.
    std::memmove(text, text + start, length);
    text[length] = '\0';
    return text;
}

CString IntToString(int value)
{
    CString text;
    text.Format("%d", value);
    return text;
}

void EnsureHttpPrefix(CString& address)
{
    if (!HasScheme(address)) address = "http://" + address;
}

COLORREF ParseRgb(const char* text, COLORREF defaultColor)
{
    if (!text || text[0] == '\0') return defaultColor;
    // TrimSpaces writes into its argument, so the parsing works on a copy.
    std::vector<char> copy(text, text + std::strlen(text) + 1);
    char* rest = copy.data();
    int channels[3];
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            // Moves on to the next number, skipping repeated blanks. Without a further blank the
            // last number is read again: "10 20" gives 10, 20, 20.
            if (char* blank = std::strchr(rest, ' ')) rest = TrimSpaces(blank + 1);
        }
        // Keeps the low byte, so 256 becomes 0.
        channels[i] = std::atoi(rest) & 0xFF;
    }
    return RGB(channels[0], channels[1], channels[2]);
}

int ScaleByDpi(int value, int dotsPerInch)
{
    // The wider product cannot overflow, and the division drops the fraction: 10 at 120 dpi is
    // 1200 / 96 = 12.
    return static_cast<int>(static_cast<long long>(value) * dotsPerInch / kReferenceDpi);
}

int ScaleX(int value)
{
    // Read on the first call and kept while the program runs, whereas MoveWindowScaled asks the
    // screen each time.
    static const int dpi = ScreenDpi(LOGPIXELSX);
    return ScaleByDpi(value, dpi);
}

int ScaleY(int value)
{
    static const int dpi = ScreenDpi(LOGPIXELSY);
    return ScaleByDpi(value, dpi);
}

void MoveWindowScaled(HWND window, int x, int y, int width, int height, BOOL repaint)
{
    const int dpiX = ScreenDpi(LOGPIXELSX);
    const int dpiY = ScreenDpi(LOGPIXELSY);
    MoveWindow(window, ScaleByDpi(x, dpiX), ScaleByDpi(y, dpiY), ScaleByDpi(width, dpiX),
               ScaleByDpi(height, dpiY), repaint);
}

void PlaySoundResourceFlags(UINT resourceId, DWORD flags)
{
    HRSRC resource = FindResourceA(nullptr, MAKEINTRESOURCEA(resourceId), "sound");
    HGLOBAL loaded = resource ? LoadResource(nullptr, resource) : nullptr;
    const void* sound = loaded ? LockResource(loaded) : nullptr;
    if (!sound) return;
    // SND_MEMORY makes the first argument the sound data itself. Resource memory stays valid while
    // the module is loaded, so asynchronous playing needs no copy.
    PlaySoundA(static_cast<LPCSTR>(sound), nullptr, flags | SND_MEMORY | SND_NODEFAULT);
}

void PlaySoundResource(UINT resourceId)
{
    // SND_NOSTOP gives up this sound rather than cut off one that is already playing.
    PlaySoundResourceFlags(resourceId, SND_ASYNC | SND_NODEFAULT | SND_MEMORY | SND_NOSTOP);
}
