// The client's side of the hall link: record checks, reports, the sign exchange with a hall
// on a thread of its own, signed addresses and the neighbouring rooms.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <mutex>

#include "FakeHall.h"
#include "framework/GameCommThread.h"
#include "net/PvkLog.h"
#include "platform/mfc/AfxWndClass.h"
#include "tests/support/MessageSink.h"
#include "tests/support/Pump.h"
#include "tests/support/WaitUntil.h"

namespace {

// Stands in for the shell while a test runs: records every call (from any thread) and refuses
// the first ones when asked.
struct ShellCalls {
    struct Call {
        std::string verb, file, parameters;
    };
    static inline std::mutex lock;
    static inline std::vector<Call> calls;
    static inline int refusals = 0;

    ShellCalls(int refuse = 0)
    {
        std::lock_guard<std::mutex> hold(lock);
        calls.clear();
        refusals = refuse;
        SetShellOpen(&Record);
    }
    ~ShellCalls() { SetShellOpen(nullptr); }
    static std::vector<Call> Taken()
    {
        std::lock_guard<std::mutex> hold(lock);
        return calls;
    }

private:
    static bool Record(const char* verb, const char* file, const char* parameters)
    {
        std::lock_guard<std::mutex> hold(lock);
        calls.push_back({verb ? verb : "", file, parameters ? parameters : ""});
        return refusals-- <= 0;
    }
};

TEST(HallLink, IncomingRecordsAreCheckedBeforeTheyAreRead)
{
    struct Case {
        ULONG_PTR type;
        uint32_t length;
        bool readable;
    };
    const Case cases[] = {
        {COPYDATA_START_DATA, 624, true},   {COPYDATA_START_DATA, 608, false},  // shorter than room + table
        {COPYDATA_START_DATA, 620, true},   {COPYDATA_START_DATA, 625, true},   // lengths of any block count
        {COPYDATA_LOOKER_ENTERED, 320, true}, {COPYDATA_LOOKER_ENTERED, 319, false},
        {COPYDATA_PLAYER_LEFT, 16, true},   {COPYDATA_PLAYER_LEFT, 0, false},   {COPYDATA_PLAYER_LEFT, 12, false},
        {COPYDATA_USER_DETAILS, 321, true}, {COPYDATA_USER_DETAILS, 304, false},
        {COPYDATA_FRAME_HOOK, 1, true},     {COPYDATA_FRAME_HOOK, 0, false},
        {COPYDATA_SIGN_REPLY, 272, true},   {COPYDATA_SIGN_REPLY, 271, false},
        // The client's own types and unknown ones are never handled as hall records.
        {COPYDATA_REPORT, 192, false},      {COPYDATA_REPORT_DROPPED, 192, false},
        {COPYDATA_ROOM_SWITCH, 160, false}, {99, 64, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsReadableHallRecord(c.type, c.length), c.readable) << "type " << c.type << " length " << c.length;
    }

    CHallApp app(nullptr);
    UserRecord user = MakeUser(77, 0, "looker");
    std::vector<uint8_t> enciphered(HallCipherOutputSize(sizeof user));
    ASSERT_TRUE(EncryptHallData(HallKey(), sizeof user, &user, enciphered.data()));
    std::vector<uint8_t> plain;
    ASSERT_TRUE(app.DecipherHallRecord(COPYDATA_LOOKER_ENTERED, enciphered.data(), sizeof user, plain));
    EXPECT_EQ(std::memcmp(plain.data(), &user, sizeof user), 0);
    EXPECT_FALSE(app.DecipherHallRecord(COPYDATA_LOOKER_ENTERED, enciphered.data(), sizeof user - 8, plain));
    EXPECT_FALSE(app.DecipherHallRecord(COPYDATA_ROOM_SWITCH, enciphered.data(), 160, plain));

    // A record passed with its own length, not whole blocks: the blocks that travelled whole
    // come back, in a buffer of the record's length.
    HallLeaveNotice notice = {0x1234, 600, 4, 2};
    std::vector<uint8_t> longer(sizeof notice + 4, 0x5A);
    std::memcpy(longer.data(), &notice, sizeof notice);
    std::vector<uint8_t> noticeCipher(HallCipherOutputSize(static_cast<uint32_t>(longer.size())));
    ASSERT_TRUE(EncryptHallData(HallKey(), static_cast<uint32_t>(longer.size()), longer.data(), noticeCipher.data()));
    ASSERT_TRUE(app.DecipherHallRecord(COPYDATA_PLAYER_LEFT, noticeCipher.data(), static_cast<DWORD>(longer.size()), plain));
    ASSERT_EQ(plain.size(), longer.size());
    EXPECT_EQ(std::memcmp(plain.data(), &notice, sizeof notice), 0);
}

TEST(HallLink, ReportsCarryTheSeatAndTheirTypeFollowsTheDrop)
{
    FakeHall hall;
    CHallApp app(hall.Window());
    const HWND sender = reinterpret_cast<HWND>(0x1234);
    app.ReportToHall(sender);
    app.SetDroppedWhilePlaying(TRUE);
    app.ReportToHall(nullptr);
    app.SetRelaunchOnExit(TRUE);
    app.ReportToHall(nullptr);  // a relaunch reports nothing

    ASSERT_EQ(hall.reports.size(), 2u);
    EXPECT_EQ(hall.reports[0].type, COPYDATA_REPORT);
    EXPECT_EQ(hall.reports[0].report.senderWnd, 0x1234u);
    EXPECT_EQ(hall.reports[0].report.userId, CTestGameApp::kUserId);
    EXPECT_EQ(hall.reports[0].report.tableNo, 4);
    EXPECT_EQ(hall.reports[0].report.chairNo, CTestGameApp::kChair);
    EXPECT_EQ(hall.reports[0].report.gameId, CTestGameApp::kGameId);
    EXPECT_EQ(hall.reports[0].report.roomId, 3);
    EXPECT_EQ(hall.reports[1].type, COPYDATA_REPORT_DROPPED);
    EXPECT_EQ(hall.reports[1].report.droppedWhilePlaying, 1);
    app.SetRelaunchOnExit(FALSE);
}

TEST(HallLink, SignIsAskedOnlyForAllowedHostsAndJoinedToTheQuery)
{
    FakeHall hall;
    CHallApp app(hall.Window());
    ASSERT_TRUE(app.StartCommThread());
    // The base allows no host: nothing is asked and the address stays as it is.
    EXPECT_EQ(std::string(app.MakeUrl("https://games.example/r", TRUE)), "https://games.example/r");
    EXPECT_EQ(hall.signRequests.load(), 0);

    app.allowSign = true;
    EXPECT_EQ(std::string(app.MakeUrl("https://games.example/r", TRUE)), "https://games.example/r?uid=5001&sign=abc");
    EXPECT_EQ(std::string(app.MakeUrl("http://games.example/r?a=1", TRUE)), "http://games.example/r?a=1&uid=5001&sign=abc");
    EXPECT_EQ(std::string(app.MakeUrl("https://other.example/r", TRUE)), "https://other.example/r");
    EXPECT_EQ(std::string(app.MakeUrl("file:///c:/games.example", TRUE)), "file:///c:/games.example");
    EXPECT_EQ(std::string(app.MakeUrl("https://games.example/r", FALSE)), "https://games.example/r");
    EXPECT_EQ(hall.signRequests.load(), 2);

    // A reply for another user still ends the wait, with an empty sign.
    hall.answerUser = 999;
    const ULONGLONG start = GetTickCount64();
    EXPECT_EQ(std::string(app.RequestHallSign()), "");
    EXPECT_LT(GetTickCount64() - start, 3000u);
    // A reply that names no pending request is ignored.
    SignReply stray = {};
    stray.userId = CTestGameApp::kUserId;
    stray.request = 0x42;
    std::vector<uint8_t> enciphered(HallCipherOutputSize(sizeof stray));
    EncryptHallData(HallKey(), sizeof stray, &stray, enciphered.data());
    COPYDATASTRUCT record = {COPYDATA_SIGN_REPLY, sizeof stray, enciphered.data()};
    EXPECT_FALSE(app.AcceptSignReply(&record));
    app.StopCommThread();
}

TEST(HallLink, OnlyWebAddressesAreOpened)
{
    struct Case {
        const char* address;
        bool web;
        const char* host;
    };
    const Case cases[] = {
        {"http://a.example/x", true, "a.example"},
        {"HTTPS://User@Games.Example:8080/x?y", true, "games.example"},
        {"file:///c:/windows/system32/calc.exe", false, ""},
        {"javascript:alert(1)", false, ""},
        {"ftp://a.example/", false, ""},
        {"http://a.example/\" & calc", false, ""},  // would end the quoted parameter
        {"http://", false, ""},
        {"", false, ""},
    };
    ShellCalls shell;
    for (const Case& c : cases) {
        EXPECT_EQ(IsWebAddress(c.address), c.web) << c.address;
        EXPECT_EQ(std::string(GetAddressHost(c.address)), c.host) << c.address;
        if (!c.web) {
            EXPECT_FALSE(OpenWebAddress(c.address)) << c.address;
        }
    }
    EXPECT_TRUE(ShellCalls::Taken().empty()) << "a refused address reached the shell";
    CString query("http://a/x");
    AppendUrlQuery(query, "");
    EXPECT_EQ(std::string(query), "http://a/x");
}

// The browser gets the address as one quoted parameter, blanks and query included; when it
// cannot be started the shell opens the address itself.
TEST(HallLink, AddressIsOneQuotedParameterOfTheBrowser)
{
    const char* address = "https://a.example/x?q=a b&c=1 & calc";
    {
        ShellCalls shell;
        EXPECT_TRUE(OpenWebAddress(address));
        const auto calls = ShellCalls::Taken();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].verb, "");
        EXPECT_EQ(calls[0].file, "iexplore");
        EXPECT_EQ(calls[0].parameters, std::string("\"") + address + "\"");
    }
    {
        ShellCalls shell(1);
        EXPECT_TRUE(OpenWebAddress(address));
        const auto calls = ShellCalls::Taken();
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[1].verb, "open");
        EXPECT_EQ(calls[1].file, address);
        EXPECT_EQ(calls[1].parameters, "");
    }
    ShellCalls shell(2);
    EXPECT_FALSE(OpenWebAddress(address));
}

