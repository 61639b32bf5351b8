// The game client's process runs: its clients at one table, their buttons pressed and their
// windows read, and what the server logged of them.
#include "tests/client/GameClientRun.h"

#include "game/TableButtons.h"
#include "game/TableObject.h"
#include "res/ZelkRes.h"
#include "rules/protocol/GameNotices.h"
#include "rules/protocol/GameRequests.h"
#include "tests/mfc/TestPump.h"
#include "tools/snap/WindowCapture.h"

#include <commctrl.h>

#include <algorithm>
#include <fstream>

namespace {

// Works the clients from this process by finding their windows, posting commands to them and
// reading their text and pixels. The searches hand a small struct or handle through LPARAM to an
// enumeration callback, which returns FALSE to stop at a match. Nothing signals completion, so the
// waits poll such a search, or a fresh count over the server's log, through PumpUntil until it
// holds or time runs out. Log counts cover the whole server run, so a test of several games must
// compare them with earlier totals.
constexpr size_t kTextRoom = 1 << 16;
// The own hand's place: 596 pixels wide, centred, 110 high above the own plate.
constexpr int kOwnHandHalfWidth = 298;
constexpr int kOwnHandHeight = 110;

struct ShownSearch {
    int id;
    bool shown;
};

BOOL CALLBACK FindShown(HWND child, LPARAM context)
{
    auto* search = reinterpret_cast<ShownSearch*>(context);
    // Written anew for each child, yet the last value stands because the search ends at the first
    // true one. A hidden control with the same id doesn't end it.
    search->shown = GetDlgCtrlID(child) == search->id && IsWindowVisible(child);
    return !search->shown;
}

struct ChildSearch {
    int id;
    HWND found;
};

BOOL CALLBACK FindChild(HWND child, LPARAM context)
{
    auto* search = reinterpret_cast<ChildSearch*>(context);
    // Visibility doesn't matter here: the first descendant with the id is taken.
    if (GetDlgCtrlID(child) != search->id) return TRUE;
    search->found = child;
    return FALSE;
}

BOOL CALLBACK FindRichEdit(HWND child, LPARAM context)
{

    char name[32] = "";
    GetClassNameA(child, name, sizeof name);
    // Only the first eight letters count, in either case, so RichEdit20A matches.
    if (_strnicmp(name, "RichEdit", 8) != 0) return TRUE;
    *reinterpret_cast<HWND*>(context) = child;
    return FALSE;
}

struct BoxSearch {
    DWORD pid;
    int controlId;
    HWND found;
};

BOOL CALLBACK FindBoxWith(HWND wnd, LPARAM context)
{
    auto* search = reinterpret_cast<BoxSearch*>(context);
    DWORD pid = 0;
    GetWindowThreadProcessId(wnd, &pid);
    // GetDlgItem sees direct children only, so the window found is the control's immediate parent.
    if (pid != search->pid || !IsWindowVisible(wnd) || !GetDlgItem(wnd, search->controlId)) return TRUE;
    search->found = wnd;
    return FALSE;
}

// The lines of the log that hold the text, counted.
int CountLines(const std::string& path, const std::string& text)
{
    std::ifstream log(path);
    int count = 0;
    // A line counts once however often it holds the text. A log that can't be opened gives 0, so
    // polling may begin before it exists.
    for (std::string line; std::getline(log, line);) count += line.find(text) != std::string::npos;
    return count;
}

}  // namespace

HWND GameClientRun::GameWindowOf(const CHallProcess& hall)
{
    LogEvent window;
    EXPECT_TRUE(PumpUntil([&] { return hall.Find("game-window", window); }, kRunWaitMs))
        << "the client of " << hall.GetLogPath() << " announced no main window";
    // Window handles hold across processes, so the number the client logged serves here as it is.
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(window.Number("wnd")));
}

TableClient& GameClientRun::AddClient(int user, const std::string& arguments)
{
    // Held by pointer so that the returned reference stays good when m_others grows. The user
    // number names both folders, so each client needs a different one.
    auto client = std::make_unique<TableClient>();
    client->user = user;
    client->dir = m_dir + "\\client" + std::to_string(user);
    PrepareClient(client->dir, client->exe);
    StartHallFor(client->hall, m_dir + "\\hall" + std::to_string(user), client->exe, user, m_server.GetPort(),
                 arguments);
    m_others.push_back(std::move(client));
    return *m_others.back();
}

HWND GameClientRun::StartWithPeerAndBot(const std::string& serverArguments)
{
    StartServer("--bots 1 --bot-delay 20 " + serverArguments);
    StartHall();
    const TableClient& peer = AddClient(kPeerUser, "--chair " + std::to_string(kPeerChair));
    HWND frame = GameWindowOf(peer.hall);
    // EXPECT rather than ASSERT, which can't be used in a function that returns a value: after a
    // timeout the frame is still returned.
    EXPECT_TRUE(PumpUntil([&] { return ServerRequests(REQ_ENTER_GAME) == 2; }, kRunWaitMs)) << "the two did not enter";
    return frame;
}

