#pragma once
// What the table shows of each player besides the cards: the name plates, the ready and banker
// marks and the turn clock; and the turn state the play logic reads and writes (whose turn,
// seconds left, new round, whether the clock shows and play runs). A member of the table view,
// which it reaches through ICardAreaHost and whose card area draws its sprites (both borrowed).
// User-interface thread only.
#include <windows.h>

#include <cstdint>

#include "game/CardAreaHost.h"
#include "game/TableObject.h"

class CCardArea;

constexpr int SEAT_PLATES = 4;
constexpr int CLOCK_WIDTH = 47, CLOCK_HEIGHT = 54;
// A plate shows at most this many reward markers, whatever count the server reports.
constexpr int REWARD_MARKERS_MAX = 32;
constexpr int REWARD_MARKER_STEP = 28;

// The clock's two digits of a countdown, held to 00..99.
void GetClockDigits(int countdown, int digits[2]);

struct SeatPlate {
    uint32_t UserId = 0;
    int Chair = -1;
    char Name[32] = {};
    char Text[64] = {};  // as the plate last showed it: the name, with the cards held
    bool Ready = false;
    bool Banker = false;
    int Score = 0;
    int Rewards = 0;
};

class CTableSeats : public CTableObject {
public:
    CTableSeats(ICardAreaHost* host, const CCardArea* cards) : m_host(host), m_cards(cards) {}

    SeatPlate& GetPlate(int seat) { return m_plates[IsSeat(seat) ? seat : SEAT_TOP]; }
    const SeatPlate& GetPlate(int seat) const { return m_plates[IsSeat(seat) ? seat : SEAT_TOP]; }

    // Names and scores.
    void LoadNames();
    void ClearScores();
    void SetReadyMarks(bool show);
    void MarkReady(int chair);
    void ClearReady();
    // The chairs on the side of the first player are the banker's.
    void MarkBanker(const int32_t* sides);  // three chairs; the low byte counts, -1 none
    void OnNewGame();
    void LoadGameState();

    // Turn state.
    void ClearTurn();
    void SetTurn(int seat);
    int GetTurnSeat() const { return m_turnSeat; }
    void SetCountdown(int seconds) { m_countdown = seconds; }
    int GetCountdown() const { return m_countdown; }
    void Tick() { --m_countdown; }
    bool IsNewRound() const { return m_newRound; }
    void SetNewRound(bool newRound) { m_newRound = newRound; }
    bool IsPlayPhase() const { return m_playPhase; }
    void SetPlayPhase(bool on) { m_playPhase = on; }
    bool IsClockShown() const { return m_clockShown; }
    // Whether the ready marks are drawn: between games, not while one runs.
    bool IsShowingReadyMarks() const { return m_showReady; }
    void SetClockShown(bool shown) { m_clockShown = shown; }

    // Drawing, in table-view coordinates.
    RECT GetPlateRect(int seat) const;
    RECT GetClockRect(int seat) const;
    void DrawPlate(CDC& dc, int seat);
    void DrawClock(CDC& dc) const;
    void DrawReadyMark(CDC& dc, int seat) const;
    void DrawBankerMark(CDC& dc, int seat) const;
    // The markers a seat's reward count shows (0..REWARD_MARKERS_MAX) and where the i-th stands.
    int GetRewardMarkers(int seat) const;
    POINT GetRewardMarkerPos(int seat, int i) const;
    // The plate with what lies outside it: markers beyond its end and the banker mark.
    RECT GetPlateRepaintRect(int seat) const;
    void RepaintPlate(int seat);
    void RepaintReadyMark(int seat);
    void RepaintPlates();
    // Erases the clock of a seat the turn has left.
    void RepaintClock(int seat);
    void RepaintClockArea();

private:
    static bool IsSeat(int seat) { return seat >= 0 && seat < SEAT_PLATES; }
    SIZE ViewSize() const;
    void DrawScore(CDC& dc, int seat, const RECT& plate) const;
    void DrawRewardMarkers(CDC& dc, int seat) const;
    POINT GetReadyMarkPos(int seat) const;
    POINT GetBankerMarkPos(int seat) const;

    ICardAreaHost* m_host;
    const CCardArea* m_cards;
    SeatPlate m_plates[SEAT_PLATES];
    bool m_showReady = true;
    int m_countdown = 0;
    int m_turnSeat = 0;
    bool m_clockShown = false;
    bool m_newRound = false;
    bool m_playPhase = false;
};
