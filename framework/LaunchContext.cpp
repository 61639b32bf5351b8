#include "framework/LaunchContext.h"

#include "framework/RecordFields.h"
#include "net/PvkTextField.h"
#include "net/PvkUtil.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Leading digits count; a text that is not a number reads as 0.
int32_t ReadNumber(const char* text)
{
    return static_cast<int32_t>(std::strtol(text, nullptr, 10));
}

}  // namespace

bool ParseLaunchFields(const char* commandLine, int defaultPort, LaunchContext& launch, RoomInfo& room)
{
    // The split gets a writable copy, terminator included, so the caller's text stays unchanged.
    std::vector<char> text(commandLine, commandLine + std::strlen(commandLine) + 1);
    char* line = text.data();
    const size_t length = text.size() - 1;
    // Drops the enclosing quotes: a quoted 1|2 has length 5, so index 4 is cleared and the line
    // starts at index 1.
    if (length > 0 && line[0] == '"') {
        line[length - 1] = '\0';
        ++line;
    }

    char* pieces[LAUNCH_MAX_PIECES];
    const int count = PvkSplitString(line, pieces, LAUNCH_MAX_PIECES, nullptr);
    // Tested before the first assignment, so a refused line leaves launch and room untouched.
    if (count < LAUNCH_MIN_FIELDS) return false;

    launch.gameId = ReadNumber(pieces[0]);
    CopyTextToField(launch.serverHost, pieces[1]);
    launch.roomId = ReadNumber(pieces[2]);
    launch.hallWnd = reinterpret_cast<HWND>(static_cast<intptr_t>(ReadNumber(pieces[3])));
    launch.hallParam = ReadNumber(pieces[4]);
    launch.userId = ReadNumber(pieces[5]);
    launch.tableNo = ReadNumber(pieces[6]);
    launch.chairNo = ReadNumber(pieces[7]);
    launch.isLookerOn = ReadNumber(pieces[8]);
    // Eleven pieces fill everything up to gameTitle and leave the port and the room words as they
    // were.
    if (count > 9) launch.isRelaunched = ReadNumber(pieces[9]);
    if (count > 10) CopyTextToField(launch.gameTitle, pieces[10]);
    if (count > 11) launch.serverPort = ReadNumber(pieces[11]);
    if (count > 12) room.roomOptions = static_cast<uint32_t>(ReadNumber(pieces[12]));
    if (count > 13) room.roomFlags = static_cast<uint32_t>(ReadNumber(pieces[13]));
    if (count > 14) room.roomExtraValue = ReadNumber(pieces[14]);
    if (launch.serverPort == 0) launch.serverPort = defaultPort;
    return true;
}

CString FormatRelaunchString(const LaunchContext& launch, const RoomInfo& room)
{
    CString text;
    // The unsigned room words travel as signed decimals: 0xFFFFFFFF is written as -1 and reads
    // back as 0xFFFFFFFF.
    text.Format("\"%d|%s|%d|%d|%d|%d|%d|%d|%d|%d|%s|%d|%d|%d|%d\"", static_cast<int>(launch.gameId),
                launch.serverHost, static_cast<int>(launch.roomId),
                static_cast<int>(reinterpret_cast<intptr_t>(launch.hallWnd)), static_cast<int>(launch.hallParam),
                static_cast<int>(launch.userId), static_cast<int>(launch.tableNo),
                static_cast<int>(launch.chairNo), 0, 1, launch.gameTitle, static_cast<int>(launch.serverPort),
                static_cast<int>(room.roomOptions), static_cast<int>(room.roomFlags),
                static_cast<int>(room.roomExtraValue));
    return text;
}
