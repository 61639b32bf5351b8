#pragma once
// A table view stand-in for card-area tests: a fixed client size, the turn state the test sets,
// and a record of the timers, throws, passes and sounds the card area asks for. With a window
// set, repaints reach it; the table background is one flat colour.
#include "game/CardArea.h"
#include "game/GameState.h"

#include <vector>

class CTestCardHost : public ICardAreaHost {
public:
    static constexpr int kWidth = 1024, kHeight = 768;
    static constexpr COLORREF kCloth = RGB(0, 96, 48);

    HWND GetAreaWindow() const override { return window; }
    SIZE GetAreaSize() const override { return SIZE{kWidth, kHeight}; }
    void DrawTable(CDC& dc, const RECT& area) override
    {
        tablePaints.push_back(area);
        HBRUSH brush = CreateSolidBrush(kCloth);
        FillRect(dc, &area, brush);
        DeleteObject(brush);
    }
    RECT GetPlateRect(int) const override { return RECT{0, 0, 0, 0}; }
    void DrawPlate(CDC&, int) override {}
    HFONT GetCountFont() const override { return nullptr; }
    CGameState& GetGameState() override { return state; }
    int GetTurnSeat() const override { return turnSeat; }
    bool IsTurnNewRound() const override { return newRound; }
    int GetClockSeconds() const override { return clock; }
    void ResumeTurn(int seat, bool round) override { resumed.push_back({seat, round}); }
    UINT_PTR StartTimer(UINT_PTR id, UINT elapse) override
    {
        timers.push_back({id, elapse});
        return id;
    }
    void StopTimer(UINT_PTR id) override { stopped.push_back(id); }
    void UpdatePlayButton() override { ++buttonUpdates; }
    void ThrowSelection(uint32_t type) override { throws.push_back(type); }
    void Pass() override { ++passes; }
    void BeginPlay() override { ++playBegun; }
    void PlaySound(UINT id, DWORD flags) override { sounds.push_back({id, flags}); }

    struct Timer {
        UINT_PTR id;
        UINT elapse;
    };
    struct Sound {
        UINT id;
        DWORD flags;
    };
    struct Turn {
        int seat;
        bool newRound;
    };
    HWND window = nullptr;
    CGameState state;
    int turnSeat = SEAT_OWN;
    bool newRound = false;
    int clock = 0;
    std::vector<RECT> tablePaints;
    std::vector<Turn> resumed;
    std::vector<Timer> timers;
    std::vector<UINT_PTR> stopped;
    int buttonUpdates = 0;
    std::vector<uint32_t> throws;
    int passes = 0;
    int playBegun = 0;
    std::vector<Sound> sounds;
};

// Distinct card ids by value: 1..13 the natural values (up to eight of each), 15 the small and
// 16 the big jokers (two each); the k-th card of a value is always the same id.
CardId CardOfValue(int value, int k = 0);
// A card list of count slots with the values in order, every repeat of a value a further card
// of it, the other slots empty.
void MakeCards(std::initializer_list<int> values, CardId* out, int count);
// The same for a whole array, whatever its length (a record's three bottom cards or a hand).
template <int N>
void MakeCards(std::initializer_list<int> values, CardId (&out)[N])
{
    MakeCards(values, out, N);
}
