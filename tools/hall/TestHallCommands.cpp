// The test hall's commands: what a test makes the hall send or do, one line of input each.
#include "tools/hall/TestHall.h"

#include "rules/protocol/HallLink.h"

#include <cstdlib>
#include <sstream>
#include <vector>

// Handles one command line: the first word picks the branch, and each branch reads its arguments
// from the same stream, so the order of the extractions is the command's syntax. A blank line does
// nothing and is not logged.
void CTestHall::RunCommand(const std::string& line)
{
    std::istringstream words(line);
    std::string command;
    words >> command;
    if (command.empty()) return;
    m_log.Write("command %s", line.c_str());
    if (command == "send" || command == "send-plain") {
        uint32_t type = 0;
        std::string hex;
        std::vector<uint8_t> payload;
        // The comma operator reads the hex word without testing the read, so a line that ends
        // after the type leaves hex empty and ParseHexBytes decides whether that is acceptable.
        if (!(words >> type) || (words >> hex, !ParseHexBytes(hex, payload))) {
            m_log.Write("command-bad %s", line.c_str());
            return;
        }
        SendRecord(type, payload.data(), static_cast<uint32_t>(payload.size()), command == "send");
    } else if (command == "start-data") {
        SendStartData();
    } else if (command == "leave") {
        HallLeaveNotice notice = {};
        notice.hallWnd = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(m_wnd));
        if (!(words >> notice.userId >> notice.tableNo >> notice.chairNo)) {
            m_log.Write("command-bad %s", line.c_str());
            return;
        }
        SendRecord(COPYDATA_PLAYER_LEFT, &notice, sizeof notice, true);
    } else if (command == "looker" || command == "details") {
        int32_t userId = 0;
        std::string name;
        if (!(words >> userId)) {
            m_log.Write("command-bad %s", line.c_str());
            return;
        }
        // A looker-on may name the chair it watches.
        int32_t chair = -1;
        // Without a name no player is added, and the id is sent on its own. The player goes into
        // the list before SendUser, which is given only the id. When the line ends after the name,
        // chair stays -1.
        if (words >> name) {
            words >> chair;
            m_options.players.push_back({userId, chair, name});
        }
        SendUser(command == "looker" ? COPYDATA_LOOKER_ENTERED : COPYDATA_USER_DETAILS, userId);
    } else if (command == "hook") {
        const uint8_t nothing[HALL_CIPHER_BLOCK] = {};
        SendRecord(COPYDATA_FRAME_HOOK, nothing, sizeof nothing, true);
    } else if (command == "sign") {
        // Takes the rest of the line, so the text may contain spaces; only the blanks before it
        // are skipped.
        std::getline(words >> std::ws, m_options.sign);
    } else if (command == "sign-delay") {
        words >> m_options.signDelayMs;
    } else if (command == "vanish") {
        Vanish();
    } else if (command == "quit") {
        m_quit = true;
    } else {
        m_log.Write("command-unknown %s", line.c_str());
    }
}
