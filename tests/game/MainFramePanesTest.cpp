// The main frame with its real panes: the layout and the pane getters, the order in which the
// panes hear that the table was entered, the player-details box beside the player list, the
// player list's look item and permissions, the answer to a leave request, the chat's game
// lines, the table view driving the score board, and the operation pane's settings box, button
// size and background.
#include <gtest/gtest.h>
#include <ole2.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "controls/CChatRichEditCtrl.h"
#include "framework/FrameworkRes.h"
#include "framework/GameMessages.h"
#include "framework/GameSkinManager.h"
#include "framework/GameUtil.h"
#include "framework/LookAskPopup.h"
#include "game/AdHistoryView.h"
#include "game/ChatView.h"
#include "game/ExitChoice.h"
#include "game/ExitAnswerPopup.h"
#include "game/GameAppParts.h"
#include "game/MainFrame.h"
#include "game/OperateView.h"
#include "game/PlayerView.h"
#include "game/TableButtons.h"
#include "game/TableObject.h"
#include "game/TableView.h"
#include "game/UserInfoDlg.h"
#include "game/ZelkNotifyHandler.h"
#include "game/ZelkSettings.h"
#include "net/PvkTextField.h"
#include "platform/mfc/CCreateContext.h"
#include "res/ZelkRes.h"
#include "rules/Cards.h"
#include "rules/protocol/HallRecords.h"
#include "tests/game/RecordingConnection.h"
#include "tests/game/TestZelkApp.h"
#include "tests/support/Pump.h"

namespace {

constexpr int kMe = CTestZelkApp::kUserId;
constexpr int kWatcher = 8000;       // watches my chair
constexpr int kOtherWatcher = 8001;  // watches chair 1
constexpr int kLeft = CTestZelkApp::kOtherUserBase + 1;

std::string TempPath(const char* name)
{
    char temp[MAX_PATH] = "";
    GetTempPathA(sizeof temp, temp);
    return std::string(temp) + name + std::to_string(GetCurrentProcessId()) + ".ini";
}

class CFrameApp : public CTestZelkApp, public IGameAppParts {
public:
    CFrameApp() : CTestZelkApp(0) { settings.Silence = 1; }
    ~CFrameApp() override { DeleteFileA(skinSettings.c_str()); }
    CGameState& GetGameState() override { return m_state; }
    bool IsSilence() const override { return settings.Silence != 0; }
    void SetSilence(bool silence) override { settings.Silence = silence ? 1 : 0; }
    COLORREF GetBankerColor() const override { return static_cast<COLORREF>(settings.BankerColor); }
    ZelkSettings& GetSettings() override { return settings; }
    CGameConnection* GetConnection() override { return &connection; }
    void PlaySound(UINT, DWORD) override {}
    // The skin choice goes to a settings file of the test's own.
    CGameSkinManager* CreateSkinManager() override
    {
        return new CGameSkinManager(GetProgramDir(), skinSettings.c_str());
    }

    // The countdown boxes are answered as the test says.
    int ShowModalBox(const char* text, const char*, const char*, int& countdown, int type, int, int, BOOL,
                     BOOL) override
    {
        boxes.push_back({text, countdown, type});
        return boxAnswer;
    }

