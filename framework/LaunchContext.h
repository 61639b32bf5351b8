#pragma once
// The launch string: fifteen '|'-separated fields that the hall (or the client restarting
// itself) passes as the whole command line, enclosed in double quotes.
#include <windows.h>

#include <cstdint>

#include "platform/mfc/afx.h"

struct RoomInfo;

constexpr int LAUNCH_MIN_FIELDS = 9;   // fewer pieces: not started by the hall
constexpr int LAUNCH_MAX_PIECES = 30;

// Fields 0 to 11; fields 12 to 14 live in RoomInfo, which the hall's start data overwrite.
struct LaunchContext {
    int32_t gameId = 0;
    char serverHost[32] = {};
    int32_t roomId = 0;
    HWND hallWnd = nullptr;
    int32_t hallParam = 0;
    int32_t userId = 0;
    int32_t tableNo = -1;
    int32_t chairNo = -1;
    int32_t isLookerOn = 0;
    int32_t isRelaunched = 0;
    char gameTitle[128] = {};
    int32_t serverPort = 0;
};

// Fills launch and the room words from a command line. Fields that are absent keep their
// values; a port of 0 becomes defaultPort. False when the line holds fewer than nine pieces.
bool ParseLaunchFields(const char* commandLine, int defaultPort, LaunchContext& launch, RoomInfo& room);

// The launch string of a restart from the current values: watching becomes playing
// (looker-on 0) and the relaunched flag is 1.
CString FormatRelaunchString(const LaunchContext& launch, const RoomInfo& room);
