// Two clients at one table, each started by its own test hall, as processes under Wine: the
// player list of each shows the other arriving and leaving.
#include "tests/startup/ClientRun.h"

namespace {

constexpr int kOtherUser = 5002;

std::string Player(int user)
{
    return "玩家" + std::to_string(user);
}

auto RowsAre(const std::string& names)
{
    return [names](const LogEvent& event) { return event.fields.count("names") && event.fields.at("names") == names; };
}

}  // namespace

TEST_F(ClientRun, PlayersEnteringAndLeavingShowInBothPlayerLists)
{
    StartServer("--bots 0");
    StartHall();
    WaitClient("entered");
    WaitClientIn(m_clientDir, "rows", RowsAre(Player(kOwnUser)));

    // The second player sits down at chair 1: both lists show both, in chair order.
    const std::string otherDir = m_dir + "\\client2";
    std::string otherExe;
    PrepareClient(otherDir, otherExe);
    CHallProcess otherHall;
    StartHallFor(otherHall, m_dir + "\\hall2", otherExe, kOtherUser, m_server.GetPort(), "--chair 1");
    const std::string both = Player(kOwnUser) + "," + Player(kOtherUser);
    WaitClientIn(otherDir, "entered", [](const LogEvent& event) { return event.Number("chair") == 1; });
    WaitClientIn(otherDir, "rows", RowsAre(both));
    WaitClientIn(m_clientDir, "rows", RowsAre(both));

    // The second player leaves: the first list shows the first player alone again.
    LogEvent frame;
    ASSERT_TRUE(PumpUntil([&] { return FindLogEvent(ReadEventLog(otherDir + "\\client.log"), "frame", frame); },
                          kRunWaitMs));
    PostMessageA(reinterpret_cast<HWND>(static_cast<uintptr_t>(frame.Number("wnd"))), WM_SYSCOMMAND, SC_CLOSE, 0);
    LogEvent exit;
    EXPECT_TRUE(PumpUntil([&] { return otherHall.Find("client-exit", exit); }, kRunWaitMs));
    // The first list deletes the row of the one who left, then shows the first player alone.
    const auto alone = [&] {
        const std::vector<LogEvent> events = ReadEventLog(m_clientDir + "\\client.log");
        for (size_t i = 0; i < events.size(); ++i) {
            if (events[i].name == "list-delete" && events[i].Number("user") == kOtherUser) {
                for (size_t j = i + 1; j < events.size(); ++j) {
                    if (events[j].name == "rows" && RowsAre(Player(kOwnUser))(events[j])) return true;
                }
            }
        }
        return false;
    };
    EXPECT_TRUE(PumpUntil(alone, kRunWaitMs)) << "the first list kept the second player";
}
