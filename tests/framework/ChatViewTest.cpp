// The chat pane as a real window in a parent: every notice line for its record, sending with the
// 61-byte cut and the 2-second gate, the welcome, notices and links, the emoticon picker, and the
// looker-on who leaves named before the player list clears the record.
#include <gtest/gtest.h>

#include <ole2.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "FrameworkTestRes.h"
#include "RecordingFrame.h"
#include "TestGameApp.h"
#include "framework/GameChatView.h"
#include "framework/GameConnection.h"
#include "framework/GameMessages.h"
#include "framework/GameNotifyHandler.h"
#include "net/PvkTextField.h"
#include "platform/mfc/afxwin.h"
#include "rules/protocol/GameNotifications.h"
#include "rules/protocol/GameRequests.h"
#include "tests/support/Pump.h"
#include "tests/support/TestBitmap.h"

namespace {

constexpr int kOther = 600;    // "left", a player (not a member)
// Not seated by the hall helper alone: SetUp adds this record by hand, in my own chair. The id 999
// used in some rows belongs to nobody, so it stands for a sender that can't be found.
constexpr int kLooker = 700;   // "watcher", a looker-on
constexpr int kMe = CTestGameApp::kUserId;  // "hall-me", a member

// Records outgoing chat instead of sending it. The first string of a pair tells which of the two
// requests was used, and the order of the vector is the order of sending. Both overrides return
// TRUE, so the pane goes on as after a successful send.
class ChatConnection : public CGameConnection {
public:
    std::vector<std::pair<std::string, std::string>> sent;  // request, text
    BOOL SendChat(const char* chat) override
    {
        sent.emplace_back("chat", chat);
        return TRUE;
    }
    BOOL SendTableChat(const char* chat) override
    {
        sent.emplace_back("table", chat);
        return TRUE;
    }
};

// Gives the pane the recording connection and takes down each address it wants opened, with its
// sign flag, so that no browser starts during a test.
class ChatApp : public CTestGameApp {
public:
    ChatConnection connection;
    std::vector<std::pair<std::string, BOOL>> opened;
    // A nonzero lookerOn makes the local user a looker-on at the same chair; 0 makes a player.
    explicit ChatApp(int lookerOn = 0) : CTestGameApp(kChair, lookerOn) {}
    CGameConnection* GetConnection() override { return &connection; }
    void OpenUrl(const char* address, BOOL sign) override { opened.emplace_back(address, sign); }
};

// The pane with its log from the test template, its clock in the test's hand, and every
// WM_CHAT_APPEND it receives recorded.
class CTestChatPane : public CGameChatView {
public:
    // The log's control id has to be set before the window exists, because the log is a control of
    // the dialog template and is looked up by that id.
    CTestChatPane() : CGameChatView(IDD_TEST_CHAT) { SetLogControlId(IDC_TEST_CHAT_LOG); }
    std::vector<std::string> lines;
    // Moves only through AdvanceBy, so the 2000 ms gate is tested to the millisecond whatever the
    // speed of the machine.
    DWORD now = 100000;
    void AdvanceBy(DWORD ms) { now += ms; }

protected:
    DWORD Now() const override { return now; }
    // wParam carries a pointer to NUL-terminated text. It is copied into a string of its own here,
    // since the sender's buffer need not outlive the message. The base handler then runs as usual,
    // so the line also lands in the real log.
    LRESULT OnRecordedAppend(WPARAM wParam, LPARAM lParam)
    {
        lines.emplace_back(reinterpret_cast<const char*>(wParam));
        return CGameChatView::OnChatAppend(wParam, lParam);
    }
    // The pane is a member of the fixture, not a heap object. MFC views delete themselves at this
    // point by default, which would free memory that was never allocated on its own.
    void PostNcDestroy() override {}
    DECLARE_MESSAGE_MAP()
};
// MFC searches the most derived map first, so WM_CHAT_APPEND reaches the recorder before the
// pane's own handler; every other message falls through to CGameChatView.
BEGIN_MESSAGE_MAP(CTestChatPane, CGameChatView)
    ON_MESSAGE(WM_CHAT_APPEND, OnRecordedAppend)
END_MESSAGE_MAP()

// A notice body: words and texts at their offsets.
struct Field {
    // In bytes from the start of the body.
    int offset;
    int32_t word;
    // When set, the text is copied and word is ignored.
    const char* text = nullptr;
};
// The body starts zeroed, so words a row does not mention read as 0 and shorter texts end in a
// NUL. Later fields overwrite earlier ones. A text is cut at the end of the body: Body(18,
// {Text(16, "abcdef")}) has room for 18 - 16 = 2 bytes and keeps "ab". Words are not cut, so a
// word's offset must leave four bytes before the end, and no offset may exceed the size.
std::vector<uint8_t> Body(int size, std::initializer_list<Field> fields)
{
    std::vector<uint8_t> body(size);
    for (const Field& f : fields) {
        // A text without its NUL when it fills the body to its end.
        if (f.text) std::memcpy(body.data() + f.offset, f.text, std::min<size_t>(std::strlen(f.text), size - f.offset));
        else std::memcpy(body.data() + f.offset, &f.word, sizeof f.word);
    }
    return body;
}
Field Text(int offset, const char* text)
{
    return {offset, 0, text};
}

// Builds a seated application, a hidden parent and a live pane. GoogleTest makes a new fixture for
// each test, so the clock, the recorded lines and the sent requests never carry over from one test
// to the next.
class ChatPaneTest : public ::testing::Test {
protected:
    explicit ChatPaneTest(int lookerOn = 0, uint32_t roomFlags = 0) : app(lookerOn), roomFlags(roomFlags) {}
    void SetUp() override
    {
        // Paired with OleUninitialize in TearDown, which runs only after the windows are gone, so
        // whatever they hold of OLE can still be released.
        OleInitialize(nullptr);
        // Loading the library registers the rich edit window class. Without it the template's log
        // control could not be created, and so neither could the pane.
        ASSERT_TRUE(CChatRichEditCtrl::LoadRichEdit20());
        // Comes before the pane is created, so the pane finds the user, table and room flags
        // already in place from its first message on.
        SeatFromHall(app, roomFlags);
        // The looker-on shares my chair number, taken from the application after seating; that is
        // why this step follows SeatFromHall.
        UserRecord looker = MakeUser(kLooker, 0, "watcher", 0, 1);
        looker.chairNo = app.GetChairNo();
        app.AddLookerOn(looker);
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "chat", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 400, 300, nullptr,
                                    nullptr));
        ASSERT_TRUE(pane.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &parent,
                                AFX_IDW_PANE_FIRST, nullptr));
        // A frame would normally trigger this once its views exist. The parent here is a plain
        // CWnd, so the test has to call it.
        pane.OnInitialUpdate();
    }
    void TearDown() override
    {
        // The pane goes first, while its parent still exists; the check allows for a window that
        // was never created because an ASSERT in SetUp stopped early.
        if (pane.m_hWnd) pane.DestroyWindow();
        parent.DestroyWindow();
        OleUninitialize();
    }
    // What one call wrote: the pane's own lines, then the application's chat lines.
    std::vector<std::string> Written(const std::function<void()>& call)
    {
        // Both lists are emptied first, so the result holds nothing from earlier calls. Lines from
        // the two sources are joined one list after the other: the order within each is kept, but
        // the order between them is not.
        pane.lines.clear();
        app.m_chatLines.clear();
        call();
        std::vector<std::string> all = pane.lines;
        all.insert(all.end(), app.m_chatLines.begin(), app.m_chatLines.end());
        return all;
    }
    // Sets the text directly rather than by keystrokes. The typing limit of an edit control does
    // not apply to SetWindowText, which lets a test put in more bytes than a user could type.
    void Type(const std::string& text) { pane.GetInputBox().SetWindowText(text.c_str()); }
    std::string InputText()
    {
        CString text;
        pane.GetInputBox().GetWindowText(text);
        return text.GetString();
    }

    // Declared before the windows, so it is constructed before them and destroyed after them.
    ChatApp app;
    uint32_t roomFlags;
    CWnd parent;
    CTestChatPane pane;
};

