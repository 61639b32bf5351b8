/*
 * Condenses the running Windows version and product type into one word of bits.
 * PvkGetWindowsVersion gathers the numbers from RtlGetVersion or GetVersionExA and the product
 * from the extended record or the registry. PvkWindowsVersionBits then maps them without calling
 * the system, so the mapping can be used with any numbers. A nonzero result is cached for the life
 * of the process.
 */
#include "net/PvkVersion.h"

#include <atomic>

// Windows tells the record layouts apart by the size stored in them, so these sizes must match its
// own: 20 bytes of numbers plus 128 characters, and 8 more bytes in the extended form.
static_assert(sizeof(OSVERSIONINFOW) == 276);
static_assert(sizeof(OSVERSIONINFOEXA) == 156 && sizeof(OSVERSIONINFOA) == 148);

namespace {

// NT versions from 6.0 on: one bit for workstations, one for the other products.
DWORD NtVersionBit(DWORD major, DWORD minor, bool workstation)
{
    struct Row {
        DWORD major, minor, workstationBit, otherBit;
    };
    static constexpr Row rows[] = {
        {6, 0, 0x80, 0x1000},     {6, 1, 0x100, 0x2000},       {6, 2, 0x200, 0x4000},
        {6, 3, 0x8000, 0x100000}, {10, 0, 0x200000, 0x400000},
    };
    for (const Row& row : rows) {
        if (row.major == major && row.minor == minor) return workstation ? row.workstationBit : row.otherBit;
    }
    // A version without a row, such as 6.4, gets no version bit.
    return 0;
}

}  // namespace

DWORD PvkWindowsVersionBits(DWORD major, DWORD minor, DWORD platformId, DWORD productBits, bool serverR2)
{
    DWORD version = 0;
    switch (platformId) {
    case VER_PLATFORM_WIN32s:
        version = 0x1;
        break;
    case VER_PLATFORM_WIN32_WINDOWS:
        // Versions other than 4.0 and below, x.10 and x.90 leave the version at 0.
        if (major < 4 || (major == 4 && minor == 0)) version = 0x2;
        else if (minor == 10) version = 0x4;
        else if (minor == 90) version = 0x8;
        break;
    case VER_PLATFORM_WIN32_NT:
        // The order matters: old and 5.x versions are settled first, then anything above 10, and
        // only the rest reaches the table. Version 6.1 gives 0x100 if productBits shares a bit
        // with PVKVER_PRODUCT_WINNT, otherwise 0x2000.
        if (major <= 4) version = 0x10;
        else if (major == 5 && minor == 0) version = 0x20;
        else if (major == 5 && minor == 1) version = 0x40;
        else if (major == 5 && minor == 2) version = serverR2 ? 0x800 : 0x400;
        else if (major > 10) version = 0x10000000;
        else version = NtVersionBit(major, minor, (productBits & PVKVER_PRODUCT_WINNT) != 0);
        break;
    default:
        break;
    }
    // The product bits are kept even when the version was not recognised.
    return productBits | version;
}

DWORD PvkProductTypeBits(BYTE productType)
{
    switch (productType) {
    case VER_NT_WORKSTATION: return PVKVER_PRODUCT_WORKSTATION;
    case VER_NT_SERVER: return PVKVER_PRODUCT_SERVER;
    case VER_NT_DOMAIN_CONTROLLER: return PVKVER_PRODUCT_DC;
    default: return 0;
    }
}

BOOL PvkRtlGetVersion(OSVERSIONINFOW* record)
{
    ZeroMemory(record, sizeof *record);
    // The size must be set before the call, after the clearing that would wipe it.
    record->dwOSVersionInfoSize = sizeof *record;
    HMODULE ntdll = LoadLibraryA("ntdll.dll");
    if (!ntdll) return FALSE;
    using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
    auto rtlGetVersion = reinterpret_cast<RtlGetVersionFn>(
        reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")));
    // RtlGetVersion returns an NTSTATUS, where 0 is success; a missing export counts as failure.
    const BOOL ok = rtlGetVersion && rtlGetVersion(record) == 0;
    FreeLibrary(ntdll);
    return ok;
}

// Stands in for the product type when only the short version record is available. A missing key, a
// value that is not a string or an unlisted text gives 0.
DWORD PvkGetProductType()
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Control\\ProductOptions", 0, KEY_READ,
                      &key) != ERROR_SUCCESS) {
        return 0;
    }
    char value[80] = "";
    DWORD size = sizeof value - 1;
    DWORD type = 0;
    const LONG status = RegQueryValueExA(key, "ProductType", nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS || type != REG_SZ) return 0;
    // Registry strings need not be stored with a NUL, so one is set after the bytes received.
    value[size < sizeof value ? size : sizeof value - 1] = '\0';
    if (lstrcmpiA(value, "WINNT") == 0) return PVKVER_PRODUCT_WINNT;
    if (lstrcmpiA(value, "SERVERNT") == 0) return PVKVER_PRODUCT_SERVER;
    return 0;
}

BOOL PvkGetWindowsVersion(DWORD* bits)
{
    // Zero means not yet known, so a failure or a result of 0 is worked out again on the next
    // call. Threads that race here each compute and store the value themselves, which makes a lock
    // unnecessary.
    static std::atomic<DWORD> cached{0};
    if (const DWORD known = cached.load()) {
        *bits = known;
        return TRUE;
    }
    OSVERSIONINFOW rtl;
    const bool haveRtl = PvkRtlGetVersion(&rtl);

    OSVERSIONINFOEXA info;
    ZeroMemory(&info, sizeof info);
    info.dwOSVersionInfoSize = sizeof info;
    bool extended = true;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    // Tries the extended record first, then the same memory with the shorter size. In that second
    // case wProductType is not filled in, which is why extended is cleared.
    if (!GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&info))) {
        extended = false;
        info.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
        if (!GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&info))) {
            *bits = 0;
            return FALSE;
        }
    }
#pragma GCC diagnostic pop
    // The numbers from RtlGetVersion are preferred because GetVersionExA may report an older
    // version to programs whose manifest does not name the newer one.
    const DWORD major = haveRtl ? rtl.dwMajorVersion : info.dwMajorVersion;
    const DWORD minor = haveRtl ? rtl.dwMinorVersion : info.dwMinorVersion;
    const DWORD platform = haveRtl ? rtl.dwPlatformId : info.dwPlatformId;
    const DWORD product = extended ? PvkProductTypeBits(info.wProductType) : PvkGetProductType();
    // The R2 metric only affects version 5.2, where it selects 0x800 instead of 0x400.
    const DWORD value = PvkWindowsVersionBits(major, minor, platform, product, GetSystemMetrics(SM_SERVERR2) != 0);
    cached.store(value);
    *bits = value;
    return TRUE;
}
