// A whole game played by the mouse, as a user plays it: the client's cards are found where the
// screen shows them, selected by clicks and drags there, and played by the play button or a
// right click; the hint and pass buttons are pressed where the hand cannot follow. The user has
// no portrait file: the default portrait shows in the player list and the result box.
#include "game/TableButtons.h"
#include "rules/protocol/GameNotices.h"
#include "rules/protocol/GameRequests.h"
#include "rules/protocol/ZelkRequests.h"
#include "tests/client/GameClientRun.h"
#include "tests/mfc/TestPump.h"
#include "tests/support/Mouse.h"
#include "tools/snap/WindowCapture.h"

#include <algorithm>
#include <vector>

namespace {

// A card lies 15 pixels right of the one before it, 71 wide; a raised one 14 pixels higher.
constexpr int kStep = 15, kCardW = 71, kRaise = 14;
// The grey frame of a card's face, and the figure of the default portrait, 0x00RRGGBB.
constexpr uint32_t kCardEdge = 0x787878;
constexpr uint32_t kDefaultPortrait = 0x576583;
// A few plays of each of the three chairs, then the game is settled as it stands.
constexpr int kGamePlays = 15;
constexpr DWORD kTurnWaitMs = 20000;
constexpr DWORD kActionWaitMs = 5000;

// What the screen shows of a window, read in the client coordinates of it or of a window in it.
class CShownPicture {
public:
    bool Take(HWND wnd)
    {
        return GetWindowRect(wnd, &m_shown) && CaptureWindow(wnd, m_image);
    }
    uint32_t At(HWND client, int x, int y) const
    {
        POINT p = {x, y};
        ClientToScreen(client, &p);
        const int ix = p.x - std::max<int>(m_shown.left, 0), iy = p.y - std::max<int>(m_shown.top, 0);
        if (ix < 0 || iy < 0 || ix >= m_image.width || iy >= m_image.height) return 0;
        return m_image.pixels[static_cast<size_t>(iy) * m_image.width + ix] & 0xFFFFFF;
    }
    int Count(uint32_t rgb) const
    {
        return static_cast<int>(std::count_if(m_image.pixels.begin(), m_image.pixels.end(),
                                              [rgb](uint32_t pixel) { return (pixel & 0xFFFFFF) == rgb; }));
    }

private:
    RECT m_shown = {};
    CapturedImage m_image;
};

// The own hand as drawn: how many cards, and the left edge of the first, in the view's client
// coordinates.
struct DrawnHand {
    int count = 0;
    int left = 0;
    int top = 0;  // of the hand's place
    POINT OnCard(int k) const { return POINT{left + kStep * k + kStep / 2, top + kRaise + 46}; }
};

// Once a posted input shows on the screen, a sent message returns only after the client
// finished handling it: the buttons then show what that input left.
void AwaitHandled(HWND view)
{
    DWORD_PTR result = 0;
    SendMessageTimeoutA(view, WM_NULL, 0, 0, SMTO_NORMAL, kActionWaitMs, &result);
}

void PressButton(HWND button)
{
    RECT client;
    GetClientRect(button, &client);
    PostClick(button, POINT{client.right / 2, client.bottom / 2});
}

bool IsEnabled(HWND control) { return control && IsWindowEnabled(control); }

// The default portrait's pixels in what the window shows.
int CountDefaultPortrait(HWND wnd)
{
    CShownPicture picture;
    return picture.Take(wnd) ? picture.Count(kDefaultPortrait) : 0;
}

BOOL CALLBACK FindPlayerList(HWND child, LPARAM context)
{
    char name[32] = "";
    GetClassNameA(child, name, sizeof name);
    if (_stricmp(name, "SysListView32") != 0 || !IsWindowVisible(child)) return TRUE;
    // The player list: the one list the frame shows while the score board's tab is not chosen.
    *reinterpret_cast<HWND*>(context) = child;
    return FALSE;
}

}  // namespace