using Lines = std::vector<std::string>;

// One call on the pane and what it must write. An empty list means that the call has to stay
// silent, not that its output is unchecked.
struct NoticeRow {
    const char* what;
    std::function<void(CGameChatView&, CGameApp&)> call;
    Lines expected;
};

// Passes the body's real size as the length, so hooks see exactly where the data ends. The hook is
// a pointer to a member of the base class, and a virtual one still runs the override.
void Data(CGameChatView& pane, void (CGameChatView::*hook)(const uint8_t*, int), const std::vector<uint8_t>& body)
{
    (pane.*hook)(body.data(), static_cast<int>(body.size()));
}

}  // namespace

TEST_F(ChatPaneTest, EveryNoticeHookWritesItsExactLines)
{
    using V = CGameChatView;
    // The rows run in order on one pane. The lambdas look users up only when they run, against the
    // records SetUp has seated. Many rows come in pairs that differ in a single field, so that a
    // failure points at the branch that field selects: the relayed line and the one from a
    // stranger, for instance, differ only in the sender's id.
    const NoticeRow rows[] = {
        {"looker entered", [](V& p, CGameApp& a) { p.OnLookerEntered(a.FindUser(kLooker)); },
         {" <c=2906200>watcher进入旁观 \r\n"}},
        {"looker left", [](V& p, CGameApp& a) { p.OnLookerLeft(a.FindUser(kLooker)); }, {" <c=2906200>watcher退出旁观 \r\n"}},
        {"player entered", [](V& p, CGameApp& a) { p.OnPlayerEntered(a.FindUser(kOther)); }, {" <c=255>left进入第5桌 \r\n"}},
        {"player left", [](V& p, CGameApp& a) { p.OnPlayerLeft(a.FindUser(kOther)); }, {" <c=255>left离开第5桌 \r\n"}},
        {"I left", [](V& p, CGameApp& a) { p.OnPlayerLeft(a.FindUser(kMe)); }, {" <c=255>您离开第5桌 \r\n"}},
        {"random seating", [](V& p, CGameApp&) { p.OnRandomSeating(nullptr, 0); }, {" <c=255>您已经被随机分配到第5桌\r\n"}},
        {"table moved", [](V& p, CGameApp&) { p.OnTableMoved(nullptr, 0); }, {" <c=255>您已经被换到第5桌\r\n"}},
        {"seat names", [](V& p, CGameApp&) { p.OnSeatNames(nullptr, 0); }, {}},
        {"relayed line", [](V& p, CGameApp&) { Data(p, &V::OnChatRelay, Body(128, {{0, kOther}, Text(48, "hi")})); },
         {" left说：<c=8421440>hi\r\n"}},
        {"relayed emoticon", [](V& p, CGameApp&) { Data(p, &V::OnChatRelay, Body(128, {{0, kOther}, Text(48, "<><z=7>")})); },
         {" left说：<c=8421440><><z=7>\r\n"}},
        {"relayed from a stranger", [](V& p, CGameApp&) { Data(p, &V::OnChatRelay, Body(128, {{0, 999}, Text(48, "hi")})); }, {}},
        {"table line of mine", [](V& p, CGameApp&) { Data(p, &V::OnTableChat, Body(128, {{0, kMe}, {8, 8}, Text(36, "好的")})); },
         {" 我说：好的\r\n"}},
        {"table line", [](V& p, CGameApp&) { Data(p, &V::OnTableChat, Body(128, {{0, kOther}, {8, 8}, Text(36, "ok")})); },
         {" left说：ok\r\n"}},
        {"table line of a stranger", [](V& p, CGameApp&) { Data(p, &V::OnTableChat, Body(128, {{0, 999}, {8, 8}, Text(36, "ok")})); }, {}},
        {"table server text", [](V& p, CGameApp&) { Data(p, &V::OnTableChat, Body(128, {{0, 999}, {8, 2}, Text(36, "<c=255>srv\r\n")})); },
         {"<c=255>srv\r\n"}},
        {"table line of another type", [](V& p, CGameApp&) { Data(p, &V::OnTableChat, Body(128, {{0, kOther}, {8, 5}, Text(36, "x")})); }, {}},
        {"call", [](V& p, CGameApp&) { Data(p, &V::OnCallPlayer, Body(40, {{0, kOther}, {16, kMe}})); },
         {" left呼叫 <c=32768>hall-me\r\n"}},
        {"safe box out", [](V& p, CGameApp&) { Data(p, &V::OnSilverMoved, Body(28, {{0, kOther}, {8, 1}, {12, 50}, {16, 150}})); },
         {"【保险箱】<c=255>left<>从保险箱中取出<c=255>50<>两银子, 现有<c=255>150<>两银子 \r\n"}},
        {"safe box out, base silver",
         [](V& p, CGameApp&) { Data(p, &V::OnSilverMoved, Body(28, {{0, kOther}, {8, 1}, {12, 50}, {16, 150}, {20, 500}})); },
         {"【保险箱】<c=255>left<>从保险箱中取出<c=255>50<>两银子, 现有<c=255>150<>两银子 \r\n",
          "【保险箱】当前基础银为<c=255>500<>两 \r\n"}},
        {"safe box in", [](V& p, CGameApp&) { Data(p, &V::OnSilverMoved, Body(28, {{0, kMe}, {8, 2}, {12, 5}, {16, 6}})); },
         {"【保险箱】<c=255>hall-me<>存入<c=255>5<>两银子到保险箱, 现有<c=255>6<>两银子 \r\n"}},
        {"subsidy", [](V& p, CGameApp&) { Data(p, &V::OnSilverMoved, Body(28, {{0, kMe}, {8, 3}, {12, 300}, {20, 200}, {24, 1}})); },
         {"<c=255>【系统】<>hall-me领取了低保到后备箱, 共<c=255>300<>两银子 \r\n", "<c=255>【系统】<>当前基础银为<c=255>200<>两 \r\n"}},
        {"subsidy to the game", [](V& p, CGameApp&) { Data(p, &V::OnSilverMoved, Body(28, {{0, kMe}, {8, 3}, {12, 300}})); },
         {"<c=255>【系统】<>hall-me领取了低保到游戏, 共<c=255>300<>两银子 \r\n"}},
        {"reward", [](V& p, CGameApp&) { Data(p, &V::OnSilverMoved, Body(28, {{0, kMe}, {8, 4}, {12, 9}, {16, 99}})); },
         {" <z=vn系统通知> <c=255>hall-me<>领取了<c=255>9<>两银子奖励到游戏, 现有<c=255>99<>两银子 \r\n"}},
        {"other kind, base silver", [](V& p, CGameApp&) { Data(p, &V::OnSilverMoved, Body(28, {{0, kMe}, {8, 7}, {20, 10}})); },
         {"【保险箱】当前基础银为<c=255>10<>两 \r\n"}},
        {"recharge of score here for another",
         [](V& p, CGameApp&) { Data(p, &V::OnRecharge, Body(116, {{0, kOther}, {4, 2}, {8, 1}, {12, CTestGameApp::kGameId}, {24, 900}, {32, 50}})); },
         {" <z=vn系统通知> 玩家[left]得到了<c=255>50<>积分, 现有<c=255>900<>积分 \r\n"}},
        {"recharge of silver here for me",
         [](V& p, CGameApp&) { Data(p, &V::OnRecharge, Body(116, {{0, kMe}, {4, 2}, {8, 0}, {12, CTestGameApp::kGameId}, {24, 70}, {32, 20}, {40, 2}})); },
         {" <z=vn系统通知> 您充值活动奖励成功 得到了<c=255>20<>两银子, 现有<c=255>70<>两银子 \r\n"}},
        {"recharge in another game",
         [](V& p, CGameApp&) { Data(p, &V::OnRecharge, Body(116, {{0, kMe}, {4, 2}, {8, 2}, {12, 99}, {24, 8}, {32, 3}})); },
         {" <z=vn系统通知> 您在其他游戏得到了<c=255>3<>晶贝, 现有<c=255>8<>晶贝 \r\n"}},
        {"recharge to the safe box, both flags",
         [](V& p, CGameApp&) { Data(p, &V::OnRecharge, Body(116, {{0, kMe}, {4, 0}, {8, 0}, {32, 50}, {40, 3}})); },
         {" <z=vn系统通知> 您充值成功 得到了银子<c=255>50<>两, 请到保险箱领取 \r\n"}},
        {"recharge to the spare box", [](V& p, CGameApp&) { Data(p, &V::OnRecharge, Body(116, {{0, kMe}, {4, 1}, {8, 1}, {32, 6}})); },
         {" <z=vn系统通知> 您得到了积分<c=255>6<>, 请到后备箱领取 \r\n"}},
        {"recharge of an unknown currency", [](V& p, CGameApp&) { Data(p, &V::OnRecharge, Body(116, {{0, kMe}, {4, 0}, {8, 3}, {32, 6}})); }, {}},
        {"recharge to an unknown place", [](V& p, CGameApp&) { Data(p, &V::OnRecharge, Body(116, {{0, kMe}, {4, 3}, {8, 0}, {32, 6}})); }, {}},
        {"game result", [](V& p, CGameApp&) { Data(p, &V::OnGameResult, Body(16, {{0, kMe}, {4, 3}, {8, 2}, {12, -12}})); },
         {"<c=255>【系统】<>您刚刚进行的[包王]游戏桌号[3]，椅子号[2],结果为：积分<c=255>-12<>。 \r\n"}},
        {"amulet", [](V& p, CGameApp&) { Data(p, &V::OnMemberAmulet, Body(68, {{0, 1}, {4, kOther}, {8, kMe}, {12, kMe}, {36, 20}, {40, 30}})); },
         {" <c=15114240>hall-me<>发动<c=15114240>会员积分护身符<>技能，补回<c=255>30<>分\r\n"}},
        {"amulet without its flag", [](V& p, CGameApp&) { Data(p, &V::OnMemberAmulet, Body(68, {{0, 2}, {8, kMe}, {40, 30}})); }, {}},
        {"my new clothes", [](V& p, CGameApp&) { Data(p, &V::OnClothingChanged, Body(12, {{0, kMe}})); },
         {" <c=255>我穿上了一件新服装! \r\n"}},
        {"new clothes", [](V& p, CGameApp&) { Data(p, &V::OnClothingChanged, Body(12, {{0, kOther}})); },
         {" <c=255>left穿上了一件新服装! \r\n"}},
        {"a looker-on's new clothes", [](V& p, CGameApp&) { Data(p, &V::OnClothingChanged, Body(12, {{0, kLooker}})); }, {}},
        {"membership", [](V& p, CGameApp&) { Data(p, &V::OnMembershipChanged, Body(12, {{0, kOther}, {8, 1}})); },
         {" <c=255>left成为了会员 \r\n"}},
        {"my membership ends", [](V& p, CGameApp&) { Data(p, &V::OnMembershipChanged, Body(12, {{0, kMe}, {8, 0}})); },
         {" <c=255>我的会员身份到期 \r\n"}},
        {"a looker-on's membership", [](V& p, CGameApp&) { Data(p, &V::OnMembershipChanged, Body(12, {{0, kLooker}, {8, 1}})); }, {}},
        {"lottery text", [](V& p, CGameApp&) { Data(p, &V::OnLotteryState, Body(64, {Text(40, "<c=255>抽奖\r\n")})); },
         {"<c=255>抽奖\r\n"}},
        {"lottery counters",
         [](V& p, CGameApp&) { Data(p, &V::OnLotteryState, Body(64, {{0, 9}, {4, 1}, {8, 2}, {12, 3}, {16, 4}, {20, 5}})); },
         {"myID=5001, ntfID=9, \r\n剩余：1, 已玩：2, 3局一抽, 最大：4, 已用：5\r\n"}},
        {"lottery counters, second form",
         [](V& p, CGameApp&) { Data(p, &V::OnLotteryStateEx, Body(40, {{0, 9}, {4, 4}, {8, 3}, {12, 1}, {16, 2}, {20, 5}})); },
         {"myID=5001, ntfID=9, \r\n剩余：1, 已玩：2, 3局一抽, 最大：4, 已用：5\r\n"}},
        {"lottery text, second form", [](V& p, CGameApp&) { Data(p, &V::OnLotteryStateEx, Body(40, {Text(24, "t")})); }, {"t"}},
        {"draw refused", [](V& p, CGameApp&) { Data(p, &V::OnLotteryDraw, Body(64, {{4, -1}, {8, 5}, Text(32, "明天再来")})); },
         {"<c=255>【系统】<>明天再来\r\n"}},
        {"draw of nothing", [](V& p, CGameApp&) { Data(p, &V::OnLotteryDraw, Body(64, {{4, 0}, Text(32, "无")})); },
         {"<c=255>【系统】<>无\r\n"}},
        {"draw with a code",
         [](V& p, CGameApp&) {
             // The counters do not stand in the order in which they are printed: offsets 12, 20,
             // 24, 28 and 16 hold 1, 2, 3, 4 and 5, which the line shows in that sequence.
             // Distinct values make any swapped pair visible. With a text at 48 the line ends in
             // that code, and the 100 at offset 8 does not appear.
             Data(p, &V::OnLotteryDraw, Body(64, {{4, 1}, {8, 100}, {12, 1}, {16, 5}, {20, 2}, {24, 3}, {28, 4}, Text(32, "银子"), Text(48, "A7")}));
         },
         {"抽中银子, 代号A7\r\n剩余：1, 已玩：2, 3局一抽, 最大：4, 已用：5\r\n"}},
        {"draw of an amount",
         [](V& p, CGameApp&) {
             // With nothing at offset 48, the 100 from offset 8 follows the name directly. The
             // word at offset 4 is 0 here just as in the "draw of nothing" row; what sets the two
             // apart is the 100, which is 0 there and leaves only the system text.
             Data(p, &V::OnLotteryDraw, Body(64, {{4, 0}, {8, 100}, {12, 1}, {16, 5}, {20, 2}, {24, 3}, {28, 4}, Text(32, "银子")}));
         },
         {"抽中银子100\r\n剩余：1, 已玩：2, 3局一抽, 最大：4, 已用：5\r\n"}},
        {"broadcast", [](V& p, CGameApp&) { Data(p, &V::OnLotteryBroadcast, Body(96, {{16, 1}, Text(20, "甲"), Text(52, "中了")})); },
         {"<c=255>【系统】<>收到广播[抽奖]\r\n来自:甲, 信息:中了\r\n"}},
        {"broadcast of another kind", [](V& p, CGameApp&) { Data(p, &V::OnLotteryBroadcast, Body(96, {{16, 2}, Text(52, "x")})); }, {}},
        {"system text", [](V& p, CGameApp&) { Data(p, &V::OnSystemMessage, Body(40, {Text(16, "维护")})); },
         {"<c=255>【系统】<>维护\r\n"}},
        {"system text cut at the body", [](V& p, CGameApp&) { Data(p, &V::OnSystemMessage, Body(18, {Text(16, "abcdef")})); },
         {"<c=255>【系统】<>ab\r\n"}},
    };
    for (const NoticeRow& row : rows) {
        // The row's name goes into the message because all rows share this one line. EXPECT lets
        // the remaining rows run after a mismatch.
        EXPECT_EQ(Written([&] { row.call(pane, app); }), row.expected) << row.what;
    }
}

