// The player list as a real pane: its rows and columns per room type, the money and stats
// hooks, a looker-on leaving, the user menu and its commands, and the look-permission popup.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "FrameworkTestRes.h"
#include "TestGameApp.h"
#include "framework/FrameworkRes.h"
#include "framework/GameConnection.h"
#include "framework/GameFrameWnd.h"
#include "framework/GameMessages.h"
#include "framework/GameNotifyHandler.h"
#include "framework/GamePlayerView.h"
#include "framework/GameUtil.h"
#include "framework/LookAskPopup.h"
#include "net/PvkTextField.h"
#include "platform/mfc/afxwin.h"
#include "rules/protocol/GameNotifications.h"
#include "rules/protocol/GameRequests.h"
#include "rules/protocol/HallLink.h"
#include "rules/protocol/ZelkRecords.h"
#include "tests/support/MessageSink.h"
#include "tests/support/Pump.h"
#include "tests/support/TestBitmap.h"

namespace {

// A row seated with this id is the pane's own row. Where the test looks on, chair 1 goes to 5002
// instead, so that nobody seated is the own user.
constexpr int kMe = CTestGameApp::kUserId;

// A chat pane that keeps what the player list hands it.
class CTestChatPane : public CWnd, public CGameChatHooks {
public:
    std::vector<std::string> inputs;
    std::vector<CallPlayerBody> calls;
    std::vector<std::string> lookersLeft;  // the leaving looker-on's name as the chat saw it
    void OnCallPlayer(const uint8_t* data, int length) override
    {
        // The call starts out zeroed and is filled only when the length matches exactly. A body of
        // the wrong size is still counted in calls, but its fields all read 0 and fail the checks
        // on them.
        CallPlayerBody call = {};
        if (length == static_cast<int>(sizeof call)) std::memcpy(&call, data, sizeof call);
        calls.push_back(call);
    }
    // The name is copied at the moment of the call. The user record behind the pointer is a slot
    // that gets cleared afterwards, so keeping the pointer would lose the name the hook saw.
    void OnLookerLeft(UserRecord* user) override { lookersLeft.push_back(user->name); }

protected:
    // wParam carries a char pointer. The text is copied before returning, so the sender's buffer
    // need only last as long as the message.
    LRESULT OnSetInput(WPARAM wParam, LPARAM)
    {
        inputs.push_back(reinterpret_cast<const char*>(wParam));
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTestChatPane, CWnd)
    ON_MESSAGE(WM_CHAT_SET_INPUT, OnSetInput)
END_MESSAGE_MAP()

class CTestPlayerView : public CGamePlayerView {
public:
    CTestPlayerView() : CGamePlayerView(IDD_TEST_PANE) {}
    using CGamePlayerView::BuildUserMenu;
    using CGamePlayerView::PrepareUserMenu;
    // What the game's hook would do: a new caption for the look item (none when empty).
    std::wstring lookCaption;
    // Stays -1 until the hook runs, so a test can tell "not called" from row 0.
    int hookRow = -1;
    COwnerDrawMenu* hookMenu = nullptr;
    void CustomizeContextMenu(int row, COwnerDrawMenu* menu) override
    {
        hookRow = row;
        hookMenu = menu;
        if (!lookCaption.empty()) menu->SetItemCaption(ID_PLAYER_ALLOW_LOOK, lookCaption.c_str(), MF_BYCOMMAND);
    }
    struct Shown {
        int row;
        uint32_t user;
    };
    std::vector<Shown> menus;
    // One pair per WM_LOOK_PERMISSION received: the asker's user id, then 1 for agreed or 0 for
    // refused.
    std::vector<std::pair<WPARAM, LPARAM>> answers;
    // Records the request instead of opening a menu, so no test has to dismiss one. GetMenuUser is
    // read here, which means the pane must have set its menu user before it calls this.
    void ShowContextMenu(int row, CPoint) override { menus.push_back({row, GetMenuUser()}); }
    // Puts the id straight into the set that IsLookAllowed answers from, without going through the
    // popup.
    void Allow(uint32_t userId) { m_allowedLookers.insert(userId); }

protected:
    LRESULT OnLookPermission(WPARAM wParam, LPARAM lParam)
    {
        answers.emplace_back(wParam, lParam);
        return 0;
    }
    // The view is a member of the fixture, and Stop followed by Start creates a new window on the
    // same object, so the end of the window must not end the object.
    void PostNcDestroy() override {}  // the test owns the pane
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTestPlayerView, CGamePlayerView)
    ON_MESSAGE(WM_LOOK_PERMISSION, OnLookPermission)
END_MESSAGE_MAP()

class CPanesFrame : public CGameFrameWnd {
public:
    // Both pointers are null until Start fills them in, and the two getters pass that null on to
    // whoever asks.
    CTestChatPane* chat = nullptr;
    CGamePlayerView* players = nullptr;
    CGameChatHooks* GetChatView() override { return chat; }
    CGamePlayerHooks* GetPlayerView() override { return players; }
    void PostNcDestroy() override {}  // the test owns the frame
};

// Notes whom a call was meant for and reports success, with nothing sent.
class CCallConnection : public CGameConnection {
public:
    std::vector<int> called;
    BOOL CallPlayer(int userId) override
    {
        called.push_back(userId);
        return TRUE;
    }
};

// An application whose connection records calls and whose launch data can be parsed again once a
// real hall window exists.
class CPlayersApp : public CTestGameApp {
public:
    CPlayersApp(int chair, int lookerOn) : CTestGameApp(chair, lookerOn) {}
    CCallConnection connection;
    CGameConnection* GetConnection() override { return &connection; }
    void Relaunch(HWND hall, int chair, int lookerOn)
    {
        CString line;
        // The hall's window handle travels as a decimal integer in the launch text, and 32 bits
        // are enough for any window handle. For chair 1 as a player the part after the user id
        // reads 4|1|0; as a looker-on it reads 4|1|1.
        line.Format("\"%d|127.0.0.1|3|%d|0|%d|4|%d|%d|0|包王|0|0|0|0\"", kGameId,
                    static_cast<int>(reinterpret_cast<intptr_t>(hall)), kUserId, chair, lookerOn);
        ParseLaunchText(line);
    }
};


// Holds the whole setting of a test: application, hall window, frame, chat and player pane. SetUp
// starts an ordinary player's seat in a room without flags. A test that needs another room or role
// calls Stop and then Start, because the window objects are reused and must be detached from their
// old windows first.
class GamePlayerView : public ::testing::Test {
protected:
    void SetUp() override { Start(CTestGameApp::kChair, 0, 0, 0); }
    void TearDown() override { Stop(); }

