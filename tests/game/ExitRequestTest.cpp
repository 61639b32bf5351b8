// Leaving a running game: what closing offers, the request box, and the answer popup.
#include "game/ExitAnswerPopup.h"
#include "game/ExitChoice.h"
#include "game/ExitRequestDlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "res/ZelkRes.h"
#include "rules/protocol/ZelkRequests.h"
#include "tests/game/RecordingConnection.h"
#include "tests/game/TestZelkApp.h"
#include "tests/support/MessageSink.h"
#include "tests/support/Pump.h"

namespace {

// The player's own chair, used both for the app object and as the index of that player's request
// count in the table record.
constexpr int kChair = 1;

// Keeps the chat lines the dialogs write.
class CChatApp : public CTestZelkApp {
public:
    CChatApp() : CTestZelkApp(kChair) {}
    void AddChatLine(const char* text) override { lines.emplace_back(text); }
    std::vector<std::string> lines;
};

// The buffer starts as an empty string, so a missing control gives "" and not leftover bytes.
std::string ItemText(HWND dialog, int id)
{
    char text[256] = "";
    ::GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

// Runs the box modally; act runs once with the box's window as soon as the box is up.
std::function<void(HWND)> g_act;
// Fires every 20 ms until the box exists and is visible. The timer is killed before the action
// runs: an action may pump messages itself, as the forced-leave test does, and the timer would
// then start it a second time.
void CALLBACK ActOnBox(HWND, UINT, UINT_PTR id, DWORD)
{
    HWND box = ::FindWindowA(nullptr, "请求退出");
    if (!box || !::IsWindowVisible(box)) return;
    ::KillTimer(nullptr, id);
    g_act(box);
}

// DoModal blocks until the box closes, so the action has to come from inside its message loop, by
// a timer. A timer callback takes no argument of its own, which is why the action travels in a
// global.
INT_PTR RunModal(CExitRequestDlg& dialog, std::function<void(HWND)> act)
{
    g_act = std::move(act);
    ::SetTimer(nullptr, 0, 20, ActOnBox);
    return dialog.DoModal();
}

// Sends the notification a button would send and returns when the box has handled it. It does not
// ask whether the button is visible or enabled, so a hidden button's handler can be reached too.
void Click(HWND box, int id)
{
    ::SendMessageA(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(box, id)));
}

}  // namespace

TEST(ExitChoice, ByRequestsMadeAndRoom)
{
    // Two requests are the limit. Before that, locking changes nothing; after it, locking decides
    // between the penalty question and playing on. Random seating outweighs both.
    struct Row {
        int made;
        bool randomSeat, leaveLocked;
        ExitChoice choice;
    };
    const Row rows[] = {
        {0, false, false, ExitChoice::AskOthers},
        {1, false, true, ExitChoice::AskOthers},  // leave-locked: asking is still offered
        {2, false, false, ExitChoice::ConfirmPenalty},
        {2, false, true, ExitChoice::KeepPlaying},
        {0, true, false, ExitChoice::KeepPlaying},  // random seating: always told to play on
        {3, true, true, ExitChoice::KeepPlaying},
    };
    // A failing row prints its input as three digits: 201 is two requests made, no random seat,
    // leave locked.
    for (const Row& row : rows)
        EXPECT_EQ(DecideExit(row.made, row.randomSeat, row.leaveLocked), row.choice)
            << row.made << row.randomSeat << row.leaveLocked;
}

TEST(ExitChoice, RequestCountsStayOnTheTable)
{
    // The record starts zeroed. Chairs run from 0 to 2, so 3 and -1 must be ignored, and the sum
    // at the end shows that neither changed the count of chair 0 or 1.
    GameInfoRecord table{};
    CountLeaveRequest(table, 2);
    CountLeaveRequest(table, 3);
    CountLeaveRequest(table, -1);
    EXPECT_EQ(LeaveRequestsOf(table, 2), 1);
    EXPECT_EQ(LeaveRequestsOf(table, 3), 0);
    EXPECT_EQ(table.ChairWords[0] + table.ChairWords[1], 0);
}

