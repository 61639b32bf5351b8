// The test hall as a process, seen from the client's side: the test's own window plays the
// client's main window and speaks the hall link with it.
#include "tools/hall/HallProcess.h"

#include "framework/GameApp.h"
#include "framework/GameUtil.h"
#include "framework/HallCipher.h"
#include "rules/protocol/HallLink.h"
#include "tests/TestKey.h"
#include "tests/mfc/TestPump.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// An upper limit, not a pause: a wait ends as soon as its condition holds. It has to stay well
// above the delays the tests ask of the hall, the longest being 2000 ms.
constexpr DWORD kWaitMs = 15000;

// One WM_COPYDATA message, with its bytes copied, because the sender's memory is valid only while
// the message is being handled.
struct Received {
    uint32_t type;
    std::vector<uint8_t> bytes;
    HWND sender;
    bool duringOwnSend;  // arrived while this side was still sending to the hall
    DWORD tick;
};

// The client's main window: records every WM_COPYDATA that reaches it.
class CClientWindow {
public:
    // Several of these windows may exist in one process. Registering the class again then fails,
    // which does no harm, because the class from the first time is still there for
    // CreateWindowExA.
    CClientWindow()
    {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = Proc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "ZelkHallTestClient";
        RegisterClassA(&windowClass);
        m_wnd = CreateWindowExA(0, windowClass.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                windowClass.hInstance, nullptr);
        // Set only after creation, so messages sent during CreateWindowExA find no object and go
        // to the default handling. The window keeps this raw address, so the object must stay
        // where it was built.
        SetWindowLongPtrA(m_wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    // Has to run on the thread that created the window. The members still exist at this point, so
    // Proc may handle the messages of the destruction.
    ~CClientWindow() { DestroyWindow(m_wnd); }

    HWND Get() const { return m_wnd; }
    // Sends to the hall the way the client does: SendMessageTimeout, normal, 5000 ms.
    LRESULT SendToHall(HWND hall, UINT message, WPARAM wParam, LPARAM lParam)
    {
        DWORD_PTR answer = 0;
        // With SMTO_NORMAL the waiting thread still takes messages sent to it, so Proc can run
        // before SendMessageTimeoutA returns. The flag marks records that arrive in that time.
        m_sending = true;
        SendMessageTimeoutA(hall, message, wParam, lParam, SMTO_NORMAL, 5000, &answer);
        m_sending = false;
        return static_cast<LRESULT>(answer);
    }
    // nth counts from 0 and goes down only on records of the wanted type: with types 1, 2, 1 and
    // nth 1, the third record is returned. The pointer leads into m_records, which may move when
    // another record arrives, so use it before pumping messages again.
    const Received* Find(uint32_t type, size_t nth = 0) const
    {
        for (const Received& record : m_records) {
            if (record.type == type && nth-- == 0) return &record;
        }
        return nullptr;
    }

private:
    static LRESULT CALLBACK Proc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* self = reinterpret_cast<CClientWindow*>(GetWindowLongPtrA(wnd, GWLP_USERDATA));
        // Until the constructor has stored the object's address, self is null and a message cannot
        // be recorded.
        if (self && message == WM_COPYDATA) {
            const auto* record = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
            const auto* bytes = static_cast<const uint8_t*>(record->lpData);
            self->m_records.push_back({static_cast<uint32_t>(record->dwData),
                                       std::vector<uint8_t>(bytes, bytes + record->cbData),
                                       reinterpret_cast<HWND>(wParam), self->m_sending, GetTickCount()});
            // Tells the sender that the record was taken.
            return TRUE;
        }
        return DefWindowProcA(wnd, message, wParam, lParam);
    }

    HWND m_wnd = nullptr;
    bool m_sending = false;
    std::vector<Received> m_records;
};

// Each test gets its own folder, settings file, client window and hall process. m_hall is declared
// after m_client and is therefore destroyed first, while the client's window still exists.
class HallLink : public ::testing::Test {
protected:
    void SetUp() override
    {
        char temp[MAX_PATH] = "";
        GetTempPathA(sizeof temp, temp);
        // The test name and process id keep the folders of different tests, and of test runs going
        // on at the same time, apart.
        m_dir = std::string(temp) + "zelk_hall_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                "_" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(m_dir.c_str(), nullptr);
        m_settings = m_dir + "\\Zelk.ini";
        // The same key goes into the file the hall reads and into m_key, so that both sides can
        // encipher and decipher each other's records.
        ASSERT_TRUE(WritePrivateProfileStringA(KEY_SETTINGS_SECTION, KEY_HALL, kTestHallKeyHex, m_settings.c_str()));
        ASSERT_TRUE(ParseHexKey(kTestHallKeyHex, m_key.bytes, GAME_KEY_SIZE));
    }