    // The application for a seat (or a looker-on place) in a room; the pane made and entered.
    void Start(int chair, int lookerOn, uint32_t roomFlags, uint32_t roomOptions)
    {
        app = std::make_unique<CPlayersApp>(chair, lookerOn);
        // The hall window comes before Relaunch because its handle is written into the launch
        // text.
        ASSERT_TRUE(hall.CreateEx(0, nullptr, "hall", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
        app->Relaunch(hall.m_hWnd, chair, lookerOn);
        ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 500, 300, nullptr,
                                   nullptr));
        ASSERT_TRUE(chat.CreateEx(0, nullptr, "chat", WS_CHILD, CRect(0, 0, 10, 10), &frame, 2));
        // The frame's getters return live panes from here on. No test hands the chat to the player
        // view directly; it is reached through the frame, which is the application's main window.
        frame.chat = &chat;
        frame.players = &view;
        app->m_pMainWnd = &frame;
        RoomInfo room = {};
        room.roomFlags = roomFlags;
        room.roomOptions = roomOptions;
        // The room is set before the pane is created and entered, since the room options decide
        // its columns and the room flags decide which users get rows.
        SetRoom(room);
        ASSERT_TRUE(view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 480, 200), &frame,
                                AFX_IDW_PANE_FIRST, nullptr));
        // Sent by hand with the same 480 by 200 that Create was given, so the pane has handled a
        // size before it is entered.
        view.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(480, 200));
        // No seat is filled yet, so this first entry gives an empty list. Tests seat their users
        // and then send the message again, or insert the rows one by one.
        view.SendMessage(WM_GAME_ENTERED);
    }
    void Stop()
    {
        // Makes a second Stop harmless, as when TearDown follows a Stop.
        if (!app) return;
        // Cleared first, so that nothing running during the teardown finds a dying frame through
        // the application, and the frame's end is not taken for the end of the application's main
        // window.
        app->m_pMainWnd = nullptr;
        // Some tests destroy the pane themselves, hence the check. The children go before the
        // frame, and the application goes last because the list shows portraits that belong to it.
        if (view.m_hWnd) view.DestroyWindow();
        chat.DestroyWindow();
        frame.DestroyWindow();
        hall.DestroyWindow();
        app.reset();
    }
    // Start data with no seat taken: the seats are set by the tests.
    void SetRoom(const RoomInfo& room)
    {
        // Start data is laid out as the room, then the table, then the block of level names. The
        // table and the names are all zero here; resize fills the added bytes with zeros.
        std::vector<char> bytes;
        AppendBytes(bytes, room);
        TableInfo table = {};
        AppendBytes(bytes, table);
        bytes.resize(bytes.size() + LEVEL_NAME_BLOCK_SIZE);
        app->ApplyStartData(bytes.data(), static_cast<int>(bytes.size()));
    }
    UserRecord* Seat(int chair, int userId, const char* name, int score = 0, int silver = 0)
    {
        // Writes into the application's own seat record and tells the pane nothing. The row
        // appears only after WM_GAME_ENTERED, InsertUser or AddUser. The returned pointer stays on
        // that record, so a test can change a field later without the cells following by
        // themselves.
        UserRecord* seat = app->GetSeatRecord(chair);
        *seat = MakeUser(userId, chair, name);
        seat->score = score;
        seat->silver = silver;
        CopyTextToField(seat->levelTitle, "新手");
        return seat;
    }
    UserRecord* Looker(int index, int userId, const char* name, int watchedChair)
    {
        // A looker-on's record carries the chair being watched: 900 with watchedChair 2 shows the
        // name of the player on chair 2 under 旁观对象.
        UserRecord* looker = app->GetLookerOnRecord(index);
        *looker = MakeUser(userId, watchedChair, name, 0, 1);
        return looker;
    }
    // The rows' names, top to bottom.
    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (int row = 0; row < view.GetList().GetItemCount(); ++row) names.emplace_back(view.GetList().GetItemText(row, 0));
        return names;
    }
    std::string Cell(int userId, const char* column)
    {
        const int row = view.FindUserRow(userId);
        // A missing row gives a text of its own, so it cannot be mistaken for an empty cell and
        // shows up plainly in a failed comparison. The column is found by its caption, not its
        // position.
        return row < 0 ? "(no row)" : std::string(view.GetCellText(row, column));
    }
    std::vector<std::string> Columns()
    {
        std::vector<std::string> captions;
        char text[64];
        LVCOLUMNA column = {};
        column.mask = LVCF_TEXT;
        column.pszText = text;
        column.cchTextMax = sizeof text;
        // The control is asked for column after column until it answers FALSE for an index past
        // the last one. The one text buffer is reused on every turn, so each caption is copied out
        // before the next request.
        for (int i = 0; view.GetList().SendMessage(LVM_GETCOLUMNA, i, reinterpret_cast<LPARAM>(&column)); ++i) {
            captions.emplace_back(text);
        }
        return captions;
    }

    std::unique_ptr<CPlayersApp> app;
    CMessageSink hall{WM_HALL_USER_DETAILS};  // the details requests the hall receives
    CPanesFrame frame;
    CTestChatPane chat;
    CTestPlayerView view;
};

}  // namespace