// TEST_F builds its fixture without arguments, so each mix of role and room flags needs a class of
// its own.
class HiddenTablePlayer : public ChatPaneTest {
protected:
    HiddenTablePlayer() : ChatPaneTest(0, ROOM_FLAG_HIDDEN_TABLES) {}
};
class HiddenTableLooker : public ChatPaneTest {
protected:
    HiddenTableLooker() : ChatPaneTest(1, ROOM_FLAG_HIDDEN_TABLES) {}
};

TEST_F(HiddenTablePlayer, SeesNoTablesNorPlayersComingAndGoing)
{
    EXPECT_EQ(Written([&] { pane.OnPlayerEntered(app.FindUser(kOther)); }), Lines{});
    EXPECT_EQ(Written([&] { pane.OnPlayerLeft(app.FindUser(kOther)); }), Lines{});
    EXPECT_EQ(Written([&] { pane.OnTableMoved(nullptr, 0); }), Lines{});
    // The seating notice is still written, but in a wording without the table number.
    EXPECT_EQ(Written([&] { pane.OnRandomSeating(nullptr, 0); }), Lines{" <c=255>随机分桌成功，游戏开始\r\n"});
    // The position is left blank where an ordinary room names the table.
    EXPECT_EQ(Written([&] { pane.SendMessage(WM_GAME_ENTERED); }),
              Lines{" 欢迎来到<s=180,c=10715996,e=b>\r\n<> 您的位置： \r\n"});
}

