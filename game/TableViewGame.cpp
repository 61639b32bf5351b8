// Table view: the life around the games: skin, entering, restoring, start, deal, end, next game.
#include "game/TableView.h"

#include "framework/GameApp.h"
#include "framework/GameSkinManager.h"
#include "framework/GameUtil.h"
#include "framework/SkinLibrary.h"
#include "game/GameSounds.h"
#include "game/TableButtons.h"
#include "game/ZelkConnection.h"
#include "game/ZelkNotifyHandler.h"
#include "net/PvkTextField.h"
#include "rules/Cards.h"
#include "rules/protocol/TableStatusBits.h"

namespace {

// ShowResult takes this as both the width and the height of the result box when it centres it: in
// a view 900 wide the box starts at x = (900 - 300) / 2 = 300.
constexpr int RESULT_DIALOG_SIZE = 300;
// The cloth colour of a skin that names none.
constexpr COLORREF TABLE_COLOR_DEFAULT = 0x4000;

}  // namespace

// Joins the card area's sprite paths, one path for each animation frame and the phone picture.
// LoadSkin loads through the same three classes, so a picture added to one of them has to be
// listed here as well.
std::vector<std::string> CTableView::GetPicturePaths(const char* programDir)
{
    std::vector<std::string> paths = CCardArea::GetSpritePaths(programDir);
    for (int frame = 0; frame < CWaitAnimation::FRAMES; ++frame)
        paths.push_back(CWaitAnimation::GetFramePath(programDir, frame));
    paths.push_back(CQrPanel::GetPhonePath(programDir));
    return paths;
}

// Works without an application or a skin: the colour then falls back to TABLE_COLOR_DEFAULT, and a
// library without a TableCloth bitmap leaves the present background bitmap in place.
void CTableView::LoadSkin()
{
    CGameApp* app = App();
    CGameSkinManager* skin = app ? app->GetSkin() : nullptr;
    SetBackgroundColor(skin ? skin->GetColor("CommColors", "TableColor", TABLE_COLOR_DEFAULT) : TABLE_COLOR_DEFAULT);
    if (HBITMAP cloth = CSkinLibrary::Get().GetBitmapRes("TableCloth")) {
        // The skin's bitmap stays the library's; the view keeps a copy of its own.
        SetBackgroundBitmap(static_cast<HBITMAP>(CopyImage(cloth, IMAGE_BITMAP, 0, 0, 0)));
        StretchBackground();
    }
    m_cards.LoadSprites();  // with the skin's card backs
    const CString programDir = GetProgramDir();
    m_waitAnimation.Load(programDir);
    m_qrPanel.LoadPhone(programDir);
}

// Two ways in. A player whose play is enabled, or a looker-on, gets the running table and its
// scores restored; everyone else sees the deal pile and waits for a start. Without an application
// nothing is set up.
LRESULT CTableView::OnGameEntered(WPARAM, LPARAM)
{
    CGameApp* app = App();
    if (!app) return 0;
    m_seats.LoadNames();
    if (CZelkConnection* connection = Connection()) connection->AskPhoneLink();
    CGameState& state = GetGameState();
    if (app->IsPlayEnabled() || IsLooker()) {
        const int own = app->GetChairNo();
        // Cleared before RestoreGame, so whatever that reads from the record finds my chair
        // without flags. The range test keeps an unassigned chair number from indexing the array.
        if (own >= 0 && own < TABLE_CHAIRS) state.GetRecord().Chairs[own].Flags = 0;
        RestoreGame();
        LoadScoreBoard(state.GetRecord().LastScores, state.GetRecord().TotalScores);
    } else {
        m_cards.ShowDealPile();
        // Here the waiting animation stands in for the start button and no start limit runs;
        // OnRandomSeating ends the animation. A relaunched client gets the button even in such a
        // room.
        if (app->IsRandomSeatRoom() && !app->IsRelaunched()) {
            ShowWaitAnimation(true);
        } else {
            ShowWaitAnimation(false);
            ShowButton(IDC_TABLE_START, true);
            KillStoredTimer(m_startWaitTimer);
            // The stored id is killed first, so a second entry cannot leave two start limits
            // running. This one runs out after 30 seconds unless OnStart or OnGameStart stops it.
            m_startWaitTimer = StartTimer(TIMER_START_WAIT, START_WAIT_MS);
        }
    }
    if (IsLooker()) ShowButton(IDC_TABLE_LOOK, true);
    Invalidate();
    UpdateWindow();
    return 0;
}

// Shared by entering and by RefreshGameInfo. The game state goes first, then the cards, then the
// seats, and UpdateWindow paints at once instead of waiting for the next paint message.
void CTableView::RestoreGame()
{
    GetGameState().OnGameEntered();
    m_cards.RestoreTable();
    m_seats.LoadGameState();
    Invalidate();
    UpdateWindow();
}