TEST_F(GamePlayerView, ColumnsPerRoomTypeAndCellsFoundByName)
{
    struct Row {
        uint32_t options;
        std::vector<std::string> columns;
    };
    // 积分 is column 3 (counted from 0) in a silver room and column 2 in any other, while the same
    // caption must find "300" in both. A lookup by fixed index would fail one of the two rows.
    const Row rows[] = {
        {ROOM_OPTION_SILVER, {"用户名", "银子", "级别", "积分", "旁观对象"}},
        {0, {"用户名", "级别", "积分", "银子", "旁观对象"}},
    };
    for (const Row& row : rows) {
        Stop();
        Start(CTestGameApp::kChair, 0, 0, row.options);
        Seat(1, kMe, "me", 300, 4000);
        // The pane was entered with empty seats in Start; entering again is what gives the new
        // seat its row.
        view.SendMessage(WM_GAME_ENTERED);
        EXPECT_EQ(Columns(), row.columns);
        EXPECT_EQ(Cell(kMe, "积分"), "300");
        EXPECT_EQ(Cell(kMe, "银子"), "4000");
        EXPECT_EQ(Cell(kMe, "级别"), "新手");
    }
}

// The list shows the application's portraits without owning them: they outlive the pane.
TEST_F(GamePlayerView, PaneGoesAndTheApplicationsPortraitsStay)
{
    // The raw handle is taken while the pane is alive, so it can be compared with the list's and
    // then tried again once the pane is gone.
    const HIMAGELIST portraits = app->GetPortraitList(!app->IsSmallScreen())->GetSafeHandle();
    ASSERT_NE(portraits, nullptr);
    EXPECT_EQ(ListView_GetImageList(view.GetList().m_hWnd, LVSIL_SMALL), portraits);
    view.DestroyWindow();
    int cx = 0, cy = 0;
    // Asking for the icon size fails on a destroyed image list. A list view destroys its image
    // lists along with itself unless it has the LVS_SHAREIMAGELISTS style.
    EXPECT_TRUE(ImageList_GetIconSize(portraits, &cx, &cy));
}

// Entering fills the list with its drawing held back; it draws again afterwards, so a row
// added later shows.
TEST_F(GamePlayerView, EnteringFillsTheListAndLeavesItDrawing)
{
    Seat(0, 600, "zero");
    Seat(1, kMe, "me");
    // An invisible window collects no update region, so the frame has to be on screen for the last
    // check to mean anything.
    frame.ShowWindow(SW_SHOWNOACTIVATE);
    view.SendMessage(WM_GAME_ENTERED);
    EXPECT_EQ(Names(), (std::vector<std::string>{"zero", "me"}));
    // Paints everything still pending, so an update region found after AddUser comes from the new
    // row alone.
    PumpPending();
    view.AddUser(Seat(2, 602, "two"));
    RECT pending = {};
    // With drawing still held back by WM_SETREDRAW, the added row would leave the update region
    // empty and this would return zero.
    EXPECT_TRUE(GetUpdateRect(view.GetList().m_hWnd, &pending, FALSE)) << "the new row is not drawn";
}

TEST_F(GamePlayerView, SeatsStayInChairOrderAboveLookerOns)
{
    UserRecord* two = Seat(2, 602, "two");
    UserRecord* zero = Seat(0, 600, "zero");
    // This looker-on goes in while chair 2 has a record but no row. Its row must still end up
    // below the seats inserted later, and its last cell must read "two".
    view.InsertUser(Looker(0, 900, "watcher", 2));
    view.InsertUser(two);
    view.InsertUser(zero);
    view.InsertUser(Looker(1, 901, "late", 0));
    // The seats are sorted by chair although "two" was inserted before "zero". The lookers-on keep
    // the order in which they came.
    const std::vector<std::string> expected = {"zero", "two", "watcher", "late"};
    EXPECT_EQ(Names(), expected);
    EXPECT_EQ(Cell(900, "旁观对象"), "two");
    EXPECT_EQ(Cell(901, "旁观对象"), "zero");
    // Inserting a user again moves the row, it does not add one; empty records get none.
    view.InsertUser(app->GetSeatRecord(2));
    // Nobody was seated on chair 5, so its record is empty and must not leave a blank row.
    view.InsertUser(app->GetSeatRecord(5));
    EXPECT_EQ(Names(), expected);

    // Random seating rebuilds the seats only.
    view.ReloadSeats();
    EXPECT_EQ(Names(), (std::vector<std::string>{"zero", "two"}));
}

TEST_F(GamePlayerView, HiddenTablesShowAPlayerOnlyTheOwnRow)
{
    struct Row {
        int lookerOn;
        std::vector<std::string> names;
    };
    // A seated player sees only the own row. A looker-on in the same kind of room sees both seats.
    const Row rows[] = {{0, {"me"}}, {1, {"zero", "me"}}};
    for (const Row& row : rows) {
        Stop();
        Start(1, row.lookerOn, ROOM_FLAG_HIDDEN_TABLES, 0);
        Seat(0, 600, "zero");
        // For the looker-on the seat belongs to 5002, so "me" is then only a name and not the own
        // user.
        Seat(1, row.lookerOn ? 5002 : kMe, "me");
        view.SendMessage(WM_GAME_ENTERED);
        EXPECT_EQ(Names(), row.names) << row.lookerOn;
    }
}