// The same room flag as for the player above, but the looker-on role lifts the hiding for players
// coming, going and being seated.
TEST_F(HiddenTableLooker, SeesEveryLineWithItsTable)
{
    EXPECT_EQ(Written([&] { pane.OnPlayerEntered(app.FindUser(kOther)); }), Lines{" <c=255>left进入第5桌 \r\n"});
    EXPECT_EQ(Written([&] { pane.OnPlayerLeft(app.FindUser(kOther)); }), Lines{" <c=255>left离开第5桌 \r\n"});
    EXPECT_EQ(Written([&] { pane.OnRandomSeating(nullptr, 0); }), Lines{" <c=255>您已经被随机分配到第5桌\r\n"});
    EXPECT_EQ(Written([&] { pane.OnTableMoved(nullptr, 0); }), Lines{});  // in such a room never
}

TEST_F(ChatPaneTest, WelcomesWithTheTableShowsTheInputAndReachesTheLog)
{
    // The input stays hidden until WM_GAME_ENTERED arrives; the same check after the message shows
    // that this is what reveals it.
    EXPECT_FALSE(pane.GetInputBox().GetStyle() & WS_VISIBLE);
    EXPECT_EQ(Written([&] { pane.SendMessage(WM_GAME_ENTERED); }),
              Lines{" 欢迎来到<s=180,c=10715996,e=b>\r\n<> 您的位置： 第5桌\r\n"});
    EXPECT_TRUE(pane.GetInputBox().GetStyle() & WS_VISIBLE);
    // The application's chat line goes to the same log.
    pane.AppendChatLine("<c=255>x\r\n");
    // Only the WM_CHAT_APPEND recorder fills this list, so the line must have come through that
    // message rather than straight into the control.
    EXPECT_EQ(pane.lines.back(), "<c=255>x\r\n");
    // Only a length above zero is asked for, since the control strips the tags and the visible
    // text is shorter than the line.
    EXPECT_GT(pane.GetLog().GetTextLength(), 0);
    pane.SendMessage(WM_CHAT_CLEAR);
    EXPECT_EQ(pane.GetLog().GetTextLength(), 0);
}