// A signed address reaches the browser with its sign, and neither the sign nor the signed
// address is written to the log, on the worker-thread path and on the direct one.
TEST(HallLink, SignedAddressIsOpenedButNeverLogged)
{
    const char* stem = "HallLinkSignLog";
    char module[MAX_PATH];
    std::string dir(module, GetModuleFileNameA(nullptr, module, MAX_PATH));
    dir = dir.substr(0, dir.find_last_of('\\') + 1);
    SYSTEMTIME now;
    GetLocalTime(&now);
    const std::string logFile = PvkLogFileName(now, dir.c_str(), stem);
    DeleteFileA(logFile.c_str());

    FakeHall hall;
    hall.answer = "Zq7SignWord";
    CHallApp app(hall.Window());
    app.allowSign = true;
    PvkLogInit(stem, PVKLOG_DEFAULT_FLAGS);
    ASSERT_TRUE(app.StartCommThread());
    {
        ShellCalls shell;
        app.OpenUrl("https://games.example/r", TRUE);
        ASSERT_TRUE(WaitUntil([] { return !ShellCalls::Taken().empty(); }));
        app.OpenUrlNow("https://games.example/s?a=1", TRUE);
        app.OpenUrlNow("https://games.example/t\"x", TRUE);  // refused, and logged as refused
        const auto calls = ShellCalls::Taken();
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0].parameters, "\"https://games.example/r?uid=5001&sign=Zq7SignWord\"");
        EXPECT_EQ(calls[1].parameters, "\"https://games.example/s?a=1&uid=5001&sign=Zq7SignWord\"");
    }
    app.StopCommThread();
    PvkLogTerm();

    std::ifstream in(logFile, std::ios::binary);
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find("address refused"), std::string::npos) << "the log was not written:\n" << log;
    EXPECT_EQ(log.find("Zq7SignWord"), std::string::npos) << log;
    EXPECT_EQ(log.find("sign="), std::string::npos) << log;
    in.close();
    DeleteFileA(logFile.c_str());
}