TEST_F(GamePlayerView, LookerOnLeavingIsWrittenToTheChatBeforeItsRecordIsCleared)
{
    Seat(1, kMe, "me");
    UserRecord* looker = Looker(0, 900, "watcher", 1);
    view.SendMessage(WM_GAME_ENTERED);
    // The permission is given beforehand, so that the check after the notice proves it was
    // withdrawn and not merely absent.
    view.Allow(900);
    ASSERT_TRUE(view.IsLookAllowed(900));

    CGameNotifyHandler notifications;
    const int32_t body = 900;
    // The body is nothing but the 4-byte user id. It goes through the real dispatcher, which
    // reaches chat and list through the application's main window.
    ASSERT_TRUE(notifications.Dispatch(NTF_LOOKER_LEFT, reinterpret_cast<const uint8_t*>(&body), sizeof body));
    // If the record were cleared before the chat hook ran, the name kept here would be an empty
    // string.
    EXPECT_EQ(chat.lookersLeft, std::vector<std::string>{"watcher"});
    EXPECT_EQ(view.FindUserRow(900), -1);
    EXPECT_FALSE(view.IsLookAllowed(900));
    // The pointer still refers to the application's looker-on slot: the slot is emptied, not
    // freed.
    EXPECT_EQ(looker->userId, 0);
    EXPECT_EQ(looker->name[0], '\0');
    EXPECT_EQ(Names(), std::vector<std::string>{"me"});
}