TEST_F(ChatPaneTest, TableChatIsCutAtALimitOnACharacterBoundaryAndGated)
{
    // The box itself takes no more than one line may carry.
    HWND edit = GetWindow(pane.GetInputBox().m_hWnd, GW_CHILD);
    // The input box is a combo box, and the limit belongs to the edit control inside it, its first
    // child. Without that handle the next check would ask nothing.
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), CGameChatView::INPUT_BYTES);

    // 100 single bytes: the first 61 go.
    Type(std::string(100, 'a'));
    // The command carries notification code 0 in its high word. It takes the table route: the
    // request is "table", and the pane writes no line of its own for it.
    EXPECT_EQ(Written([&] { pane.SendMessage(WM_COMMAND, CGameChatView::INPUT_ID); }), Lines{});  // no echo
    ASSERT_EQ(app.connection.sent.size(), 1u);
    EXPECT_EQ(app.connection.sent[0].first, "table");
    EXPECT_EQ(app.connection.sent[0].second, std::string(61, 'a'));
    EXPECT_EQ(InputText(), "");
    // The sent text leaves the edit field, and the box's list gains one entry.
    EXPECT_EQ(pane.GetInputBox().GetCount(), 1);

    // Within 2 s nothing goes, and the text stays.
    pane.AdvanceBy(1999);
    // 2 + 40 * 2 = 82 bytes, as each of these characters takes two bytes in the narrow string. The
    // two leading letters are even in number, so every character starts at an even offset and the
    // odd limit of 61 falls in the middle of one.
    const std::string chinese = "ab" + [] {
        std::string s;
        for (int i = 0; i < 40; ++i) s += "好";
        return s;
    }();
    Type(chinese);
    // 1999 ms after the first send, one short of the gate. The call must neither send nor clear
    // the input, or the user would lose the text.
    pane.SendTableChat();
    EXPECT_EQ(app.connection.sent.size(), 1u);
    EXPECT_EQ(InputText(), chinese);
    // Emoticons go through the same gate as text, so this is held back too.
    pane.SendEmoticon(3);
    EXPECT_EQ(app.connection.sent.size(), 1u);

    // Two bytes and 29.5 characters fit in 61: the half character stays out.
    pane.AdvanceBy(1);
    // Exactly 2000 ms after the last real send, so the boundary itself is open. It also shows that
    // the two refused tries did not restart the wait; had they done so, only 1 ms would have
    // passed.
    pane.SendTableChat();
    ASSERT_EQ(app.connection.sent.size(), 2u);
    // "ab" and 29 characters make 2 + 58 = 60 bytes. Byte 61 would be the first half of the 30th
    // character, so it is dropped rather than sent alone.
    EXPECT_EQ(app.connection.sent[1].second, chinese.substr(0, 60));

    // Empty input sends nothing and leaves the gate alone.
    pane.AdvanceBy(5000);
    Type("");
    // The gate has been open for a while by now, so the empty input alone accounts for nothing
    // being sent.
    pane.SendTableChat();
    EXPECT_EQ(app.connection.sent.size(), 2u);
}

