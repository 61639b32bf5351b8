#pragma once
// The common base of the table's drawing parts: the sizes they share and the mapping of the
// game's three chairs to the four screen seats (3 the own place at the bottom, 0 left, 2 right,
// 1 the top place that three players never fill).
constexpr int SEAT_LEFT = 0;
constexpr int SEAT_TOP = 1;
constexpr int SEAT_RIGHT = 2;
constexpr int SEAT_OWN = 3;
constexpr int TABLE_CHAIRS = 3;

class CTableView;

class CTableObject {
public:
    virtual ~CTableObject() = default;

    // The main window's table pane; null without a main window or a table pane.
    static CTableView* GetTableView();
    // The table pane's stored client size; 0 without one.
    static int GetViewWidth();
    static int GetViewHeight();

    static int GetPlateWidth() { return 250; }
    // Also the margin that hands and played cards keep from the window edge.
    static int GetPlateHeight() { return 58; }
    static int GetCardStep() { return 28; }

    // Seats for the own chair (the watched chair for a looker-on); -1 for anything else.
    int ChairToSeat(int chair) const;
    int SeatToChair(int seat) const;
    static int PrevChair(int chair) { return (chair + 2) % TABLE_CHAIRS; }
    static int NextChairUp(int chair) { return (chair + 1) % TABLE_CHAIRS; }
    // The seat that plays after a seat: 0 -> 3 -> 2 -> 0.
    static int NextSeat(int seat);
    // The two seats whose areas cross this seat's; other seats leave the outputs alone.
    static void GetCrossSeats(int seat, int& outA, int& outB);
};
