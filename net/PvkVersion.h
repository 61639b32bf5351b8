#pragma once
// The Windows version as one word of bits: one version bit and the product-type bits.
#include <windows.h>

// Product-type bits.
constexpr DWORD PVKVER_PRODUCT_WINNT = 0x10000;        // workstation (registry "WINNT")
constexpr DWORD PVKVER_PRODUCT_WORKSTATION = 0x30000;  // product type 1
constexpr DWORD PVKVER_PRODUCT_SERVER = 0x40000;       // product type 3, or registry "SERVERNT"
constexpr DWORD PVKVER_PRODUCT_DC = 0x80000;           // product type 2 (domain controller)

// The bits for one version: productBits plus the version bit that major, minor and platform id
// give; serverR2 is the second-release-server metric, which only NT 5.2 looks at.
DWORD PvkWindowsVersionBits(DWORD major, DWORD minor, DWORD platformId, DWORD productBits, bool serverR2);
// The product bits of an extended version record's product type.
DWORD PvkProductTypeBits(BYTE productType);

// The version record as ntdll's RtlGetVersion fills it (276 bytes); 1 when the call succeeded.
BOOL PvkRtlGetVersion(OSVERSIONINFOW* record);
// The product bits of the registry's ProductType text.
DWORD PvkGetProductType();
// This machine's bits (cached after the first reading); 0 with bits 0 when no version
// information can be read. A value below 16 means the Windows 9x family or Win32s.
BOOL PvkGetWindowsVersion(DWORD* bits);