HWND GameClientRun::WaitControl(HWND frame, int id, DWORD timeoutMs)
{
    HWND control = nullptr;
    // Each poll overwrites control, so after a timeout it is null from the last failed search.
    PumpUntil([&] { return (control = FindEnabledControl(frame, id)) != nullptr; }, timeoutMs);
    return control;
}

bool GameClientRun::IsShown(HWND frame, int id)
{
    ShownSearch search{id, false};
    EnumChildWindows(frame, FindShown, reinterpret_cast<LPARAM>(&search));
    return search.shown;
}

void GameClientRun::Click(HWND button)
{
    // Posted, not sent, so a handler that opens a modal box can't hold up the test; the effect
    // must be waited for. The command goes to the parent even if the button is disabled, which is
    // why WaitControl usually supplies the button.
    PostMessageA(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
}

HWND GameClientRun::FindBox(HWND frame, int controlId)
{
    BoxSearch search{0, controlId, nullptr};
    GetWindowThreadProcessId(frame, &search.pid);
    // Boxes are top-level windows, so they are matched by process rather than sought under the
    // frame. A dead frame leaves pid 0 and nothing is searched.
    if (search.pid) EnumWindows(FindBoxWith, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND GameClientRun::WaitBox(HWND frame, int controlId, DWORD timeoutMs)
{
    HWND box = nullptr;
    PumpUntil([&] { return (box = FindBox(frame, controlId)) != nullptr; }, timeoutMs);
    return box;
}

HWND GameClientRun::FindResultBox(HWND frame, int* rows)
{
    HWND box = FindBox(frame, IDC_RESULT_LIST);
    // The rows are written only when the box is found; otherwise the caller's value stays. The
    // message carries no pointers, so it can be sent to another process.
    if (box && rows) *rows = static_cast<int>(SendMessageA(GetDlgItem(box, IDC_RESULT_LIST), LVM_GETITEMCOUNT, 0, 0));
    return box;
}

HWND GameClientRun::FindShownControl(HWND frame, int id)
{
    ChildSearch search{id, nullptr};
    EnumChildWindows(frame, FindChild, reinterpret_cast<LPARAM>(&search));
    return search.found && IsWindowVisible(search.found) ? search.found : nullptr;
}

HWND GameClientRun::TableViewOf(HWND frame)
{
    ChildSearch search{IDC_TABLE_START, nullptr};
    EnumChildWindows(frame, FindChild, reinterpret_cast<LPARAM>(&search));
    return search.found ? GetParent(search.found) : nullptr;
}

RECT GameClientRun::OwnHandArea(HWND view)
{
    // Centred above the own plate.
    RECT client = {};
    GetClientRect(view, &client);
    const int plate = CTableObject::GetPlateHeight(), width = client.right, height = client.bottom;
    return RECT{width / 2 - kOwnHandHalfWidth, height - plate - kOwnHandHeight, width / 2 + kOwnHandHalfWidth,
                height - plate};
}

// A card face is white but for its marks.
bool GameClientRun::IsFaceLight(uint32_t pixel)
{
    return (pixel >> 16 & 0xFF) > 0xE0 && (pixel >> 8 & 0xFF) > 0xE0 && (pixel & 0xFF) > 0xE0;
}

int GameClientRun::CountFacePixelsOfOwnHand(HWND frame)
{
    HWND view = TableViewOf(frame);
    CapturedImage image;
    RECT shown;
    if (!view || !GetWindowRect(frame, &shown) || !CaptureWindow(frame, image)) return 0;
    POINT origin = {0, 0};
    ClientToScreen(view, &origin);
    RECT hand = OwnHandArea(view);
    OffsetRect(&hand, origin.x, origin.y);
    // The picture starts where the frame shows on the screen.
    const int left = std::max<int>(shown.left, 0), top = std::max<int>(shown.top, 0);
    int count = 0;
    for (int y = std::max<int>(hand.top - top, 0); y < std::min<int>(hand.bottom - top, image.height); ++y) {
        for (int x = std::max<int>(hand.left - left, 0); x < std::min<int>(hand.right - left, image.width); ++x) {
            count += IsFaceLight(image.pixels[static_cast<size_t>(y) * image.width + x]);
        }
    }
    return count;
}

std::string GameClientRun::TextOf(HWND wnd)
{
    // Asked from another process, the rich edit control answers WM_GETTEXTLENGTH with 0 under
    // Wine: the text is asked for at once, into room for far more than a test writes.
    std::string text(kTextRoom, '\0');
    // The reply is the number of characters copied without the terminator, which cuts the buffer
    // down to the text.
    text.resize(static_cast<size_t>(SendMessageA(wnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

std::string GameClientRun::ChatText(HWND frame)
{
    HWND chat = nullptr;
    EnumChildWindows(frame, FindRichEdit, reinterpret_cast<LPARAM>(&chat));
    // No chat pane yet reads as empty text, so WaitChat can poll before the pane is made.
    return chat ? TextOf(chat) : "";
}

bool GameClientRun::WaitChat(HWND frame, const std::string& text, DWORD timeoutMs)
{
    // The whole pane is searched, so a line shown before the call satisfies the wait at once.
    return PumpUntil([&] { return ChatText(frame).find(text) != std::string::npos; }, timeoutMs);
}

int GameClientRun::PushedToChair(uint32_t id, int chair) const
{
    // The closing space keeps chair 1 from matching chair 12.
    return CountLines(m_serverLog, "pushed " + std::to_string(id) + " to chair " + std::to_string(chair) + " ");
}

int GameClientRun::PushedToLooker(uint32_t id, int user) const
{
    return CountLines(m_serverLog, "pushed " + std::to_string(id) + " to looker-on " + std::to_string(user) + " ");
}

int GameClientRun::RequestsFrom(uint32_t id, int user) const
{
    std::ifstream log(m_serverLog);
    const std::string request = "request " + std::to_string(id) + " ", from = " from " + std::to_string(user);
    int count = 0;
    for (std::string line; std::getline(log, line);) {
        // The user ends the line, so it is compared there: " from 500" doesn't match a line ending
        // in " from 5001".
        count += line.find(request) != std::string::npos && line.size() >= from.size() &&
                 line.compare(line.size() - from.size(), from.size(), from) == 0;
    }
    return count;
}

bool GameClientRun::WaitPushedToChair(uint32_t id, int chair, int count, DWORD timeoutMs)
{
    // At least count, since more pushes may arrive between two polls.
    return PumpUntil([&] { return PushedToChair(id, chair) >= count; }, timeoutMs);
}

void GameClientRun::StartGameByAutoPlay(const std::vector<TablePlayer>& players)
{
    std::vector<int> started;
    for (const TablePlayer& player : players) {
        // Counted before the click: with one game already played this is 1 and the wait below is
        // for 2. Counted afterwards, it might include the new start and wait for one too many.
        started.push_back(PushedToChair(NTF_GAME_START, player.chair));
        HWND start = WaitControl(player.frame, IDC_TABLE_START);
        ASSERT_NE(start, nullptr) << "chair " << player.chair << " is offered no start button";
        Click(start);
        // Start takes the last game's result box away.
        EXPECT_TRUE(PumpUntil([&] { return !FindResultBox(player.frame); }, kRunWaitMs))
            << "chair " << player.chair << " kept the result box";
    }
    // A separate loop, so that every player has pressed start before any game start is waited for.
    for (size_t i = 0; i < players.size(); ++i) {
        ASSERT_TRUE(WaitPushedToChair(NTF_GAME_START, players[i].chair, started[i] + 1))
            << "no game started for chair " << players[i].chair;
    }
    // The option buttons come once the deal is done.
    for (const TablePlayer& player : players) {
        HWND autoPlay = WaitControl(player.frame, IDC_TABLE_AUTO_ON);
        ASSERT_NE(autoPlay, nullptr) << "chair " << player.chair << " is offered no automatic play";
        Click(autoPlay);
        // The off button appearing is the proof that the posted click took effect.
        EXPECT_NE(WaitControl(player.frame, IDC_TABLE_AUTO_OFF), nullptr)
            << "automatic play did not switch on at chair " << player.chair;
    }
}

void GameClientRun::PlayWholeGame(const std::vector<TablePlayer>& players, int game, DWORD endWaitMs)
{
    // A fatal failure in the called function returns only from that function; this wrapper ends
    // the whole game's check too.
    ASSERT_NO_FATAL_FAILURE(StartGameByAutoPlay(players));
    for (const TablePlayer& player : players) {
        // game is compared with the total of end notices, so game 2 needs two of them. The time
        // allowed starts afresh for each chair.
        ASSERT_TRUE(WaitPushedToChair(NTF_GAME_END, player.chair, game, endWaitMs))
            << "game " << game << " did not end for chair " << player.chair;
    }
    for (const TablePlayer& player : players) {
        int rows = 0;
        EXPECT_TRUE(PumpUntil([&] { return FindResultBox(player.frame, &rows) != nullptr; }, kRunWaitMs))
            << "chair " << player.chair << " shows no result";
        EXPECT_EQ(rows, 3) << "chair " << player.chair;
        EXPECT_NE(WaitControl(player.frame, IDC_TABLE_START), nullptr)
            << "chair " << player.chair << " is not offered the next game";
        // Checked after the start button is back, when the client has already moved on from the
        // finished game.
        EXPECT_FALSE(IsShown(player.frame, IDC_TABLE_AUTO_OFF)) << "automatic play outlived the game";
    }
}