    struct Box {
        std::string text;
        int countdown;
        int type;
    };
    ZelkSettings settings;
    CRecordingConnection connection{this};
    std::string skinSettings = TempPath("zelk_frame_skin_");
    std::vector<Box> boxes;
    int boxAnswer = IDOK;
};

UserRecord Looker(int userId, const char* name, int watchedChair)
{
    UserRecord user = {};
    user.userId = userId;
    CopyTextToField(user.name, name);
    user.tableNo = CTestZelkApp::kTableNo;
    user.chairNo = watchedChair;
    user.isLookerOn = 1;
    return user;
}

// The windows that receive WM_GAME_ENTERED by a sent message, in order.
std::vector<HWND>& EnteredWindows()
{
    static std::vector<HWND> windows;
    return windows;
}

LRESULT CALLBACK RecordEntered(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && message->message == WM_GAME_ENTERED) EnteredWindows().push_back(message->hwnd);
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void CALLBACK EndMenuLoop(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    EndMenu();
}

// The thread's first top-level window with a control of that id, or null.
struct BoxSearch {
    int controlId;
    HWND found = nullptr;
};
BOOL CALLBACK FindBoxWith(HWND window, LPARAM search)
{
    auto* box = reinterpret_cast<BoxSearch*>(search);
    if (!::GetDlgItem(window, box->controlId)) return TRUE;
    box->found = window;
    return FALSE;
}
HWND FindBox(int controlId)
{
    BoxSearch search{controlId};
    EnumThreadWindows(GetCurrentThreadId(), FindBoxWith, reinterpret_cast<LPARAM>(&search));
    return search.found;
}
// Acts once on the settings box as soon as its modal loop shows it.
std::function<void(HWND)> g_settingsAct;
void CALLBACK ActOnSettingsBox(HWND, UINT, UINT_PTR id, DWORD)
{
    const HWND box = FindBox(IDC_GAME_SET_SILENCE);
    if (!box || !::IsWindowVisible(box)) return;
    ::KillTimer(nullptr, id);
    g_settingsAct(box);
}

// A click on a link static of a box.
void ClickLink(HWND box, int id)
{
    ::SendMessageA(box, WM_COMMAND, MAKEWPARAM(id, STN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(box, id)));
}

std::string Narrow(const std::wstring& text)
{
    char buffer[256] = "";
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, buffer, sizeof buffer, nullptr, nullptr);
    return buffer;
}

class MainFramePanes : public ::testing::Test {
protected:
    void SetUp() override
    {
        OleInitialize(nullptr);
        ASSERT_TRUE(CChatRichEditCtrl::LoadRichEdit20());
        UserRecord* me = app.GetSeatRecord(0);
        me->userId = kMe;
        CopyTextToField(me->name, "me");
        CopyTextToField(app.GetSeatRecord(1)->name, "left");
        CopyTextToField(app.GetSeatRecord(2)->name, "right");
        app.AddLookerOn(Looker(kWatcher, "watcher", 0));
        app.AddLookerOn(Looker(kOtherWatcher, "spy", 1));
        frame = new CMainFrame;
        CCreateContext context;
        ASSERT_TRUE(frame->Create(nullptr, "main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1024, 700), nullptr, nullptr, 0,
                                  &context));
        app.m_pMainWnd = frame;
        frame->InitialUpdateFrame(nullptr, FALSE);
        frame->ShowWindow(SW_SHOWNOACTIVATE);
        ASSERT_NE(frame->GetChat(), nullptr);
        ASSERT_NE(frame->GetPlayers(), nullptr);
        ASSERT_NE(frame->GetAdHistoryView(), nullptr);
        ASSERT_NE(frame->GetTable(), nullptr);
    }
    void TearDown() override
    {
        app.SetRelaunchOnExit(FALSE);
        if (frame) frame->DestroyWindow();  // the frame deletes itself
        app.m_pMainWnd = nullptr;
        // The main window going ends the thread's loop: the test takes that quit out again.
        MSG quit;
        while (PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        OleUninitialize();
    }
    void Enter()
    {
        frame->SendMessage(WM_GAME_ENTERED);
        PumpPending();
    }
    std::string ChatText()
    {
        // The log counts characters, not bytes: a buffer of its own with room to spare.
        std::vector<char> text(16384);
        ::GetWindowTextA(frame->GetChat()->GetLog().m_hWnd, text.data(), static_cast<int>(text.size()));
        return text.data();
    }
    void HoldCards(int count)
    {
        CardId hand[HAND_SLOTS];
        ClearCardList(hand, HAND_SLOTS);
        for (int i = 0; i < count; ++i) hand[i] = i;
        frame->GetTable()->GetCardArea().SetHandCentered(SEAT_OWN, count, hand);
    }
    struct LookItem {
        std::string caption;
        bool grey;
    };
    // The look item of the user menu for a user's row, as the player list shows it.
    LookItem LookItemFor(int userId)
    {
        CPlayerView& players = *frame->GetPlayers();
        COwnerDrawMenu bar;
        EXPECT_TRUE(bar.LoadMenu(IDR_PLAYER_MENU));
        auto* menu = dynamic_cast<COwnerDrawMenu*>(bar.GetSubMenu(0));
        if (!menu) return {"(no menu)", false};
        players.CustomizeContextMenu(players.FindUserRow(userId), menu);
        std::wstring caption;
        menu->GetItemCaption(ID_PLAYER_ALLOW_LOOK, caption, MF_BYCOMMAND);
        return {Narrow(caption), (::GetMenuState(menu->m_hMenu, ID_PLAYER_ALLOW_LOOK, MF_BYCOMMAND) & MF_GRAYED) != 0};
    }
    // A request the server relays opens a box over the main window, whose link is then
    // clicked; the box, or null when none opened.
    template <typename Body>
    HWND AnswerInBox(uint32_t id, const Body& body, int link)
    {
        CZelkNotifyHandler handler(app.m_state, 0);
        handler.Dispatch(id, reinterpret_cast<const uint8_t*>(&body), sizeof body);
        const HWND box = FindBox(link);
        if (box) ClickLink(box, link);
        return box;
    }
    std::vector<std::vector<std::string>> ScoreRows()
    {
        std::vector<std::vector<std::string>> rows;
        CColumnListCtrl& list = frame->GetAdHistoryView()->GetScoreList();
        for (int row = 0; row < list.GetItemCount(); ++row)
            rows.push_back({list.GetItemText(row, 0).GetString(), list.GetItemText(row, 1).GetString(),
                            list.GetItemText(row, 2).GetString()});
        return rows;
    }

    CFrameApp app;
    CMainFrame* frame = nullptr;
};

}  // namespace