namespace {
// An application whose game runs when the test says so, with the room list 2, 3 (its own), 4.
class CSwitchApp : public CHallApp {
public:
    explicit CSwitchApp(HWND hall) : CHallApp(hall)
    {
        SeatFromHall(*this);  // own silver 1234
        ClearRoomList(ROOM_LIST_BY_SILVER);
        RoomEntry rooms[3] = {};
        rooms[0].roomId = 2;
        rooms[0].silverLow = 5000;  // the own silver is below it
        rooms[0].silverHigh = 9000;
        rooms[1].roomId = 3;
        rooms[2].roomId = 4;
        rooms[2].silverLow = 100;
        rooms[2].silverHigh = 5000;
        for (const RoomEntry& room : rooms) AddRoomEntry(room);
    }
    bool playing = false;
    BOOL IsGamePlaying() override { return playing; }
};

RoomSwitchRequest DecipherSwitch(const FakeHall::Report& record)
{
    std::vector<uint8_t> plain(HallWholeBlocks(static_cast<uint32_t>(record.bytes.size())));
    RoomSwitchRequest request = {};
    EXPECT_TRUE(DecryptHallData(HallKey(), static_cast<uint32_t>(record.bytes.size()), plain.data(), record.bytes.data()));
    std::memcpy(&request, plain.data(), std::min(plain.size(), sizeof request));
    return request;
}
}  // namespace