TEST_F(ChatPaneTest, ChatAndEmoticonsAreEchoed)
{
    Type("hi");
    // Unlike table chat, this route writes the line locally as well. The colour tag and the
    // closing <> belong to the echo only; the request checked below carries the bare "hi".
    EXPECT_EQ(Written([&] { pane.SendChat(); }), Lines{" 我说：<c=8421440>hi<>\r\n"});
    // The chat above closed the gate, and without this step the emoticon would be refused.
    pane.AdvanceBy(2000);
    EXPECT_EQ(Written([&] { pane.SendMessage(WM_EMOTICON_CHOSEN, 7); }), Lines{" 我说：<><z=7>\r\n"});
    ASSERT_EQ(app.connection.sent.size(), 2u);
    EXPECT_EQ(app.connection.sent[0], (std::pair<std::string, std::string>("chat", "hi")));
    EXPECT_EQ(app.connection.sent[1], (std::pair<std::string, std::string>("chat", "<><z=7>")));
    // Fills the box without sending, so the user can go on typing after the name. The pointer is
    // valid for the whole call, since SendMessage returns only after the handler has run.
    pane.SendMessage(WM_CHAT_SET_INPUT, reinterpret_cast<WPARAM>("left,"));
    EXPECT_EQ(InputText(), "left,");
}