class MouseGameRun : public GameClientRun {
protected:
    static DrawnHand FindDrawnHand(HWND view);
    // The cards of the drawn hand that stand raised (their faces show above the others).
    static std::vector<int> RaisedCards(HWND view, const DrawnHand& hand);
    // The own turn by the mouse; what it did is counted.
    void TakeTurn(HWND frame, HWND view, int turn);
    // Raises exactly these cards of a hand that shows none raised.
    void Select(HWND view, const DrawnHand& hand, const std::vector<int>& cards, int turn);
    // The selection played by a right click on a card or by the play button, in turn.
    void PlaySelection(HWND view, HWND play, const DrawnHand& hand, int card);

    int m_rightClickPlays = 0;
    int m_buttonPlays = 0;
    int m_drags = 0;
    int m_passes = 0;
};

DrawnHand MouseGameRun::FindDrawnHand(HWND view)
{
    DrawnHand hand;
    CShownPicture picture;
    const RECT area = OwnHandArea(view);
    hand.top = area.top;
    if (!picture.Take(GetAncestor(view, GA_ROOT))) return hand;
    // Raised or not, every card covers these rows; its face's paper starts one pixel in.
    int first = area.right, last = area.left - 1;
    for (int y = area.top + kRaise + 6; y < area.top + 82; y += 4) {
        for (int x = area.left; x < area.right; ++x) {
            if (!IsFaceLight(picture.At(view, x, y))) continue;
            first = std::min(first, x);
            last = std::max(last, x);
        }
    }
    if (last < first) return hand;
    hand.left = first - 1;
    hand.count = (last + 2 - hand.left - kCardW + kStep / 2) / kStep + 1;
    return hand;
}

std::vector<int> MouseGameRun::RaisedCards(HWND view, const DrawnHand& hand)
{
    // Only a raised card's grey left edge reaches up into the rows above the unraised cards.
    std::vector<int> raised;
    CShownPicture picture;
    if (!picture.Take(GetAncestor(view, GA_ROOT))) return raised;
    for (int k = 0; k < hand.count; ++k) {
        if (picture.At(view, hand.left + kStep * k, hand.top + kRaise / 2) == kCardEdge) raised.push_back(k);
    }
    return raised;
}

void MouseGameRun::Select(HWND view, const DrawnHand& hand, const std::vector<int>& cards, int turn)
{
    // Each run of neighbouring cards by a drag over it, from either end in turn; a lone card by
    // a click.
    for (size_t i = 0; i < cards.size();) {
        size_t end = i + 1;
        while (end < cards.size() && cards[end] == cards[end - 1] + 1) ++end;
        if (end - i == 1) {
            PostClick(view, hand.OnCard(cards[i]));
        } else {
            const POINT low = hand.OnCard(cards[i]), high = hand.OnCard(cards[end - 1]);
            if (m_drags++ % 2) PostDrag(view, low, high);
            else PostDrag(view, high, low);
        }
        i = end;
    }
    ASSERT_TRUE(PumpUntil([&] { return RaisedCards(view, hand) == cards; }, kActionWaitMs))
        << "the clicks and drags did not raise the cards chosen, turn " << turn;
    AwaitHandled(view);
}

void MouseGameRun::PlaySelection(HWND view, HWND play, const DrawnHand& hand, int card)
{
    ASSERT_TRUE(IsEnabled(play)) << "the selection cannot be played";
    if ((m_rightClickPlays + m_buttonPlays) % 2) {
        PostMouse(view, WM_RBUTTONDOWN, hand.OnCard(card));
        ++m_rightClickPlays;
    } else {
        PressButton(play);
        ++m_buttonPlays;
    }
}

