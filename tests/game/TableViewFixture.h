#pragma once
// The table view's test bench: the view as a real child of a main frame, a game application
// with the game's parts, a recording connection and timers whose firing the test decides.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/GameFrameWnd.h"
#include "game/GameAppParts.h"
#include "game/TableView.h"
#include "game/ZelkNotifyHandler.h"
#include "game/ZelkSettings.h"
#include "rules/Cards.h"
#include "rules/protocol/TableStatusBits.h"
#include "tests/game/RecordingConnection.h"
#include "tests/game/TestCardHost.h"
#include "tests/game/TestZelkApp.h"

namespace table_test {

constexpr int kWidth = 1024, kHeight = 768;
constexpr int kOwnChair = 0;

// "set <id> <ms>" and "kill <id>" for the view's timers, in order.
class CRecordedTimers : public IPaneTimers {
public:
    std::vector<std::string> calls;
    UINT_PTR Set(HWND, UINT_PTR id, UINT elapseMs) override
    {
        calls.push_back("set " + std::to_string(id) + " " + std::to_string(elapseMs));
        return id;
    }
    void Kill(HWND, UINT_PTR id) override { calls.push_back("kill " + std::to_string(id)); }
    int Sets(UINT_PTR id) const
    {
        const std::string head = "set " + std::to_string(id) + " ";
        int n = 0;
        for (const std::string& call : calls) n += call.rfind(head, 0) == 0 ? 1 : 0;
        return n;
    }
};

class CTableApp : public CTestZelkApp, public IGameAppParts {
public:
    CTableApp() : CTestZelkApp(kOwnChair) {}
    CGameState& GetGameState() override { return m_state; }
    bool IsSilence() const override { return silence; }
    void SetSilence(bool on) override { silence = on; }
    COLORREF GetBankerColor() const override { return bankerColor; }
    ZelkSettings& GetSettings() override { return settings; }
    CGameConnection* GetConnection() override { return connection; }
    CGameNotifyHandler* GetNotifyHandler() override { return &notifications; }
    void PlaySound(UINT id, DWORD) override { sounds.push_back(id); }
    int ShowModalBox(const char* text, const char*, const char*, int&, int, int, int, BOOL, BOOL) override
    {
        boxes.push_back(text);
        return IDOK;
    }
    void CloseConnection() override { ++disconnects; }
    void AddChatLine(const char* text) override { lines.push_back(text); }
    void OpenUrl(const char* address, BOOL sign) override { opened.push_back(std::string(address) + (sign ? " signed" : "")); }
    int Played(UINT id) const { return static_cast<int>(std::count(sounds.begin(), sounds.end(), id)); }