TEST_F(MainFramePanes, PanesInTheirCellsAndEnteringReachesThemInOrder)
{
    EXPECT_EQ(frame->GetChatView(), frame->GetChat());
    EXPECT_EQ(frame->GetPlayerView(), frame->GetPlayers());
    EXPECT_EQ(frame->GetAdvertEvents(), frame->GetAdHistoryView());
    // The advert pane is the one the notification handler finds through the frame.
    EXPECT_EQ(dynamic_cast<IZelkAdvertHolder*>(CGameFrameWnd::GetMainFrame())->GetAdvertEvents(),
              frame->GetAdHistoryView());

    EnteredWindows().clear();
    HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, RecordEntered, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    frame->SendMessage(WM_GAME_ENTERED);
    UnhookWindowsHookEx(hook);
    const std::vector<HWND> order = {frame->m_hWnd, frame->GetChat()->m_hWnd, frame->GetOperateView()->m_hWnd,
                                     frame->GetPlayers()->m_hWnd, frame->GetTable()->m_hWnd};
    EXPECT_EQ(EnteredWindows(), order);

    // The advert pane gets the page address as a posted block of its own.
    MSG posted = {};
    ASSERT_TRUE(PeekMessageA(&posted, frame->GetAdHistoryView()->m_hWnd, WM_GAME_ENTERED, WM_GAME_ENTERED, PM_NOREMOVE));
    ASSERT_NE(posted.wParam, 0u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(posted.wParam)), std::string(app.GetAdvertUrl()));
    PumpPending();
    EXPECT_EQ(ScoreRows().size(), 3u);  // the pane filled its score board on it
}