// The connection is built on the app, so it is declared after it. The box works on this very
// record, which is how a test sees the count go up after asking.
class ExitRequestDlg : public ::testing::Test {
protected:
    CChatApp app;
    CRecordingConnection connection{&app};
    GameInfoRecord table{};
};

TEST_F(ExitRequestDlg, AskButtonCountsDownTheRequestsLeft)
{
    struct Row {
        int made;
        const char* caption;
        BOOL enabled;
    };
    // The caption shows 2 minus the requests made. At 0 the button stays in place but is disabled.
    const Row rows[] = {{0, "请求退出(2)", TRUE}, {1, "请求退出(1)", TRUE}, {2, "请求退出(0)", FALSE}};
    for (const Row& row : rows) {
        table.ChairWords[kChair] = row.made;
        // Created modeless, so its controls can be read straight away without a message loop. Its
        // window is destroyed at the end of each row.
        CExitRequestDlg dialog(nullptr, table, connection);
        ASSERT_TRUE(dialog.Create(IDD_EXIT_REQUEST, nullptr));
        EXPECT_EQ(ItemText(dialog.m_hWnd, IDC_EXIT_REQUEST_ASK), row.caption);
        EXPECT_EQ(::IsWindowEnabled(::GetDlgItem(dialog.m_hWnd, IDC_EXIT_REQUEST_ASK)), row.enabled) << row.made;
        EXPECT_EQ(::SendDlgItemMessageA(dialog.m_hWnd, IDC_EXIT_REQUEST_REASON, EM_GETLIMITTEXT, 0, 0),
                  CExitRequestDlg::REASON_LIMIT);
        dialog.DestroyWindow();
    }
}

TEST_F(ExitRequestDlg, AskingSendsTheReasonCountsItAndStays)
{
    CExitRequestDlg dialog(nullptr, table, connection);
    const INT_PTR result = RunModal(dialog, [](HWND box) {
        ::SetDlgItemTextA(box, IDC_EXIT_REQUEST_REASON, "家里有事");
        Click(box, IDC_EXIT_REQUEST_ASK);
    });
    // Asking closes the box with IDCANCEL although nothing clicks Cancel: the caller must not
    // leave the game yet, as the others have still to answer.
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(connection.m_id, REQ_EXIT_REQUEST);
    EXPECT_STREQ(connection.Body<ExitRequestBody>().Reason, "家里有事");
    EXPECT_EQ(table.ChairWords[kChair], 1);
    ASSERT_EQ(app.lines.size(), 1u);
    EXPECT_EQ(app.lines[0], " <c=2906200>" + std::string(app.GetUserName(app.GetUserId())) + "请求退出 \r\n");
}

TEST_F(ExitRequestDlg, ForcedLeaveIsOkUnlessForbidden)
{
    for (const int forbidden : {0, 1}) {
        table.AnyChairFlag4000 = forbidden;
        CExitRequestDlg dialog(nullptr, table, connection);
        bool okShown = false, newLine = false;
        const INT_PTR result = RunModal(dialog, [&](HWND box) {
            // Read while the box is up, since the window is gone once DoModal has returned.
            okShown = ::IsWindowVisible(::GetDlgItem(box, IDOK));
            // Enter in the reason is a new line there, not the box's default button; 强行退出
            // does nothing where it is forbidden.
            const HWND reason = ::GetDlgItem(box, IDC_EXIT_REQUEST_REASON);
            ::SetFocus(reason);
            ::SetWindowTextA(reason, "ab");
            ::SendMessageA(reason, EM_SETSEL, 1, 1);
            ::PostMessageA(reason, WM_KEYDOWN, VK_RETURN, 0);
            // The Enter key was posted and takes effect only when messages are pumped. With the
            // caret between a and b, a line break in the edit box gives "a\r\nb", while the
            // default button would leave the text as it was.
            newLine = PumpUntil([&] { return ItemText(box, IDC_EXIT_REQUEST_REASON) == "a\r\nb"; });
            Click(box, IDOK);
            // Where leaving is forbidden, the OK click leaves the box open, and without this
            // Cancel DoModal would not return.
            if (::IsWindowVisible(box)) Click(box, IDCANCEL);
        });
        EXPECT_TRUE(newLine) << "Enter did not reach the reason, forbidden " << forbidden;
        EXPECT_EQ(okShown, forbidden == 0);
        EXPECT_EQ(result, forbidden ? IDCANCEL : IDOK);
        // Neither way out of the box sends a request; the caller learns of a forced leave from
        // IDOK alone.
        EXPECT_EQ(connection.m_calls, 0);
    }
}

