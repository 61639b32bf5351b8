#pragma once
// What bass.dll exports: the functions the client looks up by name when it loads the library at
// run time. All are __stdcall with undecorated names.
#include <windows.h>

#include <cstdint>

typedef DWORD HSAMPLE;
typedef DWORD HCHANNEL;
typedef uint64_t QWORD;

// Sample flag: when every playback of a sample is busy, the one that has played longest is taken.
constexpr DWORD BASS_SAMPLE_OVER_POS = 0x20000;
// Device numbers of BASS_Init.
constexpr int BASS_DEVICE_NO_SOUND = 0;
constexpr int BASS_DEVICE_DEFAULT = -1;

typedef BOOL(WINAPI* BassInitFn)(int device, DWORD freq, DWORD flags, HWND window, const void* clsid);
typedef BOOL(WINAPI* BassStartFn)();
typedef HSAMPLE(WINAPI* BassSampleLoadFn)(BOOL memory, const void* file, QWORD offset, DWORD length, DWORD max,
                                          DWORD flags);
typedef HCHANNEL(WINAPI* BassSampleGetChannelFn)(HSAMPLE sample, BOOL onlyNew);
typedef BOOL(WINAPI* BassChannelPlayFn)(DWORD channel, BOOL restart);
typedef BOOL(WINAPI* BassStopFn)();
typedef BOOL(WINAPI* BassFreeFn)();
