// Table view: what the server tells of the table: other players' throws and passes, a give-up,
// cards shown, a player dropping or coming back, a start, and the watched hand of a looker-on.
#include "game/TableView.h"

#include "framework/GameApp.h"
#include "game/GameSounds.h"
#include "game/TableButtons.h"
#include "game/ZelkConnection.h"
#include "rules/Cards.h"

namespace {

constexpr int SYSTEM_TAG_COLOR = 255;
constexpr int SYSTEM_TEXT_COLOR = 0x4B967D;
constexpr int LOOK_ASK_COLOR = 0x2C5858;

// A notice's counted cards as a hand-sized list padded with no card (the notice's own array
// is zero beyond its count, and zero is a card).
void CopyNoticeCards(const int32_t* cards, uint32_t count, CardId* out)
{
    ClearCardList(out, HAND_SLOTS);
    // The notice's count is capped at the hand's size, so a larger one cannot write past the list.
    for (uint32_t i = 0; i < count && i < static_cast<uint32_t>(HAND_SLOTS); ++i) out[i] = cards[i];
}

}  // namespace

// Sleep blocks the user-interface thread and no paint message is handled meanwhile. What should be
// seen must therefore be painted, not just invalidated, before the call.
void CTableView::HoldPicture(DWORD ms)
{
    Sleep(ms);
}

// Offers the play buttons when a notice passes the turn to my seat; other seats and lookers-on are
// ignored. The automatic checks run last, after the buttons are up to date.
void CTableView::TakeTurnByNotice(int seat, bool newRound, bool checkAutoPass)
{
    if (seat != SEAT_OWN || IsLooker()) return;
    ShowPlayButtons(true);
    UpdatePlayButton();
    UpdatePassButton();
    UpdateHintButton();
    m_hintCounter = 0;
    if (!checkAutoPass) return;
    // In a new round there is no play to beat, so the check is for a hand of only jokers;
    // otherwise it is whether to pass automatically.
    if (newRound) m_cards.CheckOnlyJokers();
    else m_cards.CheckAutoPass();
}

// Carries out a throw in order: turn, removal from the hand, cards on the table, rewards, then my
// buttons. The timer and the buttons are dealt with before the seats are checked, so even a notice
// without valid seats stops them.
void CTableView::OnCardsThrown(const ThrowNotice& notice)
{
    m_cards.KillPlayForAbsentTimer();
    ShowPlayButtons(false);
    const int thrower = m_seats.ChairToSeat(notice.Chair);
    const int next = m_seats.ChairToSeat(notice.NextChair);
    if (thrower < 0 || next < 0) return;
    CardId thrown[HAND_SLOTS];
    CopyNoticeCards(notice.Cards, notice.CardCount, thrown);
    const bool newRound = notice.NewRound != 0;

    m_seats.RepaintClock(thrower);
    m_seats.SetTurn(next);
    m_seats.SetNewRound(newRound);
    // The next player's earlier play is wiped, since that place is about to be used again.
    m_cards.ErasePlayed(next);
    m_cards.SetTablePlay(thrown, notice.Type, notice.Chair);

    CardId rest[HAND_SLOTS];
    // For an open hand the thrown cards are first shown selected, and the picture is held so the
    // eye can follow them. A hidden hand has nothing to show, so only its remaining backs are
    // worked out.
    if (m_cards.IsHandFaceUp(thrower)) {
        m_cards.RemoveFromHand(thrower, rest, thrown);
        m_cards.SelectCards(thrower, thrown);
        m_cards.RepaintHand(thrower);
        HoldPicture(THROW_SHOW_MS);
    } else {
        m_cards.MakeBackHand(thrower, rest, thrown);
    }
    const int count = CountCardsInList(thrown, HAND_SLOTS);
    m_cards.SetPlayedType(thrower, notice.Type, count);
    // The number left comes from the notice, while rest supplies the cards themselves, found in
    // either branch above.
    m_cards.SetHandCentered(thrower, notice.CardsLeft, rest);
    m_cards.SortByValue(thrower);
    m_cards.RepaintHand(thrower);
    m_seats.RepaintPlate(thrower);
    m_cards.ErasePlayedArea(thrower);

    m_cards.ShowPlay(thrower, notice.Type, count, thrown);
    m_cards.PaintPlayed(thrower);
    m_cards.ClearPlayedUntil(thrower, next);
    if (newRound) m_cards.ClearOtherPlayed(next);

    // A reward of 0 leaves the earlier figure standing. The record is indexed by chair and the
    // plate by seat, so both must be set.
    if (notice.Rewards > 0) {
        GetGameState().GetRecord().Chairs[notice.Chair].Rewards = notice.Rewards;
        m_seats.GetPlate(thrower).Rewards = notice.Rewards;
        StartRewardBeeps(notice.Rewards);
    }
    m_cards.PlayCombinationSound(notice.Type, count, 1);
    m_seats.RepaintPlate(thrower);
    // My buttons come back last, after the picture has been held and the throw painted.
    TakeTurnByNotice(next, newRound, true);
}

// Works like a throw without cards: the turn moves on, and a new round also clears the other
// seats' plays. The sound is heard even when a chair has no seat here.
void CTableView::OnPassed(const PassNotice& notice)
{
    m_cards.KillPlayForAbsentTimer();
    PlaySound(SND_PASS, 0);
    const int passer = m_seats.ChairToSeat(notice.Chair);
    const int next = m_seats.ChairToSeat(notice.NextChair);
    if (passer < 0 || next < 0) return;
    const bool newRound = notice.NewRound != 0;
    m_seats.RepaintClock(passer);
    m_seats.SetTurn(next);
    m_seats.SetNewRound(newRound);
    m_cards.ErasePlayed(next);
    if (newRound) m_cards.ClearOtherPlayed(next);
    TakeTurnByNotice(next, newRound, true);
}

