/*
 * Converts between chair numbers and screen seats relative to the own chair. That chair, like the
 * table pane and its size, is looked up on every call, so a change takes effect at once and
 * nothing here needs resetting.
 */
#include "game/TableObject.h"

#include "framework/GameApp.h"
#include "framework/GameFrameWnd.h"
#include "game/TableView.h"

namespace {

// The application's own chair (the watched one for a looker-on).
int GetOwnChair()
{
    const CGameApp* app = CGameApp::GetCurrent();
    // Without an application chair 0 stands in as the own one.
    return app ? app->GetChairNo() : 0;
}

}  // namespace

// With own chair 1, chair 2 sits left (1 + 1) and chair 0 right ((1 + 2) % 3).
int CTableObject::ChairToSeat(int chair) const
{
    if (chair < 0 || chair >= TABLE_CHAIRS) return -1;
    const int own = GetOwnChair();
    if (chair == own) return SEAT_OWN;
    if (chair == NextChairUp(own)) return SEAT_LEFT;
    if (chair == PrevChair(own)) return SEAT_RIGHT;
    return -1;  // an own chair outside the game's three
}

int CTableObject::SeatToChair(int seat) const
{
    const int own = GetOwnChair();
    switch (seat) {
    case SEAT_OWN:
        return own;
    case SEAT_LEFT:
        return NextChairUp(own);
    case SEAT_RIGHT:
        return PrevChair(own);
    // SEAT_TOP ends here too, as no chair maps to it.
    default:
        return -1;
    }
}

int CTableObject::NextSeat(int seat)
{
    switch (seat) {
    case SEAT_LEFT:
        return SEAT_OWN;
    case SEAT_OWN:
        return SEAT_RIGHT;
    // SEAT_RIGHT closes the circle here. Since the left seat holds the next higher chair, play
    // runs down the chair numbers: 2, 1, 0, 2 for own chair 1.
    default:
        return SEAT_LEFT;
    }
}

void CTableObject::GetCrossSeats(int seat, int& outA, int& outB)
{
    if (seat == SEAT_LEFT || seat == SEAT_RIGHT) {
        outA = SEAT_TOP;
        outB = SEAT_OWN;
    } else if (seat == SEAT_TOP || seat == SEAT_OWN) {
        outA = SEAT_LEFT;
        outB = SEAT_RIGHT;
    }
}

CTableView* CTableObject::GetTableView()
{
    // dynamic_cast passes a null pointer through, so a missing main window needs no test of its
    // own.
    auto* frame = dynamic_cast<CGameFrameWnd*>(AfxGetMainWnd());
    return frame ? dynamic_cast<CTableView*>(frame->GetTableView()) : nullptr;
}

int CTableObject::GetViewWidth()
{
    const CTableView* view = GetTableView();
    return view ? view->GetViewWidth() : 0;
}

int CTableObject::GetViewHeight()
{
    const CTableView* view = GetTableView();
    return view ? view->GetViewHeight() : 0;
}