TEST_F(MainFramePanes, DetailsBoxLeftOfThePlayerListLevelWithTheTable)
{
    UserRecord watcher = Looker(kWatcher, "watcher", 0);
    frame->SendMessage(WM_SHOW_USER_INFO, reinterpret_cast<WPARAM>(&watcher));
    CUserInfoDlg* box = frame->GetUserInfoDlg();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->IsWindowVisible());
    CRect boxRect, players, table;
    box->GetWindowRect(&boxRect);
    frame->GetPlayers()->GetWindowRect(&players);
    frame->GetTable()->GetWindowRect(&table);
    EXPECT_EQ(boxRect.right, players.left - CMainFrame::USER_INFO_GAP);
    EXPECT_EQ(boxRect.top, table.top);
    EXPECT_STREQ(box->GetUser().watchedName, "me");  // the player the looker-on watches

    // A seated user's record is shown as it came, in the same box.
    UserRecord seated = *app.GetSeatRecord(1);
    CopyTextToField(seated.watchedName, "as sent");
    frame->SendMessage(WM_SHOW_USER_INFO, reinterpret_cast<WPARAM>(&seated));
    EXPECT_EQ(frame->GetUserInfoDlg(), box);
    EXPECT_STREQ(box->GetUser().watchedName, "as sent");
    EXPECT_EQ(box->GetUser().userId, seated.userId);
}

TEST_F(MainFramePanes, LookItemNamesALookerOnWhoWatchesMeWhileIHoldCards)
{
    Enter();
    HoldCards(5);
    struct Row {
        int userId;
        LookItem item;
    };
    const Row rows[] = {
        {kWatcher, {"允许watcher看牌", false}},
        {kOtherWatcher, {"允许spy看牌", true}},  // watches another player
        {kLeft, {"允许看牌", true}},             // a player, not a looker-on
    };
    for (const Row& row : rows) {
        const LookItem item = LookItemFor(row.userId);
        EXPECT_EQ(item.caption, row.item.caption) << row.userId;
        EXPECT_EQ(item.grey, row.item.grey) << row.userId;
    }
    frame->GetPlayers()->SendMessage(WM_LOOK_PERMISSION, kWatcher, 1);
    EXPECT_EQ(LookItemFor(kWatcher).caption, "禁止watcher看牌");
    EXPECT_FALSE(LookItemFor(kWatcher).grey);

    HoldCards(0);
    EXPECT_EQ(LookItemFor(kWatcher).caption, "允许看牌");
    EXPECT_TRUE(LookItemFor(kWatcher).grey);

    // A looker-on gives no permissions.
    HoldCards(5);
    CString looker;
    looker.Format("\"7|127.0.0.1|%d|0|0|%d|%d|0|1|0|包王|0|0|0|0\"", CTestZelkApp::kRoomId, kMe, CTestZelkApp::kTableNo);
    ASSERT_TRUE(app.ParseLaunchText(looker));
    EXPECT_EQ(LookItemFor(kWatcher).caption, "允许看牌");
    EXPECT_TRUE(LookItemFor(kWatcher).grey);
}