TEST_F(ChatPaneTest, NoticesHaveLiveLinksAndOnlyWebAddressesAreOpened)
{
    // Three links in one line: one with a web target, one with a script target, and one without a
    // target of its own, whose visible text has to serve.
    const char* line = "<l=http://www.rarivero.com/a,e=lp>go<> <l=javascript:alert(1),e=l>bad<> <e=l>file:///c:/x<>\r\n";
    pane.SendMessage(WM_CHAT_APPEND, reinterpret_cast<WPARAM>(line));
    BOOL sign = FALSE;
    // The same line sent as ordinary chat registers no target, so another player can't plant a
    // clickable link by typing the tags.
    EXPECT_EQ(pane.GetLog().GetLinkTarget("go", sign), "");  // plain chat: no live link

    pane.AppendNotice(line);
    EXPECT_EQ(pane.GetLog().GetLinkTarget("go", sign), "http://www.rarivero.com/a");
    // The message carries the clicked text, and the pane finds the target from it. The four clicks
    // try a web target, a script target, a file address as text and a plain web address with
    // blanks around it.
    pane.SendMessage(WM_CHAT_LINK_CLICKED, reinterpret_cast<WPARAM>("go"), 0);
    pane.SendMessage(WM_CHAT_LINK_CLICKED, reinterpret_cast<WPARAM>("bad"), 0);
    pane.SendMessage(WM_CHAT_LINK_CLICKED, reinterpret_cast<WPARAM>("file:///c:/x"), 0);
    pane.SendMessage(WM_CHAT_LINK_CLICKED, reinterpret_cast<WPARAM>(" https://x.example/p "), 0);
    // Two of the four get through. The script and file addresses are dropped, and the plain one
    // loses its blanks.
    ASSERT_EQ(app.opened.size(), 2u);
    EXPECT_EQ(app.opened[0], (std::pair<std::string, BOOL>("http://www.rarivero.com/a", TRUE)));
    // This text was never marked up as a link in the log, so there is no sign flag to go with it
    // and FALSE is expected.
    EXPECT_EQ(app.opened[1], (std::pair<std::string, BOOL>("https://x.example/p", FALSE)));
}

// A click on a live link in the log: its text is taken from its character range, the user's
// selection is left as it was, and the link's target is opened with its sign flag; the mouse
// going up or moving over the link opens nothing and goes on to default processing.
TEST_F(ChatPaneTest, AClickedLinkOpensItsTargetAndKeepsTheSelection)
{
    pane.AppendNotice("ab <l=https://www.rarivero.com/n,e=lp>notice<>\r\n");
    // Lies outside the link's range on purpose: if reading the link's text moved the selection and
    // left it there, the last two checks would see 3 and 9 instead of 0 and 1.
    CHARRANGE selection = {0, 1};
    pane.GetLog().SetSel(selection);
    ENLINK link = {};
    link.nmhdr.hwndFrom = pane.GetLog().m_hWnd;
    link.nmhdr.idFrom = IDC_TEST_CHAT_LOG;
    link.nmhdr.code = EN_LINK;
    // Positions in the visible text, without tags: "ab " fills 0 to 2, and the six letters of
    // "notice" run from 3 up to but not including 9.
    link.chrg = {3, 9};
    struct Case {
        UINT mouse;
        LRESULT result;
        size_t opened;
    };
    // The button press comes last because the count of opened addresses is cumulative: it has to
    // stay 0 through the first two messages and reach 1 only with the third. A result of 1 tells
    // the control that the message was handled; 0 lets it carry on.
    for (const Case& c : {Case{WM_MOUSEMOVE, 0, 0}, Case{WM_LBUTTONUP, 0, 0}, Case{WM_LBUTTONDOWN, 1, 1}}) {
        link.msg = c.mouse;
        EXPECT_EQ(pane.SendMessage(WM_NOTIFY, IDC_TEST_CHAT_LOG, reinterpret_cast<LPARAM>(&link)), c.result) << c.mouse;
        EXPECT_EQ(app.opened.size(), c.opened) << c.mouse;
    }
    // Stops here if nothing was opened, since the next line indexes the list.
    ASSERT_EQ(app.opened.size(), 1u);
    EXPECT_EQ(app.opened[0], (std::pair<std::string, BOOL>("https://www.rarivero.com/n", TRUE)));
    CHARRANGE after = {};
    pane.GetLog().GetSel(after);
    EXPECT_EQ(after.cpMin, 0);
    EXPECT_EQ(after.cpMax, 1);
}

TEST_F(ChatPaneTest, LaysOutTheLogAboveTheInputAndTheButtonBesideIt)
{
    // The layout follows the size message, so the pane is resized before anything is measured.
    pane.MoveWindow(0, 0, 300, 200);
    CRect client;
    pane.GetClientRect(&client);
    CRect box, button, log;
    pane.GetInputBox().GetWindowRect(&box);
    pane.GetEmoticonButton().GetWindowRect(&button);
    pane.GetLog().GetWindowRect(&log);
    // GetWindowRect gives screen coordinates; they are brought into the pane's own so that they
    // can be compared with its client area.
    pane.ScreenToClient(&box);
    pane.ScreenToClient(&button);
    pane.ScreenToClient(&log);
    // The input's height sets the whole layout, as it is also the side of the square button. If it
    // were 20 in a client area of 300 by 200, the log would be (0, 0, 300, 180), the input (0,
    // 180, 280, 200) and the button (280, 180, 300, 200).
    const int b = box.Height();
    ASSERT_GT(b, 0);
    EXPECT_EQ(log, CRect(0, 0, client.Width(), client.Height() - b));
    EXPECT_EQ(box, CRect(0, client.Height() - b, client.Width() - b, client.Height()));
    EXPECT_EQ(button, CRect(client.Width() - b, client.Height() - b, client.Width(), client.Height()));
    // Must lay out again by itself, as no resize follows: the input takes over the button's width.
    pane.ShowEmoticonButton(FALSE);
    pane.GetInputBox().GetWindowRect(&box);
    pane.GetEmoticonButton().GetWindowRect(&button);
    pane.ScreenToClient(&box);
    EXPECT_EQ(box.Width(), client.Width());
    // A width is the same in screen and client coordinates, so this rectangle needs no conversion.
    EXPECT_EQ(button.Width(), 0);
}

namespace {
void WriteBitmap(const std::filesystem::path& path) { WriteBitmapFile(path, 20, 20, RGB(0x40, 0x40, 0x40)); }
}  // namespace

