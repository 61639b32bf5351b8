// Card area: the automatic lead, the automatic pass and give-up, and one step of automatic play.
#include "game/CardArea.h"

#include "game/GameState.h"
#include "game/TableTimers.h"
#include "rules/Cards.h"
#include "rules/ZelkTableModel.h"
#include "rules/protocol/TableStatusBits.h"

bool CCardArea::FindLeadPlay(CardId* out)
{
    ClearCardList(out, HAND_SLOTS);
    CardId hand[HAND_SLOTS];
    GetHandList(SEAT_OWN, hand);
    bool matched = false;
    if (FindWholeHandWithJokers(hand, out, matched)) return true;
    const CZelkTableModel engine(CLIENT_TABLE_MODEL_PARAMS);
    CardCountTable counts{};
    engine.MakeCountTable(hand, HAND_SLOTS, counts);
    engine.RemoveWildCards(counts);
    RankCountTable ranks{};
    engine.MakeRankTable(counts, ranks);
    // The lowest value held once, else the lowest pair, else one card of the lowest triple
    // (a triple is no lead), else the smallest bomb.
    for (int size = 1; size <= 8; ++size) {
        for (int v = 0; v <= BIG_JOKER_VALUE; ++v) {
            if (ranks[v] != size) continue;
            ClearCardList(out, HAND_SLOTS);
            int n = 0;
            engine.PickCardsOfValue(hand, out, HAND_SLOTS, n, v, size);
            if (n != size) continue;
            if (size == 3) {
                SelectFirstOf(SEAT_OWN, out);
                ClearCardList(out + 1, HAND_SLOTS - 1);
            } else {
                SelectCards(SEAT_OWN, out);
            }
            if (CanPlayNow()) return true;
        }
    }
    return false;
}

void CCardArea::CheckAutoPass()
{
    if (CountHand(SEAT_OWN) == 0 || !m_host) return;
    CardId selection[HAND_SLOTS];
    const int selected = GetSelected(SEAT_OWN, selection);
    // Playing by hand, only when nothing at all beats the table: the hint's finders leave out
    // runs and three-with-two made with jokers, which the user may still play. Under automatic
    // play the finders choose, and what they cannot find is passed.
    CardId scratch[HAND_SLOTS];
    const bool beaten = m_autoPlay ? FindBeatingLastPlay(scratch) : CanBeatTable();
    if (!beaten) m_autoPassTimer = m_host->StartTimer(TIMER_AUTO_PASS, AUTO_TIMER_ELAPSE);
    SelectCards(SEAT_OWN, selection);
    if (selected) m_host->UpdatePlayButton();
}

void CCardArea::CheckOnlyJokers()
{
    // Armed once per wait: automatic play asks every second, and a timer set again would
    // never run out.
    if (m_host && !m_giveUpTimer && HasOnlyJokers(SEAT_OWN)) {
        m_giveUpTimer = m_host->StartTimer(TIMER_GIVE_UP_JOKERS, AUTO_TIMER_ELAPSE);
    }
}

void CCardArea::AutoPlayStep()
{
    if (!m_host || IsLookerOn()) return;
    const CGameState& state = m_host->GetGameState();
    const int turn = state.GetTurnSeconds();
    const int left = m_host->GetClockSeconds();
    // Four clock ticks of the turn pass first (the step still acts at expiry).
    if (left <= turn && left >= turn - 3) return;
    if (!(state.GetRecord().Status & TS_THROWING) || m_host->GetTurnSeat() != SEAT_OWN) return;

    const CZelkTableModel engine(CLIENT_TABLE_MODEL_PARAMS);
    CardId out[HAND_SLOTS];
    PlayDesc desc{};
    if (m_host->IsTurnNewRound()) {
        if (!FindLeadPlay(out)) {
            CheckOnlyJokers();
            return;
        }
        const uint32_t type = engine.Classify(HAND_SLOTS, out, desc, IsWholeHandTriple(engine, HAND_SLOTS, out, true));
        SelectCards(SEAT_OWN, out);
        m_host->ThrowSelection(type);
        return;
    }
    const auto side = [&state](int chair) {
        return chair >= 0 && chair < TABLE_CHAIRS ? state.GetRecord().Chairs[chair].Side & 0xff : -1;
    };
    const int own = SeatToChair(SEAT_OWN);
    const bool partner = m_lastThrower != own && side(m_lastThrower) >= 0 && side(m_lastThrower) == side(own);
    const bool found = FindBeatingLastPlay(out);
    const uint32_t type = found ? engine.Classify(HAND_SLOTS, out, desc, false) : 0;
    if (partner && (!found || type == CT_BOMB)) {
        m_host->Pass();  // a partner is never bombed
        return;
    }
    if (!found) return;  // the armed automatic pass answers an opponent
    SelectCards(SEAT_OWN, out);
    m_host->ThrowSelection(type);
}
