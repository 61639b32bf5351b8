// Table view: my turn: the play button, the combination chooser, the throw and the pass.
#include "game/TableView.h"

#include <algorithm>
#include <string>

#include "framework/GameApp.h"
#include "game/GameSounds.h"
#include "game/TableButtons.h"
#include "game/ThrowTypes.h"
#include "game/ZelkConnection.h"
#include "rules/Cards.h"
#include "rules/PlayTypeNames.h"
#include "rules/ZelkTableModel.h"
#include "res/ZelkRes.h"

namespace {

// Reads the list under the client's own table rules, with the card area telling whether the whole
// hand goes out as a triple. ThrowCards takes a result of 0 as no valid combination.
uint32_t ClassifyOwn(const CCardArea& cards, const CardId* list, bool newRound)
{
    const CZelkTableModel engine(CLIENT_TABLE_MODEL_PARAMS);
    PlayDesc desc{};
    return engine.Classify(HAND_SLOTS, list, desc, cards.IsWholeHandTriple(engine, HAND_SLOTS, list, newRound));
}

}  // namespace

// With several readings this only opens the chooser; the throw then comes through OnTypeMenu and
// ThrowAsMenuItem. Otherwise the selection is classified and thrown at once, and the count of
// turns that ran out starts again.
void CTableView::OnPlay()
{
    if (IsSelectionAmbiguous()) {
        m_menuFlag = true;
        ShowTypeMenu(true);
        return;
    }
    m_menuFlag = false;
    CardId selection[HAND_SLOTS];
    if (m_cards.GetSelected(SEAT_OWN, selection) == 0) return;
    const bool newRound = m_seats.IsNewRound();
    const uint32_t type = GetSentThrowType(ClassifyOwn(m_cards, selection, newRound), newRound, m_cards.GetTableType());
    ThrowCards(type, false);
    m_expiredTurns = 0;
}

void CTableView::OnPass()
{
    Pass();
}

bool CTableView::IsSelectionAmbiguous() const
{
    // Only the throw that opens a round can offer a choice.
    if (!m_seats.IsNewRound()) return false;
    CardId selection[HAND_SLOTS];
    if (m_cards.GetSelected(SEAT_OWN, selection) == 0) return false;
    return ListChooserTypes(selection).size() >= 2;
}

void CTableView::ShowTypeMenu(bool show)
{
    if (!show) return;
    // Loaded anew each time, because the last showing renamed some items and deleted others.
    m_typeMenu.DestroyMenu();
    if (!m_typeMenu.LoadMenu(IDR_TYPE_MENU)) return;
    auto* popup = dynamic_cast<COwnerDrawMenu*>(m_typeMenu.GetSubMenu(0));
    if (!popup) return;
    CardId selection[HAND_SLOTS];
    m_cards.GetSelected(SEAT_OWN, selection);
    const std::vector<uint32_t> types = ListChooserTypes(selection);
    const int listed = static_cast<int>(std::min<size_t>(types.size(), TYPE_MENU_ITEMS));
    for (int i = 0; i < listed; ++i) {
        char name[64] = {};
        GetPlayTypeName(name, sizeof name, types[i]);
        popup->ModifyOwnerDrawItemAnsi(name, ID_TYPE_MENU_FIRST + i, nullptr, -1);
    }
    // Removes the items left without a reading: with 3 readings, 32783 to 32785 are named and
    // 32786 to 32792 deleted.
    for (int i = TYPE_MENU_ITEMS - 1; i >= listed; --i) popup->DeleteMenu(ID_TYPE_MENU_FIRST + i, MF_BYCOMMAND);
    if (listed < 2) return;
    CWnd* play = Button(IDC_TABLE_PLAY);
    if (!play) return;
    // From the first choice on, every menu of the program draws in the classic style.
    COwnerDrawMenu::FlatIfMenuColorDiffers = 0;
    COwnerDrawMenu::FlatIfMenuColorMatches = 0;
    RECT r;
    play->GetWindowRect(&r);
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, r.right, r.top, this);
}

