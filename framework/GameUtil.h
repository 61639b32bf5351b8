#pragma once
// Free helpers that the framework and the game share: where the hall lives, the machine
// identifier, texts, colours and scaling by the screen's dots per inch.
#include <windows.h>

#include "platform/mfc/afx.h"

constexpr int MACHINE_ID_SIZE = 32;            // 31 characters and the NUL
constexpr int ADAPTER_ADDRESS_BUFFER = 128;    // bytes of adapter addresses gathered

// Folders and files. The hall's settings live in hbrn.ini in the Windows system directory.
CString GetHallSettingsPath();
CString GetHallExePath();
CString GetHallDir();
CString GetProgramDir();
CString GetDomainListPath();

// The client identifier sent with most requests (out: MACHINE_ID_SIZE bytes).
void GetMachineId(char* machineId);
// The identifier from gathered adapter addresses (count of them in addresses), else from
// [SYSTEM] UniqueID of the settings file at iniPath, else a new one that is written there.
void MakeMachineId(const BYTE* addresses, int count, const char* iniPath, char* machineId);
// Hardware addresses of the Ethernet adapters, one after another into buffer (at most size
// bytes); returns the number of adapters copied, -1 on error. The adapters are read once per
// process; PrefetchAdapterAddresses starts that read on a thread of its own.
int GetAdapterAddresses(BYTE* buffer, int size);
void PrefetchAdapterAddresses();

// Texts.
void GetWealthTitle(int amount, CString& title);
char* TrimSpaces(char* text);
CString IntToString(int value);
// Puts "http://" in front of an address that names no scheme.
void EnsureHttpPrefix(CString& address);
// "r g b" in decimal (a single number serves all three channels); the default when empty.
COLORREF ParseRgb(const char* text, COLORREF defaultColor);

// Scaling by the screen's dots per inch (cached after the first reading).
int ScaleX(int value);
int ScaleY(int value);
int ScaleByDpi(int value, int dotsPerInch);
void MoveWindowScaled(HWND window, int x, int y, int width, int height, BOOL repaint);

// Sounds: a WAV resource of type "sound" played from memory.
void PlaySoundResource(UINT resourceId);
void PlaySoundResourceFlags(UINT resourceId, DWORD flags);