    // Starts the hall and waits until it has logged its window. An ASSERT that fails here leaves
    // only this function, not the test, which then goes on with m_hallWnd still null.
    void StartHall(const std::string& arguments)
    {
        // The path is quoted because the temporary folder may contain spaces.
        ASSERT_TRUE(m_hall.Start(m_dir, "--settings \"" + m_settings + "\" " + arguments));
        ASSERT_TRUE(PumpUntil([&] { return m_hall.GetWindow() != nullptr; }, kWaitMs)) << "the hall logged no window";
        m_hallWnd = m_hall.GetWindow();
        ASSERT_TRUE(IsWindow(m_hallWnd));
    }

    // The hall's records arrive through the message handling of this thread, so it has to pump
    // while waiting; a plain sleep would keep them out. Gives null if nothing came in time, so
    // callers check the pointer before use.
    const Received* WaitForRecord(uint32_t type, size_t nth = 0)
    {
        PumpUntil([&] { return m_client.Find(type, nth) != nullptr; }, kWaitMs);
        return m_client.Find(type, nth);
    }

    // Returns a value, and GoogleTest allows ASSERT only in functions returning void, hence
    // EXPECT. After a timeout the caller gets an empty event and carries on. The calls here search
    // from the start of the log, so a name that occurs twice would give the earlier event.
    LogEvent WaitForEvent(const std::string& name, size_t from = 0)
    {
        LogEvent event;
        EXPECT_TRUE(PumpUntil([&] { return m_hall.Find(name, event, from); }, kWaitMs)) << "no " << name << " event";
        return event;
    }

    // Whether the hall has taken the command line yet.
    bool HasCommandLine(const std::string& line) const
    {
        for (const LogEvent& event : m_hall.Events()) {
            // The logged line has to end with the wanted text. The length is compared first,
            // because the subtraction below is unsigned and would wrap for a shorter line.
            if (event.name == "command" && event.line.size() >= line.size() &&
                event.line.compare(event.line.size() - line.size(), line.size(), line) == 0) {
                return true;
            }
        }
        return false;
    }

    // For records that arrive as whole cipher blocks. The result can be longer than the record it
    // holds, so callers copy only the size of the structure they want.
    std::vector<uint8_t> Decipher(const Received& record)
    {
        std::vector<uint8_t> plain(HallWholeBlocks(static_cast<uint32_t>(record.bytes.size())));
        EXPECT_TRUE(DecryptHallData(m_key, static_cast<uint32_t>(record.bytes.size()), plain.data(), record.bytes.data()))
            << "type " << record.type << " of " << record.bytes.size() << " bytes is not whole blocks";
        return plain;
    }

    std::string m_dir;
    std::string m_settings;
    GameKey m_key;
    CClientWindow m_client;
    CHallProcess m_hall;
    HWND m_hallWnd = nullptr;
};

// Never run as an application; the tests use its readers for the launch text, the keys and the
// start data, so the hall's output is judged by the client's own code.
class CHallTestApp : public CGameApp {
public:
    CHallTestApp() : CGameApp("Zelk", 21398, 5, 1) {}
};

}  // namespace