TEST_F(ChatPaneTest, PickerHasOneCellPerNumberedBitmap)
{
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    const std::filesystem::path folder = std::filesystem::path(temp) / "zelk-faces";
    // Clears what an interrupted run may have left, because a stray bitmap would change the cell
    // count.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // The gap between 3 and 10 shows that the numbers need not be consecutive, and the third name
    // has no number, so it must get no cell.
    for (const char* name : {"3.bmp", "10.bmp", "smile.bmp"}) WriteBitmap(folder / name);
    // The full path matters: given a bare file name, this function writes to the Windows
    // directory.
    WritePrivateProfileStringA("Remark", "3", "笑", (folder / "face.ini").string().c_str());
    // The folder is handed over with its trailing backslash.
    pane.SetEmoticonDir((folder.string() + "\\").c_str());
    pane.SendMessage(WM_COMMAND, CGameChatView::EMOTICON_BUTTON_ID);
    CEmoticonPickerWnd& picker = pane.GetPicker();
    ASSERT_NE(picker.m_hWnd, nullptr);
    ASSERT_EQ(picker.GetCount(), 2);
    // Two cells fill only part of a row, yet the popup keeps the full width of ten cells of 24
    // pixels and is one row high.
    EXPECT_EQ(picker.GetPopupSize(), CSize(240, 24));
    std::vector<int> ids = {picker.GetCell(0).GetDlgCtrlID(), picker.GetCell(1).GetDlgCtrlID()};
    // Sorted because a directory listing promises no order; a cell's control id is the number in
    // its file name, not its position.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int>{3, 10}));
    EXPECT_TRUE(IsWindowVisible(picker.m_hWnd) || !IsWindowVisible(parent.m_hWnd));

    // A pick hides the picker and sends the emoticon.
    picker.SendMessage(WM_COMMAND, 10);
    EXPECT_FALSE(IsWindowVisible(picker.m_hWnd));
    ASSERT_EQ(app.connection.sent.size(), 1u);
    EXPECT_EQ(app.connection.sent[0].second, "<><z=10>");
    std::filesystem::remove_all(folder);
}

TEST(EmoticonPicker, ElevenEmoticonsMakeTwoRows)
{
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    const std::filesystem::path folder = std::filesystem::path(temp) / "zelk-faces-11";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // One more than the ten that fit in a row.
    for (int i = 1; i <= 11; ++i) WriteBitmap(folder / (std::to_string(i) + ".bmp"));
    CEmoticonPickerWnd picker;
    picker.SetFolder((folder.string() + "\\").c_str());
    ASSERT_TRUE(picker.CreatePicker(nullptr));
    EXPECT_EQ(picker.GetCount(), 11);
    // Ten cells in the first row and one in the second: 2 * 24 = 48 pixels high.
    EXPECT_EQ(picker.GetPopupSize(), CSize(240, 48));
    CRect cell;
    // Counted from 0, this is the eleventh cell, the first of the second row, hence x 0 and y 24.
    picker.GetCell(10).GetWindowRect(&cell);
    picker.ScreenToClient(&cell);
    EXPECT_EQ(cell.TopLeft(), CPoint(0, 24));
    picker.DestroyWindow();
    CEmoticonPickerWnd empty;
    empty.SetFolder("C:\\no-such-folder\\");
    // A missing folder is not an error: the window is still created, with no rows and so no
    // height.
    ASSERT_TRUE(empty.CreatePicker(nullptr));
    EXPECT_EQ(empty.GetPopupSize(), CSize(240, 0));
    empty.DestroyWindow();
    std::filesystem::remove_all(folder);
}

namespace {
// A player list that clears a looker-on's record as it removes its row.
class ClearingPlayers : public CGamePlayerHooks {
public:
    // Wipes the id and the name together, so any code that reads the record after this call finds
    // an empty user.
    void RemoveUser(UserRecord* user) override { std::memset(user, 0, sizeof *user); }
};
// Never created as a window. It only answers the notification handler's questions for the chat and
// player views.
class ChatFrame : public CGameFrameWnd {
public:
    CGameChatView* chat = nullptr;
    ClearingPlayers players;
    CGameChatHooks* GetChatView() override { return chat; }
    CGamePlayerHooks* GetPlayerView() override { return &players; }
    void PostNcDestroy() override {}  // the test owns the frame
};
}  // namespace

TEST_F(ChatPaneTest, ALookerOnLeavingIsNamedBeforeTheListClearsTheRecord)
{
    ChatFrame frame;
    frame.chat = &pane;
    // The handler is given no frame directly; it can reach this one only through the application's
    // main window.
    app.m_pMainWnd = &frame;
    CGameNotifyHandler handler;
    const std::vector<uint8_t> body = Body(8, {{0, kLooker}});
    // Goes through the handler rather than calling the pane's hook, because the order in which the
    // handler tells the views is what is being tested.
    const Lines written = Written([&] { handler.Dispatch(NTF_LOOKER_LEFT, body.data(), static_cast<int>(body.size())); });
    // The frame lives on this test's stack, so the application must let go of it before it is
    // destroyed and TearDown runs.
    app.m_pMainWnd = nullptr;
    // Had the player list been told first, the name would already be zeroed and "watcher" would be
    // absent from the line.
    EXPECT_EQ(written, Lines{" <c=2906200>watcher退出旁观 \r\n"});
    EXPECT_EQ(app.FindUser(kLooker), nullptr);
}