TEST_F(GamePlayerView, GameResultUpdatesSeatsByUserIdWithinItsArraysAndBody)
{
    // Chair 0 is empty: the seats' rows are not rows 0..n-1 in chair order.
    Seat(1, kMe, "me", 100, 1000);
    // With chair 0 empty, chair 1 is in row 0 and chair 2 in row 1. Writing chair n into row n
    // would hit the wrong player.
    Seat(2, 602, "two", 200, 2000);
    view.SendMessage(WM_GAME_ENTERED);
    GameResultRecord result = {};
    result.ChairCount = 1000;  // more than the record has chairs
    for (int chair = 0; chair < RECORD_MAX_CHAIRS; ++chair) {
        // New values are the old amount plus the change. Chair 1 becomes 10 + 1 = 11 points and
        // 100 - 5 = 95 silver; chair 2 becomes 21 and 195.
        result.ScoresBefore[chair] = 10 * chair;
        result.ScoreChanges[chair] = 1;
        result.SilverBefore[chair] = 100 * chair;
        result.SilverChanges[chair] = -5;
        result.Levels[chair] = chair;
        std::snprintf(result.Titles[chair], RECORD_TITLE_BYTES, "level%d", chair);
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(&result);
    // A body that ends inside chair 2's title carries chairs 0 and 1 only.
    const int cut = static_cast<int>(offsetof(GameResultRecord, Titles)) + 2 * RECORD_TITLE_BYTES + 4;
    // Chair 2's score and silver lie completely inside the shortened body, but only 4 bytes of its
    // title do. The whole chair is then left alone, so its score stays 200 in both cell and
    // record.
    view.UpdateSeatStats(bytes, cut);
    EXPECT_EQ(Cell(kMe, "积分"), "11");
    EXPECT_EQ(Cell(kMe, "银子"), "95");
    EXPECT_EQ(Cell(kMe, "级别"), "level1");
    EXPECT_EQ(Cell(602, "积分"), "200");
    EXPECT_EQ(app->GetSeatRecord(2)->score, 200);

    // The full body still claims 1000 chairs, so the loop must also stop at the number of chairs
    // the record holds.
    view.UpdateSeatStats(bytes, sizeof result);
    EXPECT_EQ(Cell(602, "积分"), "21");
    EXPECT_EQ(Cell(602, "银子"), "195");
    EXPECT_EQ(Cell(602, "级别"), "level2");
    EXPECT_EQ(app->GetSeatRecord(2)->levelId, 2);
    EXPECT_EQ(Cell(kMe, "积分"), "11");
}

TEST_F(GamePlayerView, UserStatsEntriesBoundedByTheBody)
{
    Seat(1, kMe, "me", 1, 1);
    Seat(2, 602, "two", 2, 2);
    view.SendMessage(WM_GAME_ENTERED);
    // Only the records change here; the cells still read 1 and 2. A cell that turns into 77
    // therefore proves that its entry was read and the row rewritten from the record.
    app->GetSeatRecord(1)->score = 77;
    app->GetSeatRecord(2)->score = 88;
    std::vector<char> body;
    // Entries begin at byte 20 and take 52 bytes each, with the user id first. The first fills
    // bytes 20 to 71; the second has only its id, which makes 76 bytes in all. The body's length
    // must end the reading, not the count of 1000.
    AppendInt(body, 1000);  // declared entries
    body.resize(20);
    AppendInt(body, kMe);
    body.resize(20 + 52);
    AppendInt(body, 602);  // an entry cut short: not read
    view.UpdateUserStats(reinterpret_cast<const uint8_t*>(body.data()), static_cast<int>(body.size()));
    EXPECT_EQ(Cell(kMe, "积分"), "77");
    EXPECT_EQ(Cell(602, "积分"), "2");
}

TEST_F(GamePlayerView, MoneyNoticesRewriteTheCellsOfTheirSeat)
{
    Seat(1, kMe, "me", 10, 20);
    view.SendMessage(WM_GAME_ENTERED);
    // Changed in the record only. The cell goes on showing 10 until OnGameResult rewrites it
    // further down.
    app->GetSeatRecord(1)->score = 55;

    std::vector<uint8_t> silverMoved(28, 0);
    // The fifth number, at byte 16, is the one that ends up as the seat's silver, in the record as
    // well as in the cell.
    const int32_t silverFields[] = {kMe, 1, 5, 0, 999};
    std::memcpy(silverMoved.data(), silverFields, sizeof silverFields);
    view.OnSilverMoved(silverMoved.data(), static_cast<int>(silverMoved.size()));
    EXPECT_EQ(Cell(kMe, "银子"), "999");
    EXPECT_EQ(app->GetSeatRecord(1)->silver, 999);
    // A user without a row changes nothing, not even the seat's record.
    const int32_t strangerFields[] = {4242, 1, 5, 0, 333};
    // The rest of the notice is as before apart from the amount, so only the unknown user id 4242
    // keeps 333 from being stored.
    std::memcpy(silverMoved.data(), strangerFields, sizeof strangerFields);
    view.OnSilverMoved(silverMoved.data(), static_cast<int>(silverMoved.size()));
    EXPECT_EQ(app->GetSeatRecord(1)->silver, 999);
    EXPECT_EQ(Cell(kMe, "银子"), "999");

    std::vector<uint8_t> result(16, 0);
    // The user id is first and the chair is at byte 8. The body holds no score: the 55 that
    // appears comes from the seat's record.
    const int32_t resultFields[] = {kMe, 0, 1};
    std::memcpy(result.data(), resultFields, sizeof resultFields);
    view.OnGameResult(result.data(), static_cast<int>(result.size()));
    EXPECT_EQ(Cell(kMe, "积分"), "55");

    // A chair outside the seats, or another user than the seat's, changes nothing.
    std::vector<uint8_t> update(156, 0);
    const int32_t updateUser = 600;
    const int32_t updateChair = 1;
    // The notice names user 600 together with chair 1, where the own user sits. The chair is valid
    // but the ids differ, so it must be ignored.
    std::memcpy(update.data(), &updateUser, 4);
    std::memcpy(update.data() + 152, &updateChair, 4);
    // Record and cell are made to differ on purpose, 1 against 999. If the ignored notice rewrote
    // the row after all, the cell would show 1. The score of 66 below does the same for the bad
    // chair.
    app->GetSeatRecord(1)->silver = 1;
    view.OnMoneyUpdate(update.data(), static_cast<int>(update.size()));
    const int32_t badChair = 9;
    std::memcpy(result.data() + 8, &badChair, 4);
    app->GetSeatRecord(1)->score = 66;
    view.OnGameResult(result.data(), static_cast<int>(result.size()));
    EXPECT_EQ(Cell(kMe, "银子"), "999");
    EXPECT_EQ(Cell(kMe, "积分"), "55");
}

namespace {

// The menu's items as "id text" lines (the captions it draws, in the code page), with " grey"
// for a greyed item, " default" for the item drawn bold and " icon" for an item with a picture;
// separators as "-".
std::vector<std::string> MenuLines(COwnerDrawMenu* menu)
{
    std::vector<std::string> lines;
    for (int i = 0; i < menu->GetMenuItemCount(); ++i) {
        const UINT id = menu->GetMenuItemID(i);
        const UINT state = menu->GetMenuState(i, MF_BYPOSITION);
        // Separators are dealt with first, since they have no caption to ask for.
        if (state & MF_SEPARATOR) {
            lines.emplace_back("-");
            continue;
        }
        std::wstring caption;
        // This has to be EXPECT: the ASSERT macros return without a value and do not compile in a
        // function that returns one.
        EXPECT_TRUE(menu->GetItemCaption(i, caption, MF_BYPOSITION)) << i;
        std::string text(caption.size() * 2 + 1, '\0');
        // The length is passed explicitly, so the result counts no terminating zero and the string
        // is cut to exactly the converted bytes.
        text.resize(static_cast<size_t>(WideCharToMultiByte(CP_ACP, 0, caption.c_str(), static_cast<int>(caption.size()),
                                                             text.data(), static_cast<int>(text.size()), nullptr, nullptr)));
        std::string line = std::to_string(id) + " " + text;
        if (state & MF_GRAYED) line += " grey";
        // GetDefaultItem gives a command id here, not a position, so it is compared with the id.
        if (id == menu->GetDefaultItem()) line += " default";
        if (menu->GetRecord(i)->nImageIndex >= 0) line += " icon";
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

TEST_F(GamePlayerView, UserMenuCaptionsOrderAndCallItem)
{
    struct Row {
        int lookerOn;
        uint32_t options;
        int userId;  // the row's user
        std::vector<std::string> lines;
    };
    // In a silver room the silver line moves ahead of level and score; elsewhere it follows them.
    // The ids stay with their captions, so commands do not depend on the order.
    const std::vector<std::string> silverFirst = {"1904 银子：40两", "1902 级别：新手", "1903 积分：30分"};
    const Row rows[] = {
        {0, 0, 602, {"1900 two[t2]", "-", "1901 详细信息 default", "-", "1902 级别：新手", "1903 积分：30分",
                     "1904 银子：40两", "-", "32782 允许看牌", "-", "1905 呼叫玩家"}},
        {0, ROOM_OPTION_SILVER, 602, {"1900 two[t2]", "-", "1901 详细信息 default", "-", silverFirst[0], silverFirst[1],
                                      silverFirst[2], "-", "32782 允许看牌", "-", "1905 呼叫玩家"}},
    };
    for (const Row& row : rows) {
        Stop();
        Start(1, row.lookerOn, 0, row.options);
        // The nickname is what the first menu line shows in brackets after the user name: two[t2].
        CopyTextToField(Seat(2, 602, "two", 30, 40)->nickname, "t2");
        view.SendMessage(WM_GAME_ENTERED);
        COwnerDrawMenu bar;
        ASSERT_TRUE(bar.LoadMenu(IDR_PLAYER_MENU));
        // A submenu that is not an owner-drawn one gives null here and stops the test, instead of
        // failing later on captions that cannot be read.
        auto* menu = dynamic_cast<COwnerDrawMenu*>(bar.GetSubMenu(0));
        ASSERT_NE(menu, nullptr);
        // Called directly, without BuildUserMenu, so the captions compared are the pane's own,
        // before any change by the game's hook.
        view.PrepareUserMenu(view.FindUserRow(row.userId), menu);
        EXPECT_EQ(MenuLines(menu), row.lines) << row.options;
    }
}

TEST_F(GamePlayerView, HookSeesTheOwnerDrawnMenuWithPortraitAndKeepsItsCaption)
{
    constexpr int kLoaded = 7, kNotLoaded = 8;
    // The portrait file in a hall folder of its own, named by the hall settings while it loads.
    char temp[MAX_PATH] = "";
    GetTempPathA(sizeof temp, temp);
    // This local name hides the fixture's hall window for the rest of the test; here it is a
    // folder.
    const std::filesystem::path hall = std::filesystem::path(temp) / "zelk-menu-hall";
    std::filesystem::create_directories(hall / "Share" / "Image" / "portrait");
    // The file name begins with the portrait id, 7, which is what ties it to kLoaded.
    WriteBitmapFile(hall / "Share" / "Image" / "portrait" / "7_0.bmp", 32, 32, RGB(200, 10, 10));
    const std::string settings = GetHallSettingsPath().GetString();
    ASSERT_TRUE(WritePrivateProfileStringA("SYSTEM", "ExePath", (hall / "Hall.exe").string().c_str(), settings.c_str()));
    // The settings file has to exist during this call, because the portrait folder is found next
    // to the program named in ExePath. File and folder are removed right after it; the loaded
    // picture stays in the application's list.
    app->LoadPortrait(kLoaded);
    DeleteFileA(settings.c_str());
    std::filesystem::remove_all(hall);
    ASSERT_GE(app->GetPortraitIndex(kLoaded), 0);
    // A negative index means the portrait is not in the list, and the menu line then gets no
    // picture.
    ASSERT_LT(app->GetPortraitIndex(kNotLoaded), 0);
    struct Row {
        int portraitId;
        const wchar_t* lookCaption;
        std::string nameLine, lookLine;
    };
    const Row rows[] = {
        {kLoaded, L"禁止two看牌", "1900 two[t2] icon", "32782 禁止two看牌"},
        {kNotLoaded, L"", "1900 two[t2]", "32782 允许看牌"},
    };
    for (const Row& row : rows) {
        UserRecord* two = Seat(2, 602, "two", 30, 40);
        CopyTextToField(two->nickname, "t2");
        two->portraitId = row.portraitId;
        view.SendMessage(WM_GAME_ENTERED);
        view.lookCaption = row.lookCaption;
        // Reset on each turn, so a pointer left from the first row cannot make the check pass when
        // the hook was not called.
        view.hookMenu = nullptr;
        const int listRow = view.FindUserRow(602);
        COwnerDrawMenu bar;
        // The result is a submenu of bar, so bar has to stay alive for as long as the menu is
        // read.
        COwnerDrawMenu* menu = view.BuildUserMenu(listRow, bar);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(view.hookMenu, menu);
        EXPECT_EQ(view.hookRow, listRow);
        const std::vector<std::string> lines = MenuLines(menu);
        ASSERT_EQ(lines.size(), 11u);
        EXPECT_EQ(lines[0], row.nameLine) << row.portraitId;
        // The first row shows that a caption set by the hook survives; the second, with an empty
        // caption, that the pane's own text stays when the hook changes nothing.
        EXPECT_EQ(lines[8], row.lookLine) << row.portraitId;
    }
}

TEST_F(GamePlayerView, CallItemIsGreyForMeForLookerOnsAndWhileILookOn)
{
    struct Row {
        int lookerOn;
        int userId;
        bool grey;
    };
    // Only a seated player can call, and only another seated player can be called. The last row
    // uses the same target as the first and differs just in my own role.
    const Row rows[] = {{0, 602, false}, {0, kMe, true}, {0, 900, true}, {1, 602, true}};
    for (const Row& row : rows) {
        Stop();
        Start(1, row.lookerOn, 0, 0);
        Seat(1, row.lookerOn ? 5002 : kMe, "one");
        Seat(2, 602, "two");
        Looker(0, 900, "watcher", 2);
        // As a looker-on the own user sits in a looker-on slot, while chair 1 belongs to somebody
        // else.
        if (row.lookerOn) Looker(1, kMe, "me", 1);
        view.SendMessage(WM_GAME_ENTERED);
        COwnerDrawMenu bar;
        ASSERT_TRUE(bar.LoadMenu(IDR_PLAYER_MENU));
        auto* menu = dynamic_cast<COwnerDrawMenu*>(bar.GetSubMenu(0));
        ASSERT_NE(menu, nullptr);
        ASSERT_GE(view.FindUserRow(row.userId), 0);
        view.PrepareUserMenu(view.FindUserRow(row.userId), menu);
        const bool grey = (menu->GetMenuState(ID_PLAYER_CALL, MF_BYCOMMAND) & MF_GRAYED) != 0;
        EXPECT_EQ(grey, row.grey) << row.lookerOn << " " << row.userId;
    }
}

TEST_F(GamePlayerView, RightClickOpensTheMenuOnlyOnARow)
{
    Seat(0, 600, "zero");
    Seat(1, kMe, "me");
    view.SendMessage(WM_GAME_ENTERED);
    CColumnListCtrl& list = view.GetList();
    CRect second;
    ASSERT_TRUE(list.GetItemRect(1, &second, LVIR_BOUNDS));
    CRect headerRect;
    list.GetHeaderCtrl()->GetWindowRect(&headerRect);
    CRect listRect;
    list.GetWindowRect(&listRect);
    // WM_CONTEXTMENU carries screen coordinates and the window clicked in, so every point has to
    // be converted before it is sent.
    auto rightClick = [&](CPoint screen) {
        view.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list.m_hWnd), MAKELPARAM(screen.x, screen.y));
    };
    CPoint onSecond = second.CenterPoint();
    // GetItemRect answers in the list's client coordinates, unlike the two window rectangles,
    // which are in screen coordinates already.
    list.ClientToScreen(&onSecond);

    rightClick(CPoint(headerRect.left + 5, headerRect.top + 2));        // the header
    rightClick(CPoint(listRect.left + 5, listRect.bottom - 3));         // below the rows
    ASSERT_TRUE(view.menus.empty());
    // No row has been selected so far, so the row must come from the click position and not from
    // the selection.
    rightClick(onSecond);                                               // an unselected row
    ASSERT_EQ(view.menus.size(), 1u);
    EXPECT_EQ(view.menus[0].row, 1);
    EXPECT_EQ(view.menus[0].user, static_cast<uint32_t>(kMe));

    // Outside the list: the selection goes, no menu.
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    // The point lies outside the list although the list is named as the window, so the position
    // decides.
    rightClick(CPoint(listRect.right + 50, listRect.bottom + 50));
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), -1);
    // From the keyboard: the selected row, none without a selection.
    rightClick(CPoint(-1, -1));
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    // A position of -1, -1 is how Windows reports the menu key. The same message was sent before
    // the selection was made and must have opened nothing, which is why only two menus are counted
    // in all.
    rightClick(CPoint(-1, -1));
    ASSERT_EQ(view.menus.size(), 2u);
    EXPECT_EQ(view.menus[1].user, 600u);
}

