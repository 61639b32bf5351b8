// Table view: the turn clock and what runs on time: expiry, automatic play, the automatic pass
// and give-up, playing for an absent player, reward beeps, the start limit; the sound switch.
#include "game/TableView.h"

#include "framework/GameApp.h"
#include "game/GameAppParts.h"
#include "game/GameSounds.h"
#include "game/TableButtons.h"
#include "game/TableTimers.h"
#include "game/ZelkConnection.h"

namespace {

constexpr int COUNTDOWN_BEEP_SECONDS = 7;
// Seconds that ArmPlayForAbsent adds up: a base of 5 after an expired clock or 3 for an offline
// player, plus 3 for an online player in between.
constexpr int EXPIRED_DELAY_S = 5, OFFLINE_DELAY_S = 3, PER_CHAIR_DELAY_S = 3;
constexpr UINT_PTR TIMER_BOTTOM_REPAINT = 3;
constexpr UINT_PTR TIMER_VIEW_REPAINT_A = 4, TIMER_VIEW_REPAINT_B = 6;
constexpr UINT_PTR TIMER_SPARE = 13;

}  // namespace

// A window timer repeats until it is killed, so the one-shot cases stop theirs before doing the
// work. The handlers called from here look after their own timers.
void CTableView::OnTimer(UINT_PTR id)
{
    switch (id) {
    case TIMER_TABLE_CLOCK: OnClockTick(); break;
    case TIMER_AUTO_PASS: OnAutoPass(); break;
    case TIMER_GIVE_UP_JOKERS: OnGiveUpJokers(); break;
    case TIMER_PLAY_FOR_ABSENT: OnPlayForAbsent(); break;
    case TIMER_START_WAIT: OnStartWait(); break;
    case TIMER_REWARD_BEEP: OnRewardBeep(); break;
    case TIMER_LOOK_BUTTON:
        KillStoredTimer(m_lookTimer);
        EnableButton(IDC_TABLE_LOOK, true);
        break;
    case TIMER_WAIT_ANIMATION: OnWaitAnimationStep(); break;
    case TIMER_DEAL_STEP: m_cards.DealOneCard(); break;
    case TIMER_BOTTOM_REPAINT:
        StopTimer(id);
        m_cards.PaintBottomCards();
        break;
    case TIMER_VIEW_REPAINT_A:
    case TIMER_VIEW_REPAINT_B:
        StopTimer(id);
        RedrawPane();
        break;
    case TIMER_SPARE: StopTimer(id); break;
    default: break;
    }
}

// Counts the current turn down and starts what depends on the time left. Automatic play gets its
// step on every tick that reaches the end, also when the countdown already stands at zero.
void CTableView::OnClockTick()
{
    if (IsStandaloneApp() || !m_seats.IsPlayPhase()) return;
    if (m_seats.GetCountdown() > 0) {
        m_seats.Tick();
        m_seats.RepaintClockArea();
        // Asked on each counted tick, so a player who goes offline in the middle of a turn is
        // noticed before the clock runs out.
        ArmPlayForAbsent(false);
        const int left = m_seats.GetCountdown();
        // The comparison is strict: nothing sounds at 7, and 6 is the first second that does. The
        // seconds left also select the sound, counted from SND_COUNTDOWN_BASE.
        if (m_seats.IsClockShown() && left < COUNTDOWN_BEEP_SECONDS && IsMyTurn() && !IsLooker()) {
            PlaySound(SND_COUNTDOWN_BASE + left, 1);
        }
        if (left <= 0) {
            OnCountdownExpired();
            // OnCountdownExpired may already have made an automatic step, so returning here
            // prevents a second one in the same tick.
            return;
        }
    }
    if (m_cards.IsAutoPlay() && !m_throwPending) m_cards.AutoPlayStep();
}

void CTableView::OnCountdownExpired()
{
    CGameApp* app = App();
    if (IsLooker() || IsStandaloneApp() || !app || !app->IsGamePlaying()) return;
    ArmPlayForAbsent(true);
    if (m_seats.GetTurnSeat() != SEAT_OWN) return;
    if (!m_throwPending) m_cards.AutoPlayStep();
    ++m_expiredTurns;
    if (m_expiredTurns > EXPIRED_TURNS_BEFORE_AUTO && !m_cards.IsAutoPlay()) OnAutoPlayOn();
}

// Starts the timer after which this client acts for the player whose turn it is. Without expiry
// that player must be offline. Lookers take no part, and my own turn is excluded because the
// expiry code plays it.
void CTableView::ArmPlayForAbsent(bool expired)
{
    const CGameApp* app = App();
    const int chair = m_seats.SeatToChair(m_seats.GetTurnSeat());
    if (!app || IsLooker() || chair < 0 || chair == app->GetChairNo()) return;
    const GameInfoRecord& record = GetGameState().GetRecord();
    const auto offline = [&record](int c) { return record.Chairs[c].Flags != 0; };
    if (!expired && !offline(chair)) return;
    // The client of the player after the absent one asks first, the next one a turn later
    // unless the player between is offline too.
    int delay = expired ? EXPIRED_DELAY_S : OFFLINE_DELAY_S;
    int next = CTableObject::PrevChair(chair);
    // Walks from the absent chair to mine and adds 3 seconds for each online player between, so
    // the clients ask one after another. After expiry the neighbour waits 5 seconds; with one
    // online player between it is 8, and with that player offline it is 5 again.
    for (int step = 0; step < TABLE_CHAIRS && next != app->GetChairNo(); ++step, next = CTableObject::PrevChair(next)) {
        if (!offline(next)) delay += PER_CHAIR_DELAY_S;
    }
    if (m_cards.GetPlayForAbsentTimer()) return;  // a running one keeps its delay
    m_cards.SetPlayForAbsentTimer(StartTimer(TIMER_PLAY_FOR_ABSENT, static_cast<UINT>(delay) * 1000));
}