// The way back after a throw or pass that the server did not confirm. ResetTable comes first, so
// no turn timer or automatic play acts on the old table while the request waits for its reply.
void CTableView::RefreshGameInfo()
{
    ResetTable();
    CZelkConnection* connection = Connection();
    if (connection && connection->GetGameInfo()) {
        RestoreGame();
        return;
    }
    // Without the server's table this client cannot go on: it starts again.
    CGameApp* app = App();
    if (app) {
        // The relaunch is asked for before the connection closes and the program ends. WM_CLOSE is
        // posted, not sent, so the throw or pass that led here returns before the window goes.
        app->SetRelaunchOnExit(TRUE);
        app->CloseConnection();
    }
    if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_CLOSE);
}

void CTableView::OnStart()
{
    // Pressing start answers the start limit; no new one is armed until the next game ends.
    KillStoredTimer(m_startWaitTimer);
    if (IsLooker()) return;
    // Pressing start with the result still open closes it and clears the table here. PrepareTable
    // gets false because true would arm again the limit stopped above; it also shows the start
    // button, which the next test needs.
    if (m_resultDlg.Close()) PrepareTable(false);
    CWnd* start = Button(IDC_TABLE_START);
    // The visible button is the permission to start. It is hidden once the start is sent, so a
    // second call ends here and does not send another.
    if (!start || !start->IsWindowVisible()) return;
    CGameApp* app = App();
    SeatAddressBody body = {};
    body.seat.userId = app->GetUserId();
    body.seat.roomId = app->GetRoomId();
    body.seat.tableNo = app->GetTableNo();
    body.seat.chairNo = app->GetChairNo();
    CString text;
    CZelkConnection* connection = Connection();
    if (connection && connection->SendStart(text, body)) {
        PlaySound(SND_CLICK, 0);
        ShowButton(IDC_TABLE_START, false);
        m_seats.GetPlate(SEAT_OWN).Ready = true;
        // My start is told as the server tells another player's: chat line and ready mark.
        if (auto* handler = dynamic_cast<CZelkNotifyHandler*>(app->GetNotifyHandler()))
            handler->OnPlayerStarted(reinterpret_cast<const uint8_t*>(&body), sizeof body);
        return;
    }
    int countdown = 0;
    // A start that could not be sent ends the program: the box shows the text that was handed to
    // SendStart, then the main window is told to close. Unlike in RefreshGameInfo, no relaunch is
    // asked for.
    app->ShowModalBox(text, nullptr, nullptr, countdown, MB_ICONINFORMATION, 0, 0, TRUE, TRUE);
    if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_CLOSE);
}

void CTableView::OnGameStart()
{
    // A game that starts answers the start limit as well.
    KillStoredTimer(m_startWaitTimer);
    for (int seat = 0; seat < CARD_AREA_SEATS; ++seat) m_cards.SetHand(seat, nullptr);
    m_cards.ResetDealPile();
    m_cards.ShowBottomCards(false);
    m_hintCounter = 0;
    Invalidate();
    m_seats.OnNewGame();
    StartClockTimer();
    m_cards.StartDeal();
}

// Resumes the first player's turn only when the record says that cards are being thrown; the
// banker is marked in either case. A first player without a seat here ends the method before any
// hand is laid out.
void CTableView::BeginPlay()
{
    const GameInfoRecord& record = GetGameState().GetRecord();
    const int seat = m_seats.ChairToSeat(record.FirstPlayer);
    if (record.Status & TS_THROWING) {
        PlaySound(SND_GAME_START, 0);
        m_cards.RepaintHand(SEAT_OWN);
        // The first throw of a game follows no other, so the turn is resumed as a new round.
        if (seat >= 0) ResumeTurn(seat, true);
    }
    const int32_t sides[TABLE_CHAIRS] = {record.Chairs[0].Side, record.Chairs[1].Side, record.Chairs[2].Side};
    m_seats.MarkBanker(sides);
    if (seat < 0) return;
    if (seat == SEAT_OWN && !IsLooker()) {
        const int held = CountCardsInList(record.OwnHand, HAND_SLOTS);
        // Centres the cards held: with 36 slots and 30 cards the hand starts at slot (36 - 30) / 2
        // = 3.
        m_cards.PlaceHand((HAND_SLOTS - held) / 2, SEAT_OWN, record.OwnHand);
        m_cards.SortByValue(SEAT_OWN);
    } else {
        // The banker's side holds all 36 cards, most of them unseen.
        CardId backs[HAND_SLOTS];
        for (int i = 0; i < HAND_SLOTS; ++i) {
            const CardId card = m_cards.GetHandSlot(seat, i).Card;
            // A card already known at this seat keeps its face; any other slot gets 0, so the
            // whole row is filled and shown cards are not lost.
            backs[i] = IsCardId(card) ? card : 0;
        }
        m_cards.PlaceHand(0, seat, backs);
    }
    m_cards.RepaintHand(seat);
    GetGameState().RepaintBanner();
    m_seats.RepaintPlates();
}