    CZelkConnection* connection = nullptr;
    const int rejectLookAsks = 0;
    CZelkNotifyHandler notifications{m_state, rejectLookAsks};
    bool silence = false;
    COLORREF bankerColor = RGB(200, 0, 0);
    ZelkSettings settings;
    int disconnects = 0;
    std::vector<UINT> sounds;
    std::vector<std::string> boxes;
    std::vector<std::string> lines;
    std::vector<std::string> opened;
};

// The chat pane: the starts it is told of.
class CStartsChat : public CGameChatHooks, public IZelkChatEvents {
public:
    std::vector<int> started;
    void ShowRoundBanner() override {}
    void ShowPlayerStarted(int userId) override { started.push_back(userId); }
    void ShowLookPermission(const LookPermissionBody&) override {}
};

// The main frame: its table and chat panes, and the closes it receives.
class CTableFrame : public CGameFrameWnd {
public:
    CTableView* table = nullptr;
    CStartsChat chat;
    int closes = 0;
    CGameTableHooks* GetTableView() override { return table; }
    CGameChatHooks* GetChatView() override { return &chat; }

protected:
    void PostNcDestroy() override {}  // a member of the test, never deleted by its window
    void OnClose() { ++closes; }
    DECLARE_MESSAGE_MAP()
};

// The test owns the view; the waits that hold a picture on screen are recorded, not waited.
class CTestTableView : public CTableView {
public:
    int closes = 0;
    std::vector<DWORD> holds;

protected:
    void PostNcDestroy() override {}
    void HoldPicture(DWORD ms) override { holds.push_back(ms); }
    void OnClose() { ++closes; }
    DECLARE_MESSAGE_MAP()
};

class TableViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.connection = &connection;
        ASSERT_TRUE(frame.CreateEx(0, nullptr, "table", WS_OVERLAPPEDWINDOW, 0, 0, kWidth, kHeight, nullptr, nullptr));
        ASSERT_TRUE(view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), &frame,
                                AFX_IDW_PANE_FIRST, nullptr));
        frame.table = &view;
        frame.ShowWindow(SW_SHOWNOACTIVATE);  // the buttons' visibility counts
        app.m_pMainWnd = &frame;
        view.SetTimers(timers);
        view.SendMessage(WM_INITIALUPDATE);
        view.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(kWidth, kHeight));
        GameInfoRecord& record = app.m_state.GetRecord();
        record.Status = TS_PLAYING | TS_THROWING;
        record.TurnSeconds = 20;
        for (int c = 0; c < 3; ++c) record.Chairs[c].Side = c == kOwnChair ? 0 : 1;
    }
    void TearDown() override
    {
        app.SetRelaunchOnExit(FALSE);  // the test program never starts itself again
        app.m_pMainWnd = nullptr;
        view.DestroyWindow();
        frame.DestroyWindow();
    }

    // My hand holds the values; the turn is the seat's.
    void Deal(std::initializer_list<int> values, int turnSeat, bool newRound)
    {
        CardId hand[HAND_SLOTS];
        ClearCardList(hand, HAND_SLOTS);
        MakeCards(values, hand);
        view.GetCardArea().SetHandCentered(SEAT_OWN, CountCardsInList(hand, HAND_SLOTS), hand);
        view.ResumeTurn(turnSeat, newRound);
    }
    // The cards of these values are selected in my hand.
    void Select(std::initializer_list<int> values)
    {
        CardId list[HAND_SLOTS];
        ClearCardList(list, HAND_SLOTS);
        MakeCards(values, list);
        view.GetCardArea().SelectCards(SEAT_OWN, list);
    }
    // The table play: the values thrown by the chair.
    void TablePlay(std::initializer_list<int> values, uint32_t type, int chair)
    {
        CardId list[HAND_SLOTS];
        ClearCardList(list, HAND_SLOTS);
        MakeCards(values, list);
        // The same values as my hand's would be the same ids: take the second deck's.
        for (int i = 0; i < HAND_SLOTS && list[i] != NO_CARD; ++i) list[i] = (list[i] + 52) % 104;
        view.GetCardArea().SetTablePlay(list, type, chair);
    }
    void AnswerThrow(ThrowReply reply) { connection.m_answers[REQ_THROW_CARDS] = {RC_OK, CRecordingConnection::ToBytes(reply)}; }
    void AnswerCorrection(std::initializer_list<int> values)
    {
        ThrowCorrection correction = {};
        CardId list[HAND_SLOTS];
        ClearCardList(list, HAND_SLOTS);
        MakeCards(values, list);
        correction.CardCount = static_cast<uint32_t>(CountCardsInList(list, HAND_SLOTS));
        for (uint32_t i = 0; i < correction.CardCount; ++i) correction.Cards[i] = list[i];
        CRecordingConnection::Bytes data = CRecordingConnection::ToBytes(correction);
        data.resize(CORRECTION_HEAD_SIZE + 4 * correction.CardCount);
        connection.m_answers[REQ_THROW_CARDS] = {RC_THROW_CORRECTED, data};
    }
    std::vector<ThrowRequest> Throws() const
    {
        std::vector<ThrowRequest> out;
        for (const auto& sent : connection.m_sent) {
            if (sent.id == REQ_THROW_CARDS) out.push_back(CRecordingConnection::BodyOf<ThrowRequest>(sent.body));
        }
        return out;
    }
    bool Visible(int id) const { return view.GetDlgItem(id)->IsWindowVisible() != FALSE; }

    CTableApp app;
    CRecordingConnection connection{&app};
    CTableFrame frame;
    CTestTableView view;
    CRecordedTimers timers;
};

}  // namespace table_test
