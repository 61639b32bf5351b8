// Card area: dealing at a game start and the table of a running game shown after entering.
#include "game/CardArea.h"

#include "game/CardPainter.h"
#include "game/GameSounds.h"
#include "game/GameState.h"
#include "game/TableTimers.h"
#include "rules/Cards.h"
#include "rules/protocol/TableStatusBits.h"

void CCardArea::StartDeal()
{
    if (!m_host) return;
    const GameInfoRecord& record = m_host->GetGameState().GetRecord();
    ResetPlayedLayout();
    ResetHandLayout();
    ResetDealPile();
    ShowDealPile();
    SetBottomCards(record.BottomCards);
    // My cards in the order of the record; an entry that is no card takes no slot.
    int mine = 0;
    for (const CardId card : record.OwnHand) {
        if (IsCardId(card)) m_hand[SEAT_OWN][mine++].Card = card;
    }
    m_dealSeat = m_dealSlot = m_dealt = 0;
    DealAll();
    SetBottomCardsFaceUp(true);
    ShowBottomCards(true);
    PaintBottomCards();
}

void CCardArea::DealAll()
{
    if (!m_host) return;
    // A dealer chair the game does not have deals from the left seat.
    const int dealer = ChairToSeat(m_host->GetGameState().GetRecord().Dealer);
    m_dealerSeat = dealer < 0 ? SEAT_LEFT : dealer;
    m_dealSeat = m_dealerSeat;
    m_dealSlot = 0;
    m_dealt = 0;
    for (int i = 0; i < DECK_CARDS; ++i) DealOneCard();
}

void CCardArea::DealOneCard()
{
    if (m_dealt >= DECK_CARDS || !IsSlot(m_dealSlot)) return;
    const int pileCard = m_dealt++;
    m_deal[pileCard].Used = 0;
    PaintDealStep(pileCard);
    CardSlot& slot = m_hand[m_dealSeat][m_dealSlot];
    // A hand I see gets only the cards it holds; one I do not see gets backs (card 0).
    if (IsCardId(slot.Card) || !slot.FaceUp) {
        slot.Used = 1;
        if (!IsCardId(slot.Card)) slot.Card = 0;
        if (m_dealSeat == SEAT_OWN && m_host) m_host->PlaySound(SND_DEAL, 0);
    }
    DrawDealFrame(m_dealSeat, m_dealSlot);
    m_dealSeat = NextSeat(m_dealSeat);
    if (m_dealSeat == m_dealerSeat) ++m_dealSlot;
    if (m_dealt == DECK_CARDS) EndDeal();
}

void CCardArea::EndDeal()
{
    if (m_dealTimer && m_host) m_host->StopTimer(m_dealTimer);
    m_dealTimer = 0;
    m_dealSeat = m_dealSlot = m_dealt = 0;
    HideDealPile();
    for (const int seat : {SEAT_LEFT, SEAT_RIGHT, SEAT_OWN}) SortByValue(seat);
    m_sortMode = 0;
    PaintDealPile();
    if (m_host) m_host->BeginPlay();
}

void CCardArea::DrawDealFrame(int seat, int slot)
{
    if (!m_host || !IsSeat(seat) || !IsSlot(slot)) return;
    if (seat == SEAT_OWN) {
        RepaintHand(SEAT_OWN);
        return;
    }
    const CardSlot& card = m_hand[seat][slot];
    const HWND window = m_host->GetAreaWindow();
    if (card.FaceUp || !window) return;
    const RECT area = GetSeatHandRect(seat);
    HDC dc = GetDC(window);
    {
        // The inner block ends the painter before ReleaseDC, so it does not outlive the DC it
        // draws on.
        CCardPainter cards(dc);
        DrawSeatBack(cards, seat, area.left + card.X, area.top + card.Y);
    }
    ReleaseDC(window, dc);
}

void CCardArea::RestoreTable()
{
    if (!m_host) return;
    const CGameState& state = m_host->GetGameState();
    const GameInfoRecord& record = state.GetRecord();
    const int seat = ChairToSeat(record.CurrentChair);
    RestoreLastThrow();
    LoadHands();
    SetBottomCards(record.BottomCards);
    if (record.Status == 0) {
        ResetDealPile();
        ShowDealPile();
        ShowBottomCards(false);
        return;
    }
    if (record.Status & TS_THROWING) {
        SetBottomCardsFaceUp(true);
        ShowBottomCards(true);
        if (seat >= 0) m_host->ResumeTurn(seat, state.IsNewRound());  // a chair the game has
    }
}