// The announcement is answered with the start data, after the announcement has returned, and
// the client's own reader accepts them: the own user at the own chair, the other player seated.
TEST_F(HallLink, StartDataAnswerTheAnnouncement)
{
    StartHall("--game-id 7 --room-id 3 --user 5001 --table 4 --chair 1 --name 我 --silver 1234 --room-flags 0x40 "
              "--player 5002,0,他");
    // The announcement carries the client's window in wParam and the table number in lParam; the
    // log is checked for both.
    EXPECT_EQ(m_client.SendToHall(m_hallWnd, WM_HALL_GAME_WINDOW, reinterpret_cast<WPARAM>(m_client.Get()), 4), TRUE);
    const LogEvent announced = WaitForEvent("game-window");
    // Window handles have only 32 significant bits, even in a 64-bit process, so the narrowing
    // loses nothing.
    EXPECT_EQ(announced.Number("wnd"), static_cast<long>(reinterpret_cast<uintptr_t>(m_client.Get())));
    EXPECT_EQ(announced.Number("table"), 4);

    const Received* start = WaitForRecord(COPYDATA_START_DATA);
    ASSERT_NE(start, nullptr);
    EXPECT_FALSE(start->duringOwnSend) << "the hall answered from inside the announcement";
    EXPECT_EQ(start->sender, m_hallWnd);
    const std::vector<uint8_t> plain = Decipher(*start);

    CHallTestApp app;
    // Repeats what the hall was started with: game 7, room 3, user 5001, table 4, chair 1, and 0
    // at the end for a player and not a looker-on.
    ASSERT_TRUE(app.ParseLaunchText("\"7|127.0.0.1|3|0|0|5001|4|1|0\""));
    ASSERT_TRUE(app.ApplyStartData(plain.data(), static_cast<int>(plain.size())));
    EXPECT_STREQ(app.GetSeatName(1).GetString(), "我");
    EXPECT_EQ(app.GetSeatRecord(1)->silver, 1234);
    EXPECT_EQ(app.GetSeatUserId(0), 5002);
    EXPECT_STREQ(app.GetSeatName(0).GetString(), "他");
    EXPECT_EQ(app.GetTableInfo().tableNo, 4);
    // The own user and the one given with --player.
    EXPECT_EQ(app.GetTableInfo().playerCount, 2);
    EXPECT_EQ(app.GetRoomFlags(), 0x40u);
    EXPECT_STREQ(app.GetLevelName(1).GetString(), "入门");

    // Asked again, the hall sends them again.
    m_hall.Command("start-data");
    // Index 1 is the second record; the first one stays in the client's list and would satisfy a
    // wait for index 0 at once.
    ASSERT_NE(WaitForRecord(COPYDATA_START_DATA, 1), nullptr);
}

// User 5001 watches chair 0, where 5002 plays. The seat must show the player, and 5001 must appear
// among the lookers-on although both are tied to the same chair.
TEST_F(HallLink, WatcherIsALookerOnOfTheStartData)
{
    StartHall("--user 5001 --table 2 --chair 0 --looker-on --player 5002,0,他");
    m_client.SendToHall(m_hallWnd, WM_HALL_GAME_WINDOW, reinterpret_cast<WPARAM>(m_client.Get()), 2);
    const Received* start = WaitForRecord(COPYDATA_START_DATA);
    ASSERT_NE(start, nullptr);
    const std::vector<uint8_t> plain = Decipher(*start);
    CHallTestApp app;
    // The last field is 1 here, which launches the client as a looker-on.
    ASSERT_TRUE(app.ParseLaunchText("\"1|127.0.0.1|1|0|0|5001|2|0|1\""));
    ASSERT_TRUE(app.ApplyStartData(plain.data(), static_cast<int>(plain.size())));
    EXPECT_EQ(app.GetSeatUserId(0), 5002);
    EXPECT_TRUE(app.IsLookerUser(5001));
}