void CTableView::OnTypeMenu(UINT id)
{
    // Turns the command id into a number from 1: 32783 gives 1, 32792 gives 10.
    ThrowAsMenuItem(static_cast<int>(id - (ID_TYPE_MENU_FIRST - 1)));
}

// The type is found from the item's caption, not from a stored list, so GetPlayTypeByName must
// know each name that GetPlayTypeName writes into the menu.
void CTableView::ThrowAsMenuItem(int n)
{
    if (n < 1 || n > TYPE_MENU_ITEMS) return;
    std::wstring wide;
    if (!m_typeMenu.GetItemCaption(ID_TYPE_MENU_FIRST - 1 + n, wide, MF_BYCOMMAND)) return;
    char caption[64] = {};
    // A caption that does not fit the 64 bytes with its end mark makes the conversion fail, and
    // nothing is thrown.
    if (!::WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, caption, sizeof caption, nullptr, nullptr)) return;
    const uint32_t type = GetPlayTypeByName(caption);
    if (!type) return;
    m_menuFlag = true;
    ThrowCards(type, false);
}

void CTableView::ThrowSelection(uint32_t type)
{
    // Automatic play and the play button throw what they classified; only the chooser's own
    // throw says that its reading was picked.
    m_menuFlag = false;
    ThrowCards(type, false);
}

// Every card is looked up before the selection is touched, so a refused correction leaves my
// selection as it was. An empty correction counts as refused.
bool CTableView::SelectCorrection(const CardId* correction)
{
    CardId hand[HAND_SLOTS];
    m_cards.GetHandList(SEAT_OWN, hand);
    int n = 0;
    for (int i = 0; i < HAND_SLOTS; ++i) {
        if (correction[i] == NO_CARD) continue;
        if (!CCardArea::ListContains(hand, correction[i])) return false;
        ++n;
    }
    if (n == 0) return false;
    m_cards.ClearSelection(SEAT_OWN);
    m_cards.SelectCards(SEAT_OWN, correction);
    return m_cards.CountSelected(SEAT_OWN) == n;
}