void MouseGameRun::TakeTurn(HWND frame, HWND view, int turn)
{
    const DrawnHand hand = FindDrawnHand(view);
    ASSERT_GT(hand.count, 0) << "no cards found on the screen at turn " << turn;
    HWND play = FindShownControl(frame, IDC_TABLE_PLAY);
    HWND pass = FindShownControl(frame, IDC_TABLE_PASS);
    HWND hint = FindShownControl(frame, IDC_TABLE_HINT);
    ASSERT_TRUE(play && pass && hint) << "turn " << turn;
    const int last = hand.count - 1;
    if (!IsEnabled(pass)) {
        // A lead: the lowest card, the rightmost (only jokers left: the client gives the turn up).
        ASSERT_NO_FATAL_FAILURE(Select(view, hand, {last}, turn));
        if (IsEnabled(play)) {
            ASSERT_NO_FATAL_FAILURE(PlaySelection(view, play, hand, last));
        }
        return;
    }
    if (!IsEnabled(hint)) {  // nothing in the hand beats the table
        PressButton(pass);
        ++m_passes;
        return;
    }
    // Following: the cards the hint raises, put down with a right click beside the hand and
    // picked again by the mouse.
    PressButton(hint);
    std::vector<int> chosen;
    ASSERT_TRUE(PumpUntil([&] { return !(chosen = RaisedCards(view, hand)).empty(); }, kActionWaitMs))
        << "the hint raised no cards, turn " << turn;
    AwaitHandled(view);
    PostMouse(view, WM_RBUTTONDOWN, POINT{hand.left + hand.count * kStep + kCardW + 20, hand.top + 60});
    ASSERT_TRUE(PumpUntil([&] { return RaisedCards(view, hand).empty(); }, kActionWaitMs))
        << "a right click beside the hand left cards raised, turn " << turn;
    ASSERT_NO_FATAL_FAILURE(Select(view, hand, chosen, turn));
    ASSERT_NO_FATAL_FAILURE(PlaySelection(view, play, hand, chosen.front()));
}

// The client plays a short game against two bots by the mouse alone: every throw the server
// received from it was one the test made, none was refused, and automatic play never came.
TEST_F(MouseGameRun, PlaysAGameByMouseAgainstBots)
{
    StartServer("--bot-delay 20 --seed 3 --game-plays " + std::to_string(kGamePlays));
    StartHall("--portrait 99");  // a picture the hall's portrait folder does not have
    HWND frame = GameWindow();
    ASSERT_TRUE(PumpUntil([&] { return ServerRequests(REQ_ENTER_GAME) == 1; }, kRunWaitMs));
    HWND view = TableViewOf(frame);
    ASSERT_NE(view, nullptr);
    ParkCursorOff(view);

    HWND players = nullptr;
    EnumChildWindows(frame, FindPlayerList, reinterpret_cast<LPARAM>(&players));
    ASSERT_NE(players, nullptr);
    EXPECT_TRUE(PumpUntil([&] { return CountDefaultPortrait(players) > 0; }, kRunWaitMs))
        << "the player list shows no default portrait";

    HWND start = WaitControl(frame, IDC_TABLE_START);
    ASSERT_NE(start, nullptr);
    PressButton(start);
    ASSERT_TRUE(WaitPushedToChair(NTF_GAME_START, 0, 1));
    const auto ended = [&] { return PushedToChair(NTF_GAME_END, 0) > 0; };
    int turn = 0;
    while (!ended()) {
        ASSERT_TRUE(PumpUntil([&] { return ended() || IsShown(frame, IDC_TABLE_PLAY); }, kTurnWaitMs))
            << "neither my turn nor the game's end came, turn " << turn;
        if (ended()) break;
        ASSERT_NO_FATAL_FAILURE(TakeTurn(frame, view, ++turn));
        PumpUntil([&] { return ended() || !IsShown(frame, IDC_TABLE_PLAY); }, kActionWaitMs);
        EXPECT_FALSE(IsShown(frame, IDC_TABLE_AUTO_OFF)) << "automatic play came on, turn " << turn;
    }
    EXPECT_GE(turn, 3);
    EXPECT_GT(m_drags, 0);
    EXPECT_GT(m_rightClickPlays, 0);
    EXPECT_GT(m_buttonPlays, 0);
    EXPECT_EQ(RequestsFrom(REQ_THROW_CARDS, kOwnUser), m_rightClickPlays + m_buttonPlays);
    EXPECT_EQ(RequestsFrom(REQ_PASS, kOwnUser), m_passes);
    EXPECT_EQ(RequestsFrom(REQ_GET_TABLE_STATE, kOwnUser), 0) << "a throw or pass was refused";

    HWND result = nullptr;
    int rows = 0;
    ASSERT_TRUE(PumpUntil([&] { return (result = FindResultBox(frame, &rows)) != nullptr; }, kRunWaitMs));
    EXPECT_EQ(rows, 3);
    EXPECT_TRUE(PumpUntil([&] { return CountDefaultPortrait(result) > 0; }, kRunWaitMs))
        << "the result box shows no default portrait";
}
