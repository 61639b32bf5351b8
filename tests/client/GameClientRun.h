#pragma once
// The game's own client at a table as processes: the test game server, one test hall per
// client and the clients they start, each in a folder of its own. The tests drive the clients
// only from outside, as a user would: the table's buttons pressed, the windows read; what the
// clients did is read from the server's log (its requests from each user, its pushes to each
// chair and looker-on).
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/startup/ClientRun.h"

// A whole game by automatic play: a turn a second at most on each client's clock.
constexpr DWORD kGameWaitMs = 90000;
// The other player of a table with one bot: the bot takes chair 1, this player chair 2.
constexpr int kPeerUser = kOwnUser + 2;
constexpr int kPeerChair = 2;

// A client of the test's beside the fixture's own: its folder, its program and its hall.
struct TableClient {
    int user = 0;
    std::string dir;
    std::string exe;
    CHallProcess hall;
};

// A player's client at the table and the chair it plays, for a game played by several.
struct TablePlayer {
    HWND frame;
    int chair;
};

class GameClientRun : public ClientRun {
protected:
    GameClientRun() : ClientRun("Zelk.exe") {}

    // The main frame a hall's client announced, waited for.
    HWND GameWindowOf(const CHallProcess& hall);
    HWND GameWindow() { return GameWindowOf(m_hall); }
    // One more client for user at table 0, started by a hall of its own; arguments name its
    // place ("--chair N", "--looker-on").
    TableClient& AddClient(int user, const std::string& arguments);

    // The table of two players and a bot: the server (its bot quick, with the further
    // arguments), the own client at chair 0 and the peer's; the peer's frame once both have
    // entered.
    HWND StartWithPeerAndBot(const std::string& serverArguments = "");

    // Waits until the control id under the frame is visible and enabled; it, or null.
    static HWND WaitControl(HWND frame, int id, DWORD timeoutMs = kRunWaitMs);
    // Whether the control id under the frame is shown (enabled or not).
    static bool IsShown(HWND frame, int id);
    // A click of the button: its command to its parent.
    static void Click(HWND button);
    // A box or popup that the client of the frame shows with a control of that id, or null;
    // one waited for.
    static HWND FindBox(HWND frame, int controlId);
    static HWND WaitBox(HWND frame, int controlId, DWORD timeoutMs = kRunWaitMs);
    // The result box the client of the frame shows (its rows' list counted), or null.
    static HWND FindResultBox(HWND frame, int* rows = nullptr);
    // The visible control of that id under the frame, enabled or not, or null.
    static HWND FindShownControl(HWND frame, int id);
    // The frame's table view (the start button's parent), or null.
    static HWND TableViewOf(HWND frame);
    // The own hand's place on the table, in the table view's client coordinates.
    static RECT OwnHandArea(HWND view);
    // Whether a pixel (0x00RRGGBB) is as light as a card's face; the table and the backs are not.
    static bool IsFaceLight(uint32_t pixel);
    // The pixels of the own hand's place on the table (as the screen shows the frame) that are
    // as light as a card's face, counted: none while the hand shows no face.
    static int CountFacePixelsOfOwnHand(HWND frame);
    // The text of a window of another process (GetWindowText reads only captions there).
    static std::string TextOf(HWND wnd);
    // What the client's chat pane shows.
    static std::string ChatText(HWND frame);
    // Waits until the chat pane of the frame shows the text.
    static bool WaitChat(HWND frame, const std::string& text, DWORD timeoutMs = kRunWaitMs);

    // The server's log, counted: the notifications of an id pushed to the player at chair, to
    // the looker-on user, and the requests of an id received from user.
    int PushedToChair(uint32_t id, int chair) const;
    int PushedToLooker(uint32_t id, int user) const;
    int RequestsFrom(uint32_t id, int user) const;
    // Waits until the server has pushed the notification to the chair count times.
    bool WaitPushedToChair(uint32_t id, int chair, int count, DWORD timeoutMs = kRunWaitMs);

    // Each player presses start; once the game has started, automatic play. Returns when the
    // game has started at every chair.
    void StartGameByAutoPlay(const std::vector<TablePlayer>& players);
    // A whole game at the table: started as above, waited for to its end at every chair, which
    // each client shows (the result box with a row for each chair, the start button offered
    // again, automatic play gone). game is the number of the game at this table, from 1.
    void PlayWholeGame(const std::vector<TablePlayer>& players, int game, DWORD endWaitMs = kGameWaitMs);

    std::vector<std::unique_ptr<TableClient>> m_others;
};