// The hall pads what it enciphers to whole blocks, or with --natural-lengths passes the record's
// own length (4 more than whole blocks for the start data); the client's reader takes either.
TEST_F(HallLink, StartDataPaddedOrOfTheirOwnLength)
{
    for (const bool natural : {false, true}) {
        SCOPED_TRACE(natural ? "own length" : "padded");
        // A client and a hall of its own for each round, so the first start data found belong to
        // this round and not to the one before.
        CClientWindow client;
        CHallProcess hall;
        ASSERT_TRUE(hall.Start(m_dir + (natural ? "\\natural" : "\\padded"),
                               "--settings \"" + m_settings + "\" --user 5001 --chair 1 --player 5002,0,他" +
                                   (natural ? " --natural-lengths" : "")));
        ASSERT_TRUE(PumpUntil([&] { return hall.GetWindow() != nullptr; }, kWaitMs));
        client.SendToHall(hall.GetWindow(), WM_HALL_GAME_WINDOW, reinterpret_cast<WPARAM>(client.Get()), 0);
        ASSERT_TRUE(PumpUntil([&] { return client.Find(COPYDATA_START_DATA) != nullptr; }, kWaitMs));
        const Received& start = *client.Find(COPYDATA_START_DATA);
        // The remainder shows which form arrived: 4 bytes past whole blocks, or none.
        EXPECT_EQ(start.bytes.size() % HALL_CIPHER_BLOCK, natural ? 4u : 0u) << start.bytes.size();

        CHallTestApp app;
        ASSERT_TRUE(app.ParseLaunchText("\"1|127.0.0.1|1|0|0|5001|0|1|0\""));
        // The application loads its keys from the file it names itself, so they have to be there
        // before LoadKeys is called.
        WritePrivateProfileStringA(KEY_SETTINGS_SECTION, KEY_MESSAGE, kTestMessageKeyHex, app.GetGameIniPath());
        WritePrivateProfileStringA(KEY_SETTINGS_SECTION, KEY_HALL, kTestHallKeyHex, app.GetGameIniPath());
        CString error;
        ASSERT_TRUE(app.LoadKeys(error)) << error.GetString();
        std::vector<uint8_t> plain;
        // Goes through the client's reader and not Decipher, which expects whole blocks and would
        // report the record of its own length.
        ASSERT_TRUE(app.DecipherHallRecord(COPYDATA_START_DATA, start.bytes.data(),
                                           static_cast<DWORD>(start.bytes.size()), plain));
        ASSERT_TRUE(app.ApplyStartData(plain.data(), static_cast<int>(plain.size())));
        EXPECT_EQ(app.GetSeatUserId(1), 5001);
        EXPECT_STREQ(app.GetSeatName(0).GetString(), "他");
        EXPECT_STREQ(app.GetLevelName(1).GetString(), "入门");
        hall.Command("quit");
        // The hall has ended before the next round starts another.
        EXPECT_TRUE(hall.WaitForExit(kWaitMs));
    }
}

// Start data held back: none before the delay, then they come; none at all with --no-start-data.
TEST_F(HallLink, StartDataLateOrNever)
{
    StartHall("--start-delay 1500");
    // Taken before the announcement is sent, so the time spent sending can only lengthen the
    // measured wait, not shorten it.
    const DWORD announced = GetTickCount();
    m_client.SendToHall(m_hallWnd, WM_HALL_GAME_WINDOW, reinterpret_cast<WPARAM>(m_client.Get()), 0);
    const Received* start = WaitForRecord(COPYDATA_START_DATA);
    ASSERT_NE(start, nullptr);
    // 100 ms less than the delay asked for, because GetTickCount moves in steps of several
    // milliseconds. The unsigned difference stays right when the counter wraps.
    EXPECT_GE(start->tick - announced, 1400u);

    CHallProcess silent;
    ASSERT_TRUE(silent.Start(m_dir + "\\silent", "--settings \"" + m_settings + "\" --no-start-data"));
    ASSERT_TRUE(PumpUntil([&] { return silent.GetWindow() != nullptr; }, kWaitMs));
    m_client.SendToHall(silent.GetWindow(), WM_HALL_GAME_WINDOW, reinterpret_cast<WPARAM>(m_client.Get()), 0);
    LogEvent event;
    // Shows that the announcement reached the silent hall; without this, the missing start data
    // would prove nothing.
    ASSERT_TRUE(PumpUntil([&] { return silent.Find("game-window", event); }, kWaitMs));
    // The one start data record is the delayed one of the first hall; the silent hall sent none.
    silent.Command("quit");
    ASSERT_TRUE(silent.WaitForExit(kWaitMs));
    // The condition never holds, so this simply pumps for 200 ms and lets in any record still on
    // its way.
    PumpUntil([] { return false; }, 200);
    EXPECT_EQ(m_client.Find(COPYDATA_START_DATA, 1), nullptr);
    EXPECT_FALSE(silent.Find("sent", event));
}