// The timer is left running after a request, which is what repeats it. A new round has to be
// opened with cards, so a throw is asked for there and a pass otherwise.
void CTableView::OnPlayForAbsent()
{
    CGameApp* app = App();
    if (!m_cards.GetPlayForAbsentTimer() || !app || !app->IsGamePlaying() || IsLooker()) return;
    const int chair = m_seats.SeatToChair(m_seats.GetTurnSeat());
    if (chair < 0 || chair == app->GetChairNo()) {
        m_cards.KillPlayForAbsentTimer();  // the turn came back to me: I play it myself
        return;
    }
    CZelkConnection* connection = Connection();
    if (!connection) return;
    // Repeated every period until a throw, pass or give-up of that chair arrives.
    if (m_seats.IsNewRound()) connection->SendThrowFor(chair);
    else connection->SendPassFor(chair);
}

void CTableView::OnAutoPass()
{
    // Killing a timer does not remove a timer message that is already queued; an empty handle
    // marks such a late message, which is dropped.
    if (!m_cards.GetAutoPassTimer()) return;
    m_cards.KillAutoPassTimer();
    CGameApp* app = App();
    if (app && app->IsGamePlaying()) Pass();
}

// Fires once. The turn is checked again because it may have moved on since the timer was started.
// The buttons are hidden before the request goes out.
void CTableView::OnGiveUpJokers()
{
    if (!m_cards.GetGiveUpTimer()) return;
    m_cards.KillGiveUpTimer();
    CGameApp* app = App();
    if (!app || !app->IsGamePlaying() || !IsMyTurn() || IsLooker()) return;
    ShowPlayButtons(false);
    if (CZelkConnection* connection = Connection()) connection->SendGiveUpJokers();
}

// Closes the program if no game is being played when the start limit runs out; a game that has
// begun makes the timer harmless.
void CTableView::OnStartWait()
{
    if (!m_startWaitTimer) return;
    KillStoredTimer(m_startWaitTimer);
    CGameApp* app = App();
    if (app && app->IsGamePlaying()) return;
    // The main window's close takes the view with it; closing the view first would free it
    // while this handler still runs in it.
    if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_CLOSE);
}

// Does nothing when automatic play is already on. The two buttons share one role and are swapped
// together with the flag, so just one of them matches the current state.
void CTableView::OnAutoPlayOn()
{
    if (m_cards.IsAutoPlay()) return;
    m_cards.SetAutoPlay(true);
    ShowButton(IDC_TABLE_AUTO_ON, false);
    ShowButton(IDC_TABLE_AUTO_OFF, true);
    m_cards.RepaintAutoPlayBadge();
}

void CTableView::OnAutoPlayOff()
{
    if (!m_cards.IsAutoPlay()) return;
    m_cards.SetAutoPlay(false);
    ShowButton(IDC_TABLE_AUTO_OFF, false);
    ShowButton(IDC_TABLE_AUTO_ON, true);
    m_cards.RepaintAutoPlayBadge();
}

// A new reward replaces a running series: the count starts again and the old timer is stopped
// before the new one is stored. The first beep comes one interval later.
void CTableView::StartRewardBeeps(int n)
{
    m_beeps = n;
    m_beepsDone = 0;
    KillStoredTimer(m_beepTimer);
    m_beepTimer = StartTimer(TIMER_REWARD_BEEP, REWARD_BEEP_MS);
}

void CTableView::OnRewardBeep()
{
    if (!m_beepTimer) return;
    PlaySound(SND_REWARD, 5);
    // Counted after the sound, so n = 2 gives two beeps: the first leaves 1 < 2 and keeps the
    // timer, the second ends it.
    if (++m_beepsDone < m_beeps) return;
    KillStoredTimer(m_beepTimer);
    m_beeps = m_beepsDone = 0;
}

void CTableView::OnSoundOn()
{
    IGameAppParts* parts = GetGameAppParts();
    if (!parts || !parts->IsSilence()) return;
    parts->SetSilence(false);
    ShowButton(IDC_TABLE_SOUND_ON, false);
    ShowButton(IDC_TABLE_SOUND_OFF, true);
}

void CTableView::OnSoundOff()
{
    IGameAppParts* parts = GetGameAppParts();
    if (!parts || parts->IsSilence()) return;
    parts->SetSilence(true);
    ShowButton(IDC_TABLE_SOUND_OFF, false);
    ShowButton(IDC_TABLE_SOUND_ON, true);
}

// Goes through the button handlers, so the setting and the visible button change together.
void CTableView::SetSilence(bool silence)
{
    if (silence) OnSoundOff();
    else OnSoundOn();
}