// A room switch goes to the hall enciphered, as ten blocks, and the client closes once the hall
// took it; nothing goes while a game runs or when the own room is not in the list.
TEST(HallLink, RoomSwitchGoesToTheHallAndClosesTheMainWindow)
{
    FakeHall hall;
    CSwitchApp app(hall.Window());
    CMessageSink main(WM_CLOSE);
    ASSERT_TRUE(main.CreateEx(0, AfxRegisterWndClass(0), "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    app.m_pMainWnd = &main;

    app.playing = true;
    EXPECT_FALSE(app.RequestRoomSwitch(4));
    EXPECT_FALSE(app.SwitchToNextRoom());
    app.playing = false;
    PumpPending();
    EXPECT_TRUE(hall.reports.empty());
    EXPECT_TRUE(main.received.empty());

    EXPECT_TRUE(app.SwitchToNextRoom());
    ASSERT_EQ(hall.reports.size(), 1u);
    EXPECT_EQ(hall.reports[0].type, COPYDATA_ROOM_SWITCH);
    EXPECT_EQ(hall.reports[0].bytes.size(), 160u);
    const RoomSwitchRequest request = DecipherSwitch(hall.reports[0]);
    EXPECT_EQ(request.roomListMode, ROOM_LIST_BY_SILVER);
    EXPECT_EQ(request.userId, CTestGameApp::kUserId);
    EXPECT_EQ(request.gameId, CTestGameApp::kGameId);
    EXPECT_EQ(request.roomId, 3);
    EXPECT_EQ(request.tableNo, 4);
    EXPECT_EQ(request.chairNo, CTestGameApp::kChair);
    EXPECT_EQ(request.targetRoomId, 4);
    ASSERT_TRUE(PumpUntil([&] { return !main.received.empty(); }, 3000));
    EXPECT_EQ(main.received.size(), 1u);

    // The previous room's bounds shut the own silver out: the hall is asked with no room.
    EXPECT_TRUE(app.SwitchToPrevRoom());
    ASSERT_EQ(hall.reports.size(), 2u);
    EXPECT_EQ(DecipherSwitch(hall.reports[1]).targetRoomId, -1);

    // Not listed, nothing is sent.
    app.ClearRoomList(ROOM_LIST_BY_SILVER);
    EXPECT_FALSE(app.RequestRoomSwitch(4));
    EXPECT_EQ(hall.reports.size(), 2u);
    PumpPending();
    main.received.clear();

    // Without a hall to take it the request is made, and the client stays.
    CSwitchApp alone(nullptr);
    alone.m_pMainWnd = &main;
    EXPECT_TRUE(alone.RequestRoomSwitch(4));
    PumpFor(50);
    EXPECT_TRUE(main.received.empty());
    alone.m_pMainWnd = nullptr;
    app.m_pMainWnd = nullptr;
    main.DestroyWindow();
}

TEST(HallLink, NeighbourRoomsRespectTheBoundsOfTheListMode)
{
    CHallApp app(nullptr);
    SeatFromHall(app);  // own silver 1234, score 0
    app.ClearRoomList(ROOM_LIST_BY_SILVER);
    RoomEntry rooms[3] = {};
    rooms[0].roomId = 2;
    rooms[0].silverLow = 1234;  // equal to the own silver: not above it
    rooms[0].silverHigh = 5000;
    rooms[1].roomId = 3;        // the own room
    rooms[2].roomId = 4;
    rooms[2].silverLow = 100;
    rooms[2].silverHigh = 1234;  // equal: allowed
    for (const RoomEntry& room : rooms) app.AddRoomEntry(room);
    EXPECT_EQ(app.FindNeighbourRoom(true), -1);
    EXPECT_EQ(app.FindNeighbourRoom(false), 4);

    app.ClearRoomList(ROOM_LIST_BY_SILVER);
    app.AddRoomEntry(rooms[1]);
    EXPECT_EQ(app.FindNeighbourRoom(true), -1);  // first of the list
    EXPECT_EQ(app.FindNeighbourRoom(false), -1);  // and last
}

}  // namespace