// Every report field reaches the log; a record shorter than a report is logged as such.
TEST_F(HallLink, ReportsAndRoomSwitchAreRecorded)
{
    StartHall("");
    HallReport report = {};
    report.senderWnd = 77;
    report.userId = 5001;
    report.tableNo = 4;
    report.chairNo = 1;
    report.requiredMajor = 6;
    report.isLookerOn = 1;
    report.droppedWhilePlaying = 1;
    report.gameId = 7;
    report.requiredMinor = 2;
    report.roomId = 3;
    // The first member is the record type, the second its length in bytes. Reports are sent as
    // they are, while the room switch further down is enciphered.
    COPYDATASTRUCT record = {COPYDATA_REPORT_DROPPED, sizeof report, &report};
    m_client.SendToHall(m_hallWnd, WM_COPYDATA, 77, reinterpret_cast<LPARAM>(&record));
    const LogEvent logged = WaitForEvent("report");
    const std::pair<const char*, long> expected[] = {
        {"type", 5}, {"sender", 77}, {"user", 5001}, {"table", 4}, {"chair", 1}, {"major", 6},
        {"minor", 2}, {"looker", 1}, {"dropped", 1}, {"game", 7}, {"room", 3}, {"bytes", 188},
    };
    // A loop over names, so that one wrong field does not hide the others; the message prints the
    // key and the whole log line.
    for (const auto& [key, value] : expected) EXPECT_EQ(logged.Number(key), value) << key << " in " << logged.line;

    // A single missing byte is enough for the hall to log the record as short.
    record = {COPYDATA_REPORT, sizeof report - 1, &report};
    m_client.SendToHall(m_hallWnd, WM_COPYDATA, 77, reinterpret_cast<LPARAM>(&record));
    EXPECT_EQ(WaitForEvent("copydata-short").Number("type"), 2);

    RoomSwitchRequest request = {};
    request.roomListMode = 1;
    request.userId = 5001;
    request.gameId = 7;
    request.roomId = 3;
    request.tableNo = 4;
    request.chairNo = 1;
    // A negative value, to show that the sign survives both the cipher and the log.
    request.targetRoomId = -1;
    // The cipher writes whole blocks, which can be more than the structure holds, so the array is
    // sized by HallCipherOutputSize and not by sizeof.
    uint8_t enciphered[HallCipherOutputSize(sizeof request)];
    ASSERT_TRUE(EncryptHallData(m_key, sizeof request, &request, enciphered));
    record = {COPYDATA_ROOM_SWITCH, sizeof request, enciphered};
    m_client.SendToHall(m_hallWnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record));
    const LogEvent moved = WaitForEvent("room-switch");
    EXPECT_EQ(moved.Number("mode"), 1);
    EXPECT_EQ(moved.Number("room"), 3);
    EXPECT_EQ(moved.Number("chair"), 1);
    EXPECT_EQ(moved.Number("target"), -1);
}

// A sign request is answered to the window it names, with the request's address and the sign;
// a delayed answer comes late.
TEST_F(HallLink, SignRequestsAnsweredInTimeOrLate)
{
    StartHall("--user 5001 --sign abc123");
    // Posted, so the call returns at once and the answer comes as a record of its own. The last
    // value is only a number here: the hall sends it back unchanged, which lets the asker match
    // answer and request.
    PostMessageA(m_hallWnd, WM_HALL_SIGN_REQUEST, reinterpret_cast<WPARAM>(m_client.Get()), 0x5a5a10);
    const Received* reply = WaitForRecord(COPYDATA_SIGN_REPLY);
    ASSERT_NE(reply, nullptr);
    ASSERT_EQ(reply->bytes.size(), sizeof(SignReply));
    SignReply answer;
    const std::vector<uint8_t> plain = Decipher(*reply);
    // Copied into a real SignReply, since a byte vector promises no alignment for the structure.
    std::memcpy(&answer, plain.data(), sizeof answer);
    EXPECT_EQ(answer.userId, 5001);
    EXPECT_STREQ(answer.answer, "abc123");
    EXPECT_EQ(answer.request, 0x5a5a10u);

    m_hall.Command("sign-delay 2000");
    m_hall.Command("sign late");
    // Commands and window messages reach the hall by different ways, with no order between them.
    // Without this wait the request could overtake the commands and be answered at once with the
    // old sign.
    ASSERT_TRUE(PumpUntil([&] { return HasCommandLine("sign late"); }, kWaitMs));
    const DWORD asked = GetTickCount();
    PostMessageA(m_hallWnd, WM_HALL_SIGN_REQUEST, reinterpret_cast<WPARAM>(m_client.Get()), 0x5a5a20);
    const Received* late = WaitForRecord(COPYDATA_SIGN_REPLY, 1);
    ASSERT_NE(late, nullptr);
    // Again 100 ms below the delay set, for the coarse steps of the tick counter.
    EXPECT_GE(late->tick - asked, 1900u);
    // The temporary vector lives until the end of the whole statement, so its data are still there
    // during the copy.
    std::memcpy(&answer, Decipher(*late).data(), sizeof answer);
    EXPECT_STREQ(answer.answer, "late");
    EXPECT_EQ(answer.request, 0x5a5a20u);
}