TEST_F(MainFramePanes, PermissionIsSentThenKeptAndToldInTheChat)
{
    Enter();
    HoldCards(5);
    CPlayerView& players = *frame->GetPlayers();
    // The watcher asks through the server; agreeing in the box sends the permission.
    const int32_t ask = kWatcher;
    const HWND box = AnswerInBox(REQ_LOOK_ASK, ask, IDC_LOOK_ASK_AGREE);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return app.connection.Count(REQ_LOOK_PERMISSION) == 1; }));
    const auto sent = app.connection.Body<LookPermissionBody>();
    EXPECT_EQ(sent.Seat.UserId, kMe);
    EXPECT_EQ(sent.LookerUserId, kWatcher);
    EXPECT_EQ(sent.Allow, 1u);
    EXPECT_TRUE(players.IsLookAllowed(kWatcher));
    EXPECT_NE(ChatText().find("me允许watcher看牌"), std::string::npos) << ChatText();

    // A send that fails changes nothing and tells nothing.
    app.connection.m_ok = FALSE;
    players.SendMessage(WM_LOOK_PERMISSION, kWatcher, 0);
    EXPECT_TRUE(players.IsLookAllowed(kWatcher));
    EXPECT_EQ(ChatText().find("禁止"), std::string::npos);
    app.connection.m_ok = TRUE;

    // The menu item takes the permission back: the menu for the watcher's row (chosen from the
    // keyboard), then its command.
    players.GetList().SetItemState(players.FindUserRow(kWatcher), LVIS_SELECTED, LVIS_SELECTED);
    SetTimer(nullptr, 0, 50, EndMenuLoop);
    players.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(players.GetList().m_hWnd), MAKELPARAM(-1, -1));
    ASSERT_EQ(players.GetMenuUser(), static_cast<uint32_t>(kWatcher));
    players.SendMessage(WM_COMMAND, ID_PLAYER_ALLOW_LOOK);
    EXPECT_EQ(app.connection.Count(REQ_LOOK_PERMISSION), 3);
    EXPECT_EQ(app.connection.Body<LookPermissionBody>().Allow, 0u);
    EXPECT_FALSE(players.IsLookAllowed(kWatcher));
    EXPECT_NE(ChatText().find("me禁止watcher看牌"), std::string::npos) << ChatText();
    PumpUntil([&] { return !::IsWindow(box); }, 5000);
}

TEST_F(MainFramePanes, LeaveRequestBoxAnswerIsToldInTheChatBeforeItIsSent)
{
    Enter();
    std::string chatWhenSent;
    app.connection.m_before = [&](uint32_t id) {
        if (id == REQ_EXIT_ANSWER) chatWhenSent = ChatText();
    };
    // Another player's request from the server opens the answer box over the player list.
    ExitRequestBody request = {};
    request.Seat = {kLeft, CTestZelkApp::kRoomId, CTestZelkApp::kTableNo, 1};
    CopyTextToField(request.Reason, "家里有事");
    const HWND box = AnswerInBox(REQ_EXIT_REQUEST, request, IDC_EXIT_ANSWER_REFUSE);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return app.connection.Count(REQ_EXIT_ANSWER) == 1; }));
    const auto answer = app.connection.Body<ExitAnswerBody>();
    EXPECT_EQ(answer.RequesterUserId, kLeft);
    EXPECT_EQ(answer.Agree, 0u);
    EXPECT_NE(chatWhenSent.find("me拒绝left的退出请求"), std::string::npos) << chatWhenSent;
    PumpUntil([&] { return !::IsWindow(box); }, 5000);
}

TEST_F(MainFramePanes, ChatShowsTheGamesLines)
{
    Enter();
    GameInfoRecord& record = app.m_state.GetRecord();
    record.GameNumber = 3;
    record.BaseScore = 50;
    CChatView& chat = *frame->GetChat();
    chat.ShowRoundBanner();
    EXPECT_NE(ChatText().find("【第3局】基础分50分"), std::string::npos) << ChatText();

    // A player's start comes from the server through the game's notification handler.
    CZelkNotifyHandler handler(app.m_state, 0);
    TableSeat start = {kLeft, CTestZelkApp::kRoomId, CTestZelkApp::kTableNo, 1};
    handler.Dispatch(REQ_START_GAME, reinterpret_cast<const uint8_t*>(&start), sizeof start);
    EXPECT_NE(ChatText().find(" left 已经开始"), std::string::npos) << ChatText();

    LookPermissionBody body = {};
    body.Seat.UserId = kLeft;
    body.LookerUserId = kOtherWatcher;
    body.Allow = 0;
    chat.ShowLookPermission(body);
    EXPECT_NE(ChatText().find("left禁止spy看牌"), std::string::npos) << ChatText();

    // The emoticon button's icon is one of the program's own.
    HICON icon = static_cast<HICON>(::LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_EMOTICON), IMAGE_ICON, 0, 0, 0));
    ASSERT_NE(icon, nullptr);
    ICONINFO info = {};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP colour = {};
    GetObjectA(info.hbmColor, sizeof colour, &colour);
    EXPECT_EQ(colour.bmWidth, 16);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);
}