// Sends the selection and changes the table only after the reply has named the next chair. Without
// one it tries the server's correction once, and failing that loads the whole table again.
void CTableView::ThrowCards(uint32_t type, bool corrected)
{
    if (IsLooker() || m_throwPending || !CanPlaySelection()) return;
    CardId selection[HAND_SLOTS];
    if (m_cards.GetSelected(SEAT_OWN, selection) == 0) return;
    CZelkConnection* connection = Connection();
    const bool newRound = m_seats.IsNewRound();
    CardId correction[HAND_SLOTS];
    ClearCardList(correction, HAND_SLOTS);
    ThrowReply reply{};
    // Set before the request, so a reply that is never filled in names no chair and is handled as
    // a failure.
    reply.NextChair = -1;
    // The reply's wait may let timer messages through; they must not throw a second time.
    m_throwPending = true;
    const BOOL sent = connection && connection->SendThrow(selection, correction, reply, type);
    m_throwPending = false;
    const int nextSeat = sent ? m_seats.ChairToSeat(reply.NextChair) : -1;
    if (nextSeat < 0) {
        // One correction per turn: a correction of the correction, or cards I do not hold,
        // mean that this client's table is not the server's.
        if (!corrected && CountCardsInList(correction, HAND_SLOTS) > 0 && SelectCorrection(correction)) {
            m_cards.RepaintHand(SEAT_OWN);
            PlaySound(SND_SHOW_CARDS, 0);
            CardId server[HAND_SLOTS];
            m_cards.GetSelected(SEAT_OWN, server);
            const uint32_t serverType = ClassifyOwn(m_cards, server, newRound);
            // The corrected cards must form a combination and be playable now; if not, the table
            // is loaded again below.
            if (serverType && CanPlaySelection()) {
                ThrowCards(serverType, true);
                return;
            }
        }
        RefreshGameInfo();
        return;
    }

    // My throw ends the waits of my turn.
    m_cards.KillAutoPassTimer();
    m_cards.KillGiveUpTimer();
    ShowPlayButtons(false);
    CardId rest[HAND_SLOTS];
    // What was not selected becomes the new hand. The thrown cards live on in the copy taken
    // before sending, which the steps below draw and store.
    const int left = m_cards.GetUnselected(SEAT_OWN, rest);
    m_cards.SetHandCentered(SEAT_OWN, left, rest);
    m_cards.RepaintHand(SEAT_OWN);
    m_seats.RepaintPlate(SEAT_OWN);

    const int thrown = CountCardsInList(selection, HAND_SLOTS);
    m_cards.SetPlayedType(SEAT_OWN, type, thrown);
    m_seats.RepaintClock(SEAT_OWN);
    m_seats.SetTurn(nextSeat);
    m_seats.SetNewRound(reply.NewRound != 0);
    // The next player's earlier cards go as soon as the turn does.
    m_cards.ErasePlayed(nextSeat);
    m_cards.ShowPlay(SEAT_OWN, type, thrown, selection);
    m_cards.PaintPlayed(SEAT_OWN);
    m_cards.ClearPlayedUntil(SEAT_OWN, nextSeat);

    const int own = m_seats.SeatToChair(SEAT_OWN);
    // With no reward in the reply, the count already shown stays. A positive count replaces it in
    // the record and on the plate and is beeped out.
    if (reply.Rewards > 0) {
        if (own >= 0 && own < TABLE_CHAIRS) GetGameState().GetRecord().Chairs[own].Rewards = reply.Rewards;
        m_seats.GetPlate(SEAT_OWN).Rewards = reply.Rewards;
        StartRewardBeeps(reply.Rewards);
    }
    m_cards.PlayCombinationSound(type, thrown, 1);
    m_cards.SetTablePlay(selection, type, own);
    m_seats.RepaintPlate(SEAT_OWN);
}

// The automatic pass and give-up timers stop even when the pass is then refused. Whoever opens a
// round must throw, so a new round cannot be passed.
void CTableView::Pass()
{
    m_cards.KillAutoPassTimer();
    m_cards.KillGiveUpTimer();
    if (IsLooker() || !IsMyTurn() || m_seats.IsNewRound()) return;
    CZelkConnection* connection = Connection();
    int nextChair = -1, newRound = 0;
    // A missing connection or a failed request is turned into chair -1, so both end in the same
    // reload as a reply without a valid chair.
    if (!connection || !connection->SendPass(nextChair, newRound)) nextChair = -1;
    const int next = m_seats.ChairToSeat(nextChair);
    if (next < 0) {
        RefreshGameInfo();
        return;
    }
    ShowPlayButtons(false);
    PlaySound(SND_CLICK, 0);
    m_seats.RepaintClock(SEAT_OWN);
    m_seats.SetTurn(next);
    m_seats.SetNewRound(newRound != 0);
    m_cards.ErasePlayed(next);
    // The right seat follows mine, so any other next seat means that it was passed by and its old
    // cards must go too.
    if (next != SEAT_RIGHT) m_cards.ErasePlayed(SEAT_RIGHT);  // skipped over
    if (newRound) m_cards.ClearOtherPlayed(next);
    // The turn can come straight back to me, and the buttons hidden above are then shown and set
    // again.
    if (next == SEAT_OWN && !IsLooker()) {
        ShowPlayButtons(true);
        UpdatePlayButton();
        UpdatePassButton();
        UpdateHintButton();
    }
    PlaySound(SND_PASS, 0);
}

void CTableView::OnHint()
{
    // The counter lives in the view between presses; a new game or a selection made by hand sets
    // it back to 0.
    m_cards.HintCycle(m_hintCounter);
}

int CTableView::FindBankerChair()
{
    return GetGameState().FindBankerChair();
}