// The commands make the hall send each hall-to-client record, enciphered as whole blocks.
TEST_F(HallLink, CommandsSendEveryRecordType)
{
    StartHall("--user 5001 --table 4 --chair 1 --player 5002,0,他");
    // The hall learns the client's window from the announcement, so this comes before the commands
    // that make it send.
    m_client.SendToHall(m_hallWnd, WM_HALL_GAME_WINDOW, reinterpret_cast<WPARAM>(m_client.Get()), 4);
    ASSERT_NE(WaitForRecord(COPYDATA_START_DATA), nullptr);

    // The arguments are user, table and chair, as the fields of the notice show.
    m_hall.Command("leave 5002 4 0");
    const Received* left = WaitForRecord(COPYDATA_PLAYER_LEFT);
    ASSERT_NE(left, nullptr);
    HallLeaveNotice notice;
    std::memcpy(&notice, Decipher(*left).data(), sizeof notice);
    EXPECT_EQ(notice.hallWnd, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(m_hallWnd)));
    EXPECT_EQ(notice.userId, 5002);
    EXPECT_EQ(notice.tableNo, 4);
    EXPECT_EQ(notice.chairNo, 0);

    m_hall.Command("looker 5003 看客");
    const Received* looker = WaitForRecord(COPYDATA_LOOKER_ENTERED);
    ASSERT_NE(looker, nullptr);
    ASSERT_EQ(looker->bytes.size(), sizeof(UserRecord));
    UserRecord user;
    std::memcpy(&user, Decipher(*looker).data(), sizeof user);
    EXPECT_EQ(user.userId, 5003);
    EXPECT_STREQ(user.name, "看客");
    EXPECT_EQ(user.isLookerOn, 1);

    // The details the client asks for by message.
    PostMessageA(m_hallWnd, WM_HALL_USER_DETAILS, reinterpret_cast<WPARAM>(m_client.Get()), 5002);
    const Received* details = WaitForRecord(COPYDATA_USER_DETAILS);
    ASSERT_NE(details, nullptr);
    // user still holds the looker-on from above; the copy replaces the whole structure.
    std::memcpy(&user, Decipher(*details).data(), sizeof user);
    EXPECT_EQ(user.userId, 5002);
    EXPECT_STREQ(user.name, "他");
    EXPECT_EQ(user.chairNo, 0);

    m_hall.Command("hook");
    ASSERT_NE(WaitForRecord(COPYDATA_FRAME_HOOK), nullptr);

    // Any type with any payload, enciphered or as given (a cut record for the client's checks).
    m_hall.Command("send 99 0102030405");
    const Received* any = WaitForRecord(99);
    ASSERT_NE(any, nullptr);
    // Five bytes of payload arrive padded to one block of 16; after deciphering, the fifth is
    // still 5.
    ASSERT_EQ(any->bytes.size(), 16u);
    EXPECT_EQ(Decipher(*any)[4], 5);
    m_hall.Command("send-plain 1 0a0b0c");
    // Type 1 is the start data type, and the record from the announcement is index 0, so the cut
    // one is index 1. Its three bytes arrive exactly as given.
    const Received* cut = WaitForRecord(COPYDATA_START_DATA, 1);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->bytes, (std::vector<uint8_t>{0x0a, 0x0b, 0x0c}));
    // "g" is no hex digit, so the command is logged as bad; the wait itself fails the test if that
    // event does not come.
    m_hall.Command("send 1 0g");
    WaitForEvent("command-bad");

    // The messages that need no answer are recorded.
    PostMessageA(m_hallWnd, WM_HALL_RELAY, reinterpret_cast<WPARAM>(m_client.Get()), 31);
    EXPECT_EQ(WaitForEvent("relay").Number("word"), 31);
    PostMessageA(m_hallWnd, WM_HALL_CHANGE_CLOTHING, 5001, 0);
    EXPECT_EQ(WaitForEvent("clothing").Number("user"), 5001);
    PostMessageA(m_hallWnd, WM_HALL_BECOME_MEMBER, 5001, 0);
    EXPECT_EQ(WaitForEvent("member").Number("user"), 5001);
    // Searches by class alone, so it holds only while no other window of this class exists on the
    // desktop.
    EXPECT_EQ(FindWindowA(HALL_FRAME_CLASS, nullptr), m_hallWnd);
}