TEST_F(GamePlayerView, MenuCommandsActOnTheMenuUser)
{
    Seat(1, kMe, "me");
    Seat(2, 602, "two");
    view.SendMessage(WM_GAME_ENTERED);
    CColumnListCtrl& list = view.GetList();
    // Row 1 is user 602: chair 0 is empty, so the own user has row 0.
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    view.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list.m_hWnd), MAKELPARAM(-1, -1));
    ASSERT_EQ(view.GetMenuUser(), 602u);

    view.SendMessage(WM_COMMAND, ID_PLAYER_NAME);
    view.SendMessage(WM_COMMAND, ID_PLAYER_DETAILS);
    view.SendMessage(WM_COMMAND, ID_PLAYER_CALL);
    EXPECT_EQ(chat.inputs, std::vector<std::string>{"two,"});
    // The request reaches the hall through the message queue, so the test pumps until it arrives
    // instead of checking at once. It carries the frame's window and the user id.
    ASSERT_TRUE(PumpUntil([&] { return !hall.received.empty(); }));
    EXPECT_EQ(hall.received[0].first, reinterpret_cast<WPARAM>(frame.m_hWnd));
    EXPECT_EQ(hall.received[0].second, 602);
    EXPECT_EQ(app->connection.called, std::vector<int>{602});
    // One call does two things: it goes out over the connection and is handed to the chat, with
    // the caller's seat and the target in the body.
    ASSERT_EQ(chat.calls.size(), 1u);
    const CallPlayerBody& call = chat.calls[0];
    EXPECT_EQ(call.seat.userId, kMe);
    EXPECT_EQ(call.seat.roomId, app->GetRoomId());
    EXPECT_EQ(call.seat.tableNo, 4);
    EXPECT_EQ(call.seat.chairNo, 1);
    EXPECT_EQ(call.targetUserId, 602);
    EXPECT_EQ(call.targetChair, 2);

    // The user left: name and details do nothing any more.
    view.DeleteUser(app->GetSeatRecord(2));
    view.SendMessage(WM_COMMAND, ID_PLAYER_NAME);
    view.SendMessage(WM_COMMAND, ID_PLAYER_DETAILS);
    // Lets any request that was wrongly posted arrive first; without this the count below would
    // pass too early.
    PumpPending();
    EXPECT_EQ(chat.inputs.size(), 1u);
    EXPECT_EQ(hall.received.size(), 1u);
}

