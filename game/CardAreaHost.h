#pragma once
// What the card area needs from the table view that holds it: the window and its size, the
// table background and seat plates it draws over, the turn state of the seat plates, its timers,
// buttons, throw and pass, and the sound gate. The table view implements it; the card area only
// borrows the pointer. User-interface thread only.
#include <windows.h>

#include <cstdint>

#include "platform/mfc/CDC.h"

class CGameState;

class ICardAreaHost {
public:
    virtual HWND GetAreaWindow() const = 0;  // null: nothing is shown yet
    virtual SIZE GetAreaSize() const = 0;    // the view's client size
    // The table background of one rectangle (cloth, logo, waiting animation, QR panel).
    virtual void DrawTable(CDC& dc, const RECT& area) = 0;
    virtual RECT GetPlateRect(int seat) const = 0;
    virtual void DrawPlate(CDC& dc, int seat) = 0;
    virtual HFONT GetCountFont() const = 0;  // the table's second font
    virtual CGameState& GetGameState() = 0;

    // Turn state of the seat plates.
    virtual int GetTurnSeat() const = 0;
    virtual bool IsTurnNewRound() const = 0;
    virtual int GetClockSeconds() const = 0;
    // A running game shown after entering: the turn of that seat with its clock and buttons.
    virtual void ResumeTurn(int seat, bool newRound) = 0;

    virtual UINT_PTR StartTimer(UINT_PTR id, UINT elapse) = 0;  // 0 when refused
    virtual void StopTimer(UINT_PTR id) = 0;
    virtual void UpdatePlayButton() = 0;
    virtual void ThrowSelection(uint32_t type) = 0;
    virtual void Pass() = 0;
    virtual void BeginPlay() = 0;  // dealing has ended
    virtual void PlaySound(UINT id, DWORD flags) = 0;

protected:
    ~ICardAreaHost() = default;
};