// Vanishing destroys the window the launch string names; without a client the hall then ends.
TEST_F(HallLink, VanishDestroysTheWindow)
{
    StartHall("");
    ASSERT_TRUE(m_hall.Command("vanish"));
    ASSERT_TRUE(PumpUntil([&] { return !IsWindow(m_hallWnd); }, kWaitMs));
    // 99 is not the expected value, so the 0 below must come from the process and not from this
    // line.
    DWORD code = 99;
    ASSERT_TRUE(m_hall.WaitForExit(kWaitMs, &code));
    EXPECT_EQ(code, 0u);
}

// The hall's files: hbrn.ini names a hall program in the hall's folder, so that the client finds
// the hall's folder; RariVero.ini names the proxy; the card-image library sits in that folder.
TEST_F(HallLink, HallFilesInItsFolder)
{
    StartHall("--proxy 127.0.0.1:1081");
    EXPECT_EQ(std::string(GetHallDir().GetString()), m_dir + "\\");
    const std::string settings = m_dir + "\\RariVero.ini";
    // The default 0 differs from the expected 1, so a missing file or entry fails the check.
    EXPECT_EQ(GetPrivateProfileIntA("PROXY", "Need", 0, settings.c_str()), 1u);
    EXPECT_EQ(GetPrivateProfileIntA("PROXY", "Port", 0, settings.c_str()), 1081u);
    char host[64] = "";
    GetPrivateProfileStringA("PROXY", "Host", "", host, sizeof host, settings.c_str());
    EXPECT_STREQ(host, "127.0.0.1");
    // As a data file the library is mapped without running any of its code, which is enough for
    // looking up resources.
    HMODULE cards = LoadLibraryExA((m_dir + "\\kwcardres.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(cards, nullptr);
    EXPECT_NE(FindResourceA(cards, MAKEINTRESOURCEA(28597), RT_BITMAP), nullptr);  // the large mask
    FreeLibrary(cards);
    // Portraits with the client's mask colour around the picture, emoticons with their tooltips.
    HBITMAP portrait = static_cast<HBITMAP>(LoadImageA(nullptr, (m_dir + "\\Share\\Image\\portrait\\1_0.bmp").c_str(),
                                                       IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    ASSERT_NE(portrait, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, portrait);
    // A COLORREF keeps blue in the high byte, so 0x808000 is blue 128, green 128 and red 0. The
    // corner must have this colour and a point inside the picture must not.
    EXPECT_EQ(GetPixel(dc, 0, 0), static_cast<COLORREF>(0x808000));
    EXPECT_NE(GetPixel(dc, 16, 12), static_cast<COLORREF>(0x808000));
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(portrait);
    const std::string faces = m_dir + "\\Share\\Image\\face\\";
    EXPECT_NE(GetFileAttributesA((faces + "8.bmp").c_str()), INVALID_FILE_ATTRIBUTES);
    char remark[32] = "";
    GetPrivateProfileStringA("Remark", "8", "", remark, sizeof remark, (faces + "face.ini").c_str());
    EXPECT_STREQ(remark, "表情8");
}

// Without the hall key the hall refuses to start and says which setting is missing.
TEST_F(HallLink, MissingHallKeyStopsTheHall)
{
    // A null value removes the entry that SetUp wrote, while the settings file itself stays.
    ASSERT_TRUE(WritePrivateProfileStringA(KEY_SETTINGS_SECTION, KEY_HALL, nullptr, m_settings.c_str()));
    // Started directly, because StartHall would wait for a window that this hall never opens.
    ASSERT_TRUE(m_hall.Start(m_dir, "--settings \"" + m_settings + "\""));
    // Starts as 0, the code of a normal end, so the 2 must come from the process.
    DWORD code = 0;
    ASSERT_TRUE(m_hall.WaitForExit(kWaitMs, &code));
    EXPECT_EQ(code, 2u);
    LogEvent failed;
    // The process has already ended, so its log is searched once without waiting.
    ASSERT_TRUE(m_hall.Find("hall-failed", failed));
    EXPECT_NE(failed.line.find("HallKey"), std::string::npos) << failed.line;
}