TEST_F(MainFramePanes, TableDrivesTheScoreBoard)
{
    Enter();
    CTableView& table = *frame->GetTable();
    CAdHistoryView& board = *frame->GetAdHistoryView();
    GameResultRecord result = {};
    result.ChairCount = 3;
    result.ScoreChanges[0] = 4;
    result.ScoreChanges[1] = -1;
    result.ScoreChanges[2] = -3;
    result.ScoresBefore[0] = 100;
    // A game's end from the server: the player list's cells and the score board both follow.
    CZelkNotifyHandler handler(app.m_state, 0);
    handler.Dispatch(NTF_GAME_END, reinterpret_cast<const uint8_t*>(&result), sizeof result);
    EXPECT_EQ(std::string(frame->GetPlayers()->GetCellText(frame->GetPlayers()->FindUserRow(kMe), "积分")), "104");
    table.OnGameEnd(result);
    EXPECT_EQ(ScoreRows(), (std::vector<std::vector<std::string>>{{"me", "4", "8"}, {"left", "-1", "-2"}, {"right", "-3", "-6"}}));

    // A player leaving clears the six values and the rows follow the seats.
    UserRecord left = *app.GetSeatRecord(1);
    table.OnPlayerLeft(&left);
    EXPECT_EQ(ScoreRows(), (std::vector<std::vector<std::string>>{{"me", "0", "0"}, {"right", "0", "0"}}));
    EXPECT_EQ(board.GetTotalScore(0), 0);
}

TEST_F(MainFramePanes, SettingsBoxShowsTheSettingsAndOnlyOkKeepsItsChanges)
{
    struct Row {
        int button;
        ZelkSettings after;
        bool soundOnShown;  // the table's switch followed the box
        bool tableRepainted;
    };
    ZelkSettings before;
    before.Silence = 0;
    before.SilenceForPass = 1;
    before.BankerColor = 0x123456;
    before.RejectKanPaiAsk = 0;
    ZelkSettings changed = before;
    changed.Silence = 1;
    changed.RejectKanPaiAsk = 1;
    const Row rows[] = {
        {IDCANCEL, before, false, false},
        {IDOK, changed, true, true},
    };
    CTableView& table = *frame->GetTable();
    COperateView& operate = *frame->GetOperateView();
    for (const Row& row : rows) {
        app.settings = before;
        ::ShowWindow(::GetDlgItem(table.m_hWnd, IDC_TABLE_SOUND_ON), SW_HIDE);
        PumpPending();
        table.ValidateRect(nullptr);
        bool filled = false;
        g_settingsAct = [&](HWND box) {
            filled = ::IsDlgButtonChecked(box, IDC_GAME_SET_SILENCE_PASS) == BST_CHECKED &&
                     ::IsDlgButtonChecked(box, IDC_GAME_SET_SILENCE) == BST_UNCHECKED &&
                     ::IsDlgButtonChecked(box, IDC_GAME_SET_REJECT_LOOK) == BST_UNCHECKED;
            ::CheckDlgButton(box, IDC_GAME_SET_SILENCE, BST_CHECKED);
            ::CheckDlgButton(box, IDC_GAME_SET_REJECT_LOOK, BST_CHECKED);
            ::SendMessageA(box, WM_COMMAND, MAKEWPARAM(row.button, BN_CLICKED),
                           reinterpret_cast<LPARAM>(::GetDlgItem(box, row.button)));
        };
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, ActOnSettingsBox);
        const HWND settingsButton = ::GetDlgItem(operate.m_hWnd, IDC_OPERATE_SETTINGS);
        operate.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_OPERATE_SETTINGS, BN_CLICKED),
                            reinterpret_cast<LPARAM>(settingsButton));
        ::KillTimer(nullptr, timer);
        EXPECT_TRUE(filled) << row.button;
        EXPECT_EQ(app.settings.Silence, row.after.Silence) << row.button;
        EXPECT_EQ(app.settings.SilenceForPass, row.after.SilenceForPass) << row.button;
        EXPECT_EQ(app.settings.BankerColor, row.after.BankerColor) << row.button;
        EXPECT_EQ(app.settings.RejectKanPaiAsk, row.after.RejectKanPaiAsk) << row.button;
        EXPECT_EQ(::IsWindowVisible(::GetDlgItem(table.m_hWnd, IDC_TABLE_SOUND_ON)) != FALSE, row.soundOnShown)
            << row.button;
        // OK repaints the whole table (a new banker colour shows at once); the box itself
        // uncovers only a part of it.
        CRect update, client;
        table.GetClientRect(&client);
        ::GetUpdateRect(table.m_hWnd, &update, FALSE);
        EXPECT_EQ(update == client, row.tableRepainted) << row.button;
    }
}