TEST_F(GamePlayerView, ClickPutsTheNameIntoTheChatAndDoubleClickAsksTheHall)
{
    Seat(1, kMe, "me");
    Seat(2, 602, "two");
    view.SendMessage(WM_GAME_ENTERED);
    CColumnListCtrl& list = view.GetList();
    // Row 1 gets the focus but no selection before the click is reported.
    list.SetItemState(1, LVIS_FOCUSED, LVIS_FOCUSED);
    NMITEMACTIVATE click = {};
    click.hdr.hwndFrom = list.m_hWnd;
    click.hdr.idFrom = CGamePlayerView::LIST_ID;
    click.hdr.code = NM_CLICK;
    click.iItem = 1;
    // Sent to the pane the way the list control reports a click to its parent.
    view.SendMessage(WM_NOTIFY, CGamePlayerView::LIST_ID, reinterpret_cast<LPARAM>(&click));
    click.iItem = -1;  // on no row
    view.SendMessage(WM_NOTIFY, CGamePlayerView::LIST_ID, reinterpret_cast<LPARAM>(&click));
    EXPECT_EQ(chat.inputs, std::vector<std::string>{"two,"});

    click.hdr.code = NM_DBLCLK;
    click.iItem = 1;
    view.SendMessage(WM_NOTIFY, CGamePlayerView::LIST_ID, reinterpret_cast<LPARAM>(&click));
    ASSERT_TRUE(PumpUntil([&] { return !hall.received.empty(); }));
    EXPECT_EQ(hall.received[0].second, 602);
    // A double click also makes its row the menu row, without a menu having been opened.
    EXPECT_EQ(view.GetMenuRow(), 1);
}

