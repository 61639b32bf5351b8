// Table view: the mouse on my hand: clicks and drags that select, the right click that plays.
#include "game/TableView.h"

#include "framework/GameApp.h"
#include "game/GameSounds.h"
#include "game/TableButtons.h"

namespace {

// PtInRect counts the left and top edges as inside but not the right and bottom ones: in a
// rectangle from 0 to 100, x = 100 is a miss.
bool Contains(const RECT& rect, CPoint point)
{
    return PtInRect(&rect, POINT{point.x, point.y}) != FALSE;
}

}  // namespace

void CTableView::OnLButtonDown(UINT, CPoint point)
{
    if ((IsLooker() && !IsStandaloneApp()) || m_cards.IsDealing()) return;
    // A press anywhere in the pane takes the play back from automatic play, even when it misses
    // the hand.
    OnAutoPlayOff();
    if (!Contains(m_cards.GetSeatHandRect(SEAT_OWN), point)) return;
    m_pressPoint = point;
    m_pressed = true;
}

// Any move after a press in my hand makes it a drag. The capture keeps the moves coming when the
// pointer leaves the window.
void CTableView::OnMouseMove(UINT, CPoint point)
{
    if (!m_pressed) return;
    m_dragging = true;
    SetCapture();
    // Both points are hit-tested relative to my hand area, as a click is.
    const RECT hand = m_cards.GetSeatHandRect(SEAT_OWN);
    int low = 0, high = 0;
    if (!m_cards.StartDrag(POINT{m_pressPoint.x - hand.left, m_pressPoint.y - hand.top},
                           POINT{point.x - hand.left, point.y - hand.top}, low, high)) {
        return;
    }
    // The marks are set anew at each move, so a drag that shrinks from slots 3 to 8 to slots 3 to
    // 5 unmarks 6 to 8.
    m_cards.ClearMarks(SEAT_OWN);
    for (int slot = low; slot <= high; ++slot) m_cards.SetSlotMark(SEAT_OWN, slot, true);
    m_cards.RepaintHand(SEAT_OWN);
}

void CTableView::OnLButtonUp(UINT, CPoint point)
{
    if ((IsLooker() && !IsStandaloneApp()) || m_cards.IsDealing()) return;
    OnAutoPlayOff();
    if (m_dragging) {
        PlaySound(SND_CLICK, 0);
        for (int slot = 0; slot < HAND_SLOTS; ++slot) {
            if (!m_cards.GetSlotMark(SEAT_OWN, slot)) continue;
            m_cards.SetSlotMark(SEAT_OWN, slot, false);
            // A drag toggles: marked slots that were selected drop out, the others join.
            m_cards.SetSlotState(SEAT_OWN, slot, !m_cards.IsSlotSelected(SEAT_OWN, slot));
        }
    } else {
        const RECT hand = m_cards.GetSeatHandRect(SEAT_OWN);
        if (!Contains(hand, point)) {
            m_pressed = false;
            ReleaseCapture();
            return;
        }
        const int slot = m_cards.HitTestHand(point.x - hand.left, point.y - hand.top);
        if (slot < 0) {
            // The press ends with its button: a later move without it is no drag.
            m_pressed = false;
            return;
        }
        PlaySound(SND_CLICK, 0);
        m_cards.SetSlotState(SEAT_OWN, slot, !m_cards.IsSlotSelected(SEAT_OWN, slot));
    }
    m_cards.ClearMarks(SEAT_OWN);
    m_cards.RepaintHand(SEAT_OWN);
    UpdatePlayButton();
    // After a change by hand the hints begin anew.
    m_hintCounter = 0;
    m_pressed = m_dragging = false;
    ReleaseCapture();
}

// A right click on a card plays the present selection and does not add that card; elsewhere it
// clears the selection. The button's state decides whether playing is allowed.
void CTableView::OnRButtonDown(UINT, CPoint point)
{
    OnAutoPlayOff();
    const RECT hand = m_cards.GetSeatHandRect(SEAT_OWN);
    const int slot = Contains(hand, point) ? m_cards.HitTestHand(point.x - hand.left, point.y - hand.top) : -1;
    if (slot < 0) {
        ClearSelection();
        return;
    }
    CWnd* play = Button(IDC_TABLE_PLAY);
    if (play && play->IsWindowEnabled() && play->IsWindowVisible()) OnPlay();
}

void CTableView::ClearSelection()
{
    // With nothing selected there is no click sound and no repaint.
    if (m_cards.CountSelected(SEAT_OWN) == 0) return;
    PlaySound(SND_CLICK, 0);
    m_cards.ClearSelection(SEAT_OWN);
    m_cards.RepaintHand(SEAT_OWN);
    EnableButton(IDC_TABLE_PLAY, false);
}

void CTableView::OnSortMode()
{
    m_cards.ToggleSortMode();
}