TEST_F(MainFramePanes, OperateButtonsTakeTheSkinsSizeWhenItGivesOne)
{
    const std::string named = TempPath("zelk_skin_buttons_");
    const std::string bare = TempPath("zelk_skin_bare_");
    WritePrivateProfileStringA("DLGBAR", "BTNWidth", "72", named.c_str());
    WritePrivateProfileStringA("DLGBAR", "BTNHeight", "24", named.c_str());
    WritePrivateProfileStringA("SKIN", "Name", "bare", bare.c_str());
    struct Row {
        const char* skin;  // none: no skin loaded
        int width, height;
    };
    const Row rows[] = {
        {nullptr, COperateView::DEFAULT_BUTTON_WIDTH, COperateView::DEFAULT_BUTTON_HEIGHT},
        // Without the keys the skin reads 0: the buttons keep their size rather than vanish.
        {bare.c_str(), COperateView::DEFAULT_BUTTON_WIDTH, COperateView::DEFAULT_BUTTON_HEIGHT},
        {named.c_str(), 72, 24},
    };
    CGameSkinManager& skin = *app.GetSkin();
    COperateView& operate = *frame->GetOperateView();
    for (const Row& row : rows) {
        skin.UnloadSkin();
        if (row.skin) skin.SetSkinPath(row.skin);
        operate.LoadSkin();
        CRect client, leave;
        operate.GetClientRect(&client);
        ::GetWindowRect(::GetDlgItem(operate.m_hWnd, IDC_OPERATE_LEAVE), &leave);
        operate.ScreenToClient(&leave);
        EXPECT_EQ(leave.Width(), row.width) << (row.skin ? row.skin : "no skin");
        EXPECT_EQ(leave.Height(), row.height) << (row.skin ? row.skin : "no skin");
        EXPECT_EQ(leave.top, (client.Height() - row.height) / 2) << (row.skin ? row.skin : "no skin");
    }
    skin.UnloadSkin();
    DeleteFileA(named.c_str());
    DeleteFileA(bare.c_str());
}

// The table's cloth colour is the skin's, or the default one without a skin or without the key.
TEST_F(MainFramePanes, TableTakesItsColourFromTheSkin)
{
    const std::string coloured = TempPath("zelk_skin_table_");
    const std::string bare = TempPath("zelk_skin_table_bare_");
    WritePrivateProfileStringA("CommColors", "TableColor", "16 52 104", coloured.c_str());
    WritePrivateProfileStringA("SKIN", "Name", "bare", bare.c_str());
    struct Row {
        const char* skin;  // none: no skin loaded
        COLORREF color;
    };
    const Row rows[] = {
        {coloured.c_str(), RGB(16, 52, 104)},
        {bare.c_str(), 0x4000},
        {nullptr, 0x4000},
    };
    CGameSkinManager& skin = *app.GetSkin();
    for (const Row& row : rows) {
        skin.UnloadSkin();
        if (row.skin) skin.SetSkinPath(row.skin);
        frame->GetTable()->LoadSkin();
        EXPECT_EQ(frame->GetTable()->GetTableColor(), row.color) << (row.skin ? row.skin : "no skin");
    }
    skin.UnloadSkin();
    DeleteFileA(coloured.c_str());
    DeleteFileA(bare.c_str());
}