TEST(ExitAnswerPopup, ShowsTheRequestAndAnswersOnce)
{
    CChatApp app;
    CMessageSink owner(WM_EXIT_ANSWER);
    // The answer arrives as a window message, so the sink needs a real window, though it is never
    // shown.
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "players", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    const int requester = CTestZelkApp::kOtherUserBase + 2;
    const std::string longReason(70, 'x');
    CExitAnswerPopup* popup = CExitAnswerPopup::Open(&owner, requester, longReason.c_str());
    ASSERT_NE(popup, nullptr);
    // The handle is kept because the test later waits for the window to go, and IsWindow can be
    // asked about a handle that no longer exists.
    const HWND box = popup->m_hWnd;
    EXPECT_EQ(ItemText(box, IDC_EXIT_ANSWER_NAME), std::string(app.GetUserName(requester)));
    // The reason is cut to 63 characters, so the 70 given here lose their last 7.
    EXPECT_EQ(ItemText(box, IDC_EXIT_ANSWER_REASON), std::string(63, 'x'));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(box, IDC_EXIT_ANSWER_REASON)));

    // Agree is clicked first and refuse right after it. Only the first may count.
    for (int id : {IDC_EXIT_ANSWER_AGREE, IDC_EXIT_ANSWER_REFUSE})
        ::SendMessageA(box, WM_COMMAND, MAKEWPARAM(id, STN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(box, id)));
    ASSERT_TRUE(PumpUntil([&] { return !owner.received.empty(); }));
    // Messages are counted after the popup has closed, so a second answer sent before that would
    // be seen. The one received carries the requester's id and 1 for agree.
    ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(box); }, 5000));
    ASSERT_EQ(owner.received.size(), 1u);
    EXPECT_EQ(owner.received[0].first, static_cast<WPARAM>(requester));
    EXPECT_EQ(owner.received[0].second, 1);
    owner.DestroyWindow();
}

TEST(ExitAnswerPopup, AnswerWritesTheChatLineThenSends)
{
    CChatApp app;
    CRecordingConnection connection{&app};
    const int requester = CTestZelkApp::kOtherUserBase + 2;
    for (const BOOL agree : {TRUE, FALSE}) {
        // Emptied for each answer, so that exactly one new line is expected both times.
        app.lines.clear();
        CExitAnswerPopup::SendAnswer(connection, requester, agree);
        EXPECT_EQ(connection.m_id, REQ_EXIT_ANSWER);
        EXPECT_EQ(connection.Body<ExitAnswerBody>().RequesterUserId, requester);
        // The answer travels as 1 or 0, and the chat line names the player who answers first and
        // the requester second.
        EXPECT_EQ(connection.Body<ExitAnswerBody>().Agree, agree ? 1u : 0u);
        ASSERT_EQ(app.lines.size(), 1u);
        EXPECT_EQ(app.lines[0], " <c=2906200>" + std::string(app.GetUserName(app.GetUserId())) +
                                    (agree ? "答应" : "拒绝") + std::string(app.GetUserName(requester)) +
                                    "的退出请求 \r\n");
    }
}