// Stops the turn first, so no timer throws or passes into the finished game, then lays every
// seated chair's remaining cards open, sorted. Rewards go into both the record and the plate,
// which are separate copies.
void CTableView::OnGameEnd(const GameResultRecord& result)
{
    ResetTable();
    GameInfoRecord& record = GetGameState().GetRecord();
    for (int chair = 0; chair < TABLE_CHAIRS; ++chair) {
        const int seat = m_seats.ChairToSeat(chair);
        if (seat < 0) continue;
        m_cards.SetHand(seat, result.Hands[chair]);
        m_cards.SortByValue(seat);
        m_cards.SetHandHidden(seat, false);
        m_cards.RepaintHand(seat);
        record.Chairs[chair].Rewards = result.HalfRewards[chair];
        SeatPlate& plate = m_seats.GetPlate(seat);
        plate.Rewards = result.HalfRewards[chair];
        plate.Score = result.ScoreChanges[chair];  // shown until the next game is prepared
        m_seats.RepaintPlate(seat);
    }
    PlaySound(SND_GAME_END, 1);
    AddRoundScores(result.ScoreChanges);
    ShowResult(result);
}

void CTableView::ShowResult(const GameResultRecord& result)
{
    m_resultDlg.GetRecord() = result;
    // Centred and then raised by 20: in a view 700 high the top is (700 - 300) / 2 - 20 = 180. The
    // start button is shown beside the open box, and OnStart closes the box when it is pressed.
    m_resultDlg.Show((GetViewWidth() - RESULT_DIALOG_SIZE) / 2, (GetViewHeight() - RESULT_DIALOG_SIZE) / 2 - 20, this);
    if (!IsLooker()) ShowButton(IDC_TABLE_START, true);
}

// Closing the box without pressing start arms the start limit, so the player has 30 seconds to
// press it.
LRESULT CTableView::OnResultClosed(WPARAM, LPARAM)
{
    PrepareNextGame();
    return 0;
}

void CTableView::PrepareNextGame()
{
    PrepareTable(true);
}

void CTableView::PrepareTable(bool armStartLimit)
{
    if (armStartLimit) {
        KillStoredTimer(m_startWaitTimer);
        m_startWaitTimer = StartTimer(TIMER_START_WAIT, START_WAIT_MS);
    }
    CGameApp* app = App();
    // A game already playing keeps its cards, turn and scores: the return comes before anything is
    // cleared.
    if (app && app->IsGamePlaying()) return;
    m_cards.ResetDealPile();
    m_cards.ShowDealPile();
    m_cards.ResetPlayedLayout();
    m_cards.ResetHandLayout();
    m_cards.ClearBottomCards();
    m_seats.ClearTurn();
    m_seats.ClearScores();
    for (GameInfoChair& chair : GetGameState().GetRecord().Chairs) {
        // -1 stands for none, since 0 is itself a chair number.
        chair.Chair = -1;
        chair.Side = -1;
        chair.Throws = 0;
        chair.Rewards = 0;
        chair.Zero = 0;
    }
    m_hintCounter = 0;
    // Turns that ran out in the last game do not count towards automatic play in the next one.
    m_expiredTurns = 0;
    Invalidate();
    UpdateWindow();
    if (!IsLooker()) ShowButton(IDC_TABLE_START, true);
}

// Ends the turn but keeps hands, scores and rewards, because OnGameEnd and RefreshGameInfo fill
// those in right after it. PrepareTable is what clears the table for a new game.
void CTableView::ResetTable()
{
    OnAutoPlayOff();
    StopClockTimer();
    m_cards.KillPlayForAbsentTimer();
    m_cards.KillAutoPassTimer();
    m_cards.KillGiveUpTimer();
    ShowPlayButtons(false);
    ShowOptionButtons(false);
    // Read before ClearTurn forgets it, because the clock has to be repainted at the seat that had
    // the turn.
    const int turn = m_seats.GetTurnSeat();
    m_seats.ClearTurn();
    m_seats.RepaintClock(turn);
    for (const int seat : {SEAT_LEFT, SEAT_RIGHT, SEAT_OWN}) m_cards.PaintPlayed(seat);
    m_seats.ClearReady();
}

void CTableView::OnPlayerEntered(UserRecord* user)
{
    if (!user) return;
    const int seat = m_seats.ChairToSeat(user->chairNo);
    if (seat < 0) return;
    SeatPlate& plate = m_seats.GetPlate(seat);
    plate.UserId = static_cast<uint32_t>(user->userId);
    CopyTextToField(plate.Name, user->name);
    m_seats.RepaintPlate(seat);
    RefreshScoreBoard(true);
}

void CTableView::OnPlayerLeft(UserRecord* user)
{
    if (!user) return;
    const int seat = m_seats.ChairToSeat(user->chairNo);
    if (seat < 0) return;
    SeatPlate& plate = m_seats.GetPlate(seat);
    plate.Name[0] = '\0';
    if (CGameApp* app = App()) {
        // The name is blanked in the application's seat record as well as on the plate, before the
        // score board is refreshed.
        if (UserRecord* record = app->GetSeatRecord(user->chairNo)) record->name[0] = '\0';
    }
    m_seats.RepaintPlate(seat);
    RefreshScoreBoard(true);
}

// The message body is not read: the names are loaded anew for the new seating, and the waiting
// animation begun on entering ends.
void CTableView::OnRandomSeating(const uint8_t*, int)
{
    m_seats.LoadNames();
    ShowWaitAnimation(false);
    RefreshScoreBoard(false);
}