TEST_F(MainFramePanes, OperatePaneWithoutSkinBitmapTakesTheTablesColour)
{
    // No skin library here, so no "OperateBK": the pane is filled with the table's cloth colour.
    const HDC screen = ::GetDC(nullptr);
    const HDC memory = ::CreateCompatibleDC(screen);
    const HBITMAP canvas = ::CreateCompatibleBitmap(screen, 400, 100);
    ::ReleaseDC(nullptr, screen);
    const HGDIOBJ old = ::SelectObject(memory, canvas);
    frame->GetOperateView()->SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(memory));
    EXPECT_EQ(::GetPixel(memory, 5, 5), frame->GetTable()->GetTableColor());
    ::SelectObject(memory, old);
    ::DeleteObject(canvas);
    ::DeleteDC(memory);
}

// Closing during a game after two leave requests, or in a room that forbids asking, shows one
// of two countdown boxes instead of the request box: the one that tells to play on always
// stays, the question leaves unless answered with Cancel.
TEST_F(MainFramePanes, ClosingDuringAGameShowsTheRoomsCountdownBox)
{
    const std::string playOn = "生命不息，战斗不止，请继续游戏。\r\n(如果有玩家长时间不活动，请您等待2分钟后再退出)";
    const std::string question = "游戏还没有结束，现在退出要扣你分，还要扣你银子。确定退出吗？";
    struct Row {
        int made;
        uint32_t options, flags;
        int answer;
        const std::string& text;
        int type;
        bool leaves;
    };
    const Row rows[] = {
        {2, 0, 0, IDOK, question, 0x21, true},
        {2, 0, 0, IDCANCEL, question, 0x21, false},
        {3, 0, 0, IDNO, question, 0x21, true},
        {2, ROOM_OPTION_NO_LEAVE_IN_GAME, 0, IDOK, playOn, 0, false},
        {0, 0, ROOM_FLAG_RANDOM_SEATING, IDOK, playOn, 0, false},
        {2, ROOM_OPTION_NO_LEAVE_IN_GAME, ROOM_FLAG_RANDOM_SEATING, IDOK, playOn, 0, false},
    };
    for (const Row& row : rows) {
        const std::string trace = std::to_string(row.made) + " requests, options " + std::to_string(row.options) +
                                  ", flags " + std::to_string(row.flags) + ", answer " + std::to_string(row.answer);
        CString line;
        line.Format("\"7|127.0.0.1|%d|0|0|%d|%d|0|0|0|包王|0|%u|%u|0\"", CTestZelkApp::kRoomId, kMe,
                    CTestZelkApp::kTableNo, row.options, row.flags);
        ASSERT_TRUE(app.ParseLaunchText(line)) << trace;
        GameInfoRecord& table = app.m_state.GetRecord();
        table = GameInfoRecord{};
        for (int i = 0; i < row.made; ++i) CountLeaveRequest(table, 0);
        app.boxes.clear();
        app.boxAnswer = row.answer;
        EXPECT_EQ(frame->ConfirmExit() != 0, row.leaves) << trace;
        ASSERT_EQ(app.boxes.size(), 1u) << trace;
        EXPECT_EQ(app.boxes[0].text, row.text) << trace;
        EXPECT_EQ(app.boxes[0].countdown, 5) << trace;
        EXPECT_EQ(app.boxes[0].type, row.type) << trace;
        EXPECT_EQ(app.connection.m_calls, 0) << trace;
    }
}