TEST_F(GamePlayerView, OwnRowBoldAndRelationColoursOnlyWhenSwitchedOn)
{
    Seat(1, kMe, "me");
    UserRecord* two = Seat(2, 602, "two");
    two->isFriend = 1;
    // With both marks set, the friend colour wins. The acquaintance colour shows only after
    // isFriend is cleared.
    two->isAcquaintance = 1;
    UserRecord* zero = Seat(0, 600, "zero");
    zero->isUnwelcome = 1;
    view.SendMessage(WM_GAME_ENTERED);
    EXPECT_EQ(view.GetRowBackground(602), static_cast<COLORREF>(CLR_DEFAULT));
    view.SetRelationColoring(1);
    EXPECT_EQ(view.GetRowBackground(602), CGamePlayerView::DEFAULT_FRIEND_COLOR);
    EXPECT_EQ(view.GetRowBackground(600), CGamePlayerView::DEFAULT_UNWELCOME_COLOR);
    EXPECT_EQ(view.GetRowBackground(kMe), static_cast<COLORREF>(CLR_DEFAULT));
    // Only the record changes and nothing is refreshed, so the colour has to be worked out from
    // the record each time it is asked for.
    two->isFriend = 0;
    EXPECT_EQ(view.GetRowBackground(602), CGamePlayerView::DEFAULT_KNOW_COLOR);
    // Entering again switches the colouring off.
    view.SendMessage(WM_GAME_ENTERED);
    EXPECT_EQ(view.GetRowBackground(602), static_cast<COLORREF>(CLR_DEFAULT));
}

namespace {

BOOL CALLBACK CollectPopup(HWND window, LPARAM found)
{
    // A window without a permanent CWnd object gives null, and the cast passes null through, so
    // foreign windows of the thread are skipped.
    if (auto* popup = dynamic_cast<CLookAskPopup*>(CWnd::FromHandlePermanent(window))) {
        reinterpret_cast<std::vector<CLookAskPopup*>*>(found)->push_back(popup);
    }
    // FALSE would end the enumeration at the first window.
    return TRUE;
}

// The open look-permission popups of this thread.
std::vector<CLookAskPopup*> OpenPopups()
{
    std::vector<CLookAskPopup*> popups;
    // Lists top-level windows only, which is enough because the popups belong to the desktop and
    // are not children of the pane.
    EnumThreadWindows(GetCurrentThreadId(), CollectPopup, reinterpret_cast<LPARAM>(&popups));
    return popups;
}

}  // namespace

TEST_F(GamePlayerView, LookAskPopupAnswersOnceForItsOwnAsker)
{
    Seat(1, kMe, "me");
    Looker(0, 900, "watcher", 1);
    Looker(1, 901, "other", 1);
    view.SendMessage(WM_GAME_ENTERED);
    view.ShowLookAskPopup(900);
    view.ShowLookAskPopup(901);
    std::vector<CLookAskPopup*> popups = OpenPopups();
    ASSERT_EQ(popups.size(), 2u);
    // The enumeration promises no useful order, so the popups are told apart by whom they ask for.
    CLookAskPopup* first = popups[0]->GetAsker() == 900 ? popups[0] : popups[1];
    CLookAskPopup* second = first == popups[0] ? popups[1] : popups[0];
    // The handle is kept by itself, because the popup object must not be touched once its window
    // has closed.
    const HWND firstWindow = first->m_hWnd;
    CString name;
    first->GetDlgItemText(IDC_LOOK_ASK_NAME, name);
    EXPECT_STREQ(name.GetString(), "watcher");
    EXPECT_FALSE(first->ShowsAskerPortrait());  // no portrait file: the default one
    EXPECT_NE(first->GetDlgItem(IDC_LOOK_ASK_PORTRAIT)->SendMessage(STM_GETIMAGE, IMAGE_BITMAP), 0);

    // Agree, then click both links again while it slides away.
    first->SendMessage(WM_COMMAND, IDC_LOOK_ASK_AGREE);
    first->SendMessage(WM_COMMAND, IDC_LOOK_ASK_AGREE);
    first->SendMessage(WM_COMMAND, IDC_LOOK_ASK_REFUSE);
    second->SendMessage(WM_COMMAND, IDC_LOOK_ASK_REFUSE);
    // The popups close only after sliding away, which needs messages to be handled, hence the
    // pumping and the long limit.
    ASSERT_TRUE(PumpUntil([&] { return OpenPopups().empty(); }, 10000));
    EXPECT_FALSE(IsWindow(firstWindow));
    PumpPending();
    // Three clicks on the first popup give one answer, the agreement; the later refusal changes
    // nothing. The second popup answers for 901 alone.
    const std::vector<std::pair<WPARAM, LPARAM>> expected = {{900, 1}, {901, 0}};
    EXPECT_EQ(view.answers, expected);
}

// The popup's window belongs to the desktop: when its pane goes first, the pane takes its open
// popups with it, and nothing is answered to the pane that is gone.
TEST_F(GamePlayerView, LookAskPopupsGoWithTheirPane)
{
    Seat(1, kMe, "me");
    Looker(0, 900, "watcher", 1);
    view.SendMessage(WM_GAME_ENTERED);
    view.ShowLookAskPopup(900);
    view.ShowLookAskPopup(900);
    // A second request from the same asker opens a popup of its own rather than reusing the first.
    ASSERT_EQ(OpenPopups().size(), 2u);
    EXPECT_EQ(CLookAskPopup::CountFor(&view), 2);
    view.DestroyWindow();
    EXPECT_TRUE(OpenPopups().empty());
    EXPECT_EQ(CLookAskPopup::CountFor(&view), 0);
    // An answer still waiting in the queue would be delivered here, so the empty list afterwards
    // proves that none was sent.
    PumpPending();
    EXPECT_TRUE(view.answers.empty());

    // A pane object that goes without its window's destruction closes them as well.
    auto* other = new CTestPlayerView;
    ASSERT_TRUE(other->Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 100, 100), &frame, AFX_IDW_PANE_FIRST + 1, nullptr));
    other->ShowLookAskPopup(900);
    ASSERT_EQ(CLookAskPopup::CountFor(other), 1);
    // The window still exists at this point, so closing the popups cannot be left to the handling
    // of the window's destruction. The explicit delete is right because PostNcDestroy leaves the
    // object alone.
    delete other;
    EXPECT_TRUE(OpenPopups().empty());
}