// The chat line is written before the seats are checked, so the give-up is told even when the turn
// cannot be moved.
void CTableView::OnGiveUpJokers(int chair, int nextChair)
{
    m_cards.KillPlayForAbsentTimer();
    CGameApp* app = App();
    if (app) {
        CString line;
        line.Format("<c=%d>[系统]<c=%d>%s因只剩王牌放弃了!\r\n", SYSTEM_TAG_COLOR, SYSTEM_TEXT_COLOR,
                    app->GetSeatName(chair).GetString());
        app->AddChatLine(line);
    }
    const int giver = m_seats.ChairToSeat(chair);
    const int next = m_seats.ChairToSeat(nextChair);
    if (giver < 0 || next < 0) return;
    GetGameState().GetRecord().CurrentChair = nextChair;
    m_seats.RepaintClock(giver);
    m_seats.SetTurn(next);
    m_seats.SetNewRound(true);
    m_cards.ErasePlayed(next);
    // A give-up opens a new round, and false skips the automatic checks for the player who takes
    // over.
    TakeTurnByNotice(next, true, false);
}

// Shows cards on the table without touching the turn, the hand or the rewards. They are painted
// before the hold so that they stay visible through it.
void CTableView::OnShowCards(const ThrowNotice& notice)
{
    const int seat = m_seats.ChairToSeat(notice.Chair);
    if (seat < 0) return;
    CardId shown[HAND_SLOTS];
    CopyNoticeCards(notice.Cards, notice.CardCount, shown);
    m_cards.ClearOtherPlayed(seat);
    m_cards.ErasePlayed(seat);
    const int count = CountCardsInList(shown, HAND_SLOTS);
    m_cards.ShowPlay(seat, notice.Type, count, shown);
    m_cards.PaintPlayed(seat);
    PlaySound(SND_SHOW_CARDS, 0);
    HoldPicture(SHOWN_CARDS_MS);
}

void CTableView::OnPlayerOffline(int chair, uint32_t state)
{
    if (chair < 0 || chair >= TABLE_CHAIRS) return;
    const char* format = nullptr;
    if (state == OFFLINE_DROPPED) format = "<c=%d>[系统]<c=%d>%s断线了!\r\n";
    else if (state == OFFLINE_BACK) format = "<c=%d>[系统]<c=%d>%s重新回到了游戏!\r\n";
    else return;
    // The chair number was checked above because it indexes the record directly. Any state other
    // than dropped or back has already returned, so 0 here means the player is back.
    GetGameState().GetRecord().Chairs[chair].Flags = state == OFFLINE_DROPPED ? 1 : 0;
    if (CGameApp* app = App()) {
        CString line;
        line.Format(format, SYSTEM_TAG_COLOR, SYSTEM_TEXT_COLOR, app->GetSeatName(chair).GetString());
        app->AddChatLine(line);
    }
}

void CTableView::OnPlayerStarted(int chair)
{
    m_seats.MarkReady(chair);
}

void CTableView::RepaintReadyMark(int seat)
{
    m_seats.RepaintReadyMark(seat);
}

void CTableView::OnLookOnCards(const LookOnCardsNotice& notice)
{
    const CGameApp* app = App();
    if (!app || !app->IsLookerOn() || notice.Chair != app->GetChairNo()) return;
    // The cards must match the number now held in the watched hand; otherwise the notice belongs
    // to another moment, such as before a throw, and is dropped.
    if (m_cards.CountHand(SEAT_OWN) != static_cast<int>(notice.CardCount)) return;
    CardId hand[HAND_SLOTS];
    CopyNoticeCards(notice.Cards, notice.CardCount, hand);
    m_cards.SetHand(SEAT_OWN, hand);
    m_cards.SortByValue(SEAT_OWN);
    m_cards.SetHandHidden(SEAT_OWN, false);
    m_cards.RepaintHand(SEAT_OWN);
    PlaySound(SND_REVEAL, 0);
}

void CTableView::OnLookPermission(int lookerUserId, bool allow)
{
    const CGameApp* app = App();
    // Only a refusal meant for this looker-on goes further. A permission changes nothing here,
    // because the cards themselves arrive through OnLookOnCards.
    if (!app || !app->IsLookerOn() || lookerUserId != app->GetUserId() || allow) return;
    if (!m_cards.IsHandFaceUp(SEAT_OWN)) return;
    m_cards.SetHandHidden(SEAT_OWN, true);
    m_cards.ClearSelection(SEAT_OWN);
    m_cards.RepaintHand(SEAT_OWN);
    PlaySound(SND_REVEAL, 0);
    ShowOptionButtons(false);
}

void CTableView::OnAskLook()
{
    CGameApp* app = App();
    // A stored look timer means a request was made a moment ago, so another one is ignored.
    if (!app || !app->IsLookerOn() || m_lookTimer) return;
    // There is nothing to ask for when the watched hand is empty or already open.
    if (m_cards.CountHand(SEAT_OWN) == 0 || m_cards.IsHandFaceUp(SEAT_OWN)) return;
    PlaySound(SND_CLICK, 0);
    m_lookTimer = StartTimer(TIMER_LOOK_BUTTON, LOOK_BUTTON_MS);
    EnableButton(IDC_TABLE_LOOK, false);
    if (CZelkConnection* connection = Connection()) connection->SendLookAsk();
    CString line;
    line.Format(" <c=%d>请求%s给我看牌\r\n", LOOK_ASK_COLOR, app->GetSeatDisplayName(app->GetChairNo()).GetString());
    app->AddChatLine(line);
}
