// Table view: construction, message map, buttons and their layout, drawing, the card area's host.
#include "game/TableView.h"

#include "framework/GameApp.h"
#include "framework/GameMessages.h"
#include "framework/SkinLibrary.h"
#include "game/GameAppParts.h"
#include "game/GameState.h"
#include "game/TableButtons.h"
#include "game/ZelkConnection.h"
#include "platform/mfc/DDX.h"
#include "res/ZelkRes.h"

namespace {

// The view owns the fonts made here and deletes them in its destructor.
HFONT MakeTableFont(const char* face, int height, int weight)
{
    return CreateFontA(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_STROKE_PRECIS,
                       CLIP_STROKE_PRECIS, DRAFT_QUALITY, VARIABLE_PITCH, face);
}

}  // namespace

IMPLEMENT_DYNCREATE(CTableView, CGameTableView)

BEGIN_MESSAGE_MAP(CTableView, CGameTableView)
    ON_MESSAGE(WM_GAME_ENTERED, OnGameEntered)
    ON_WM_TIMER()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONDOWN()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_MESSAGE(WM_RESULT_CLOSED, OnResultClosed)
    ON_BN_CLICKED(IDC_TABLE_START, OnStart)
    ON_BN_CLICKED(IDC_TABLE_PLAY, OnPlay)
    ON_BN_CLICKED(IDC_TABLE_PASS, OnPass)
    ON_BN_CLICKED(IDC_TABLE_HINT, OnHint)
    ON_BN_CLICKED(IDC_TABLE_AUTO_ON, OnAutoPlayOn)
    ON_BN_CLICKED(IDC_TABLE_AUTO_OFF, OnAutoPlayOff)
    ON_BN_CLICKED(IDC_TABLE_SORT, OnSortMode)
    ON_BN_CLICKED(IDC_TABLE_SOUND_ON, OnSoundOn)
    ON_BN_CLICKED(IDC_TABLE_SOUND_OFF, OnSoundOff)
    ON_BN_CLICKED(IDC_TABLE_LOOK, OnAskLook)
    ON_BN_CLICKED(IDC_TABLE_QR, OnQrToggle)
    ON_BN_CLICKED(IDC_TABLE_PHONE, OnOpenPhoneLink)
    ON_BN_CLICKED(IDC_TABLE_QR_CLOSE, OnQrClose)
    ON_COMMAND_RANGE(ID_TYPE_MENU_FIRST, ID_TYPE_MENU_FIRST + TYPE_MENU_ITEMS - 1, OnTypeMenu)
END_MESSAGE_MAP()

CTableView::CTableView() : CGameTableView(IDD_TABLE_VIEW), m_cards(this), m_seats(this, &m_cards)
{
}

CTableView::~CTableView()
{
    if (m_buttonFont) DeleteObject(m_buttonFont);
    if (m_countFont) DeleteObject(m_countFont);
}

void CTableView::DoDataExchange(CDataExchange* dx)
{
    CGameTableView::DoDataExchange(dx);
    // Control i belongs to TABLE_BUTTON_IDS[i], so a new id in that list also needs its place in
    // m_buttons and a control in the dialog template.
    for (int i = 0; i < TABLE_BUTTONS; ++i) DDX_Control(dx, TABLE_BUTTON_IDS[i], m_buttons[i]);
}

void CTableView::OnInitialUpdate()
{
    CGameTableView::OnInitialUpdate();
    // Created only when still null, so a repeated initial update does not leak the earlier font.
    if (!m_buttonFont) m_buttonFont = MakeTableFont("楷体_GB2312", -16, FW_BOLD);
    if (!m_countFont) m_countFont = MakeTableFont("system", -12, FW_NORMAL);
    for (const int id : TABLE_BUTTON_IDS) {
        CWnd* button = Button(id);
        if (button && UsesTableButtonFont(id)) ::SendMessageA(button->m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(m_buttonFont), FALSE);
    }
    m_cards.ResetDealPile();
    m_cards.ClearBottomCards();
    m_cards.LayoutBottomCards(true);
    m_cards.ResetHandLayout();
    m_cards.ResetPlayedLayout();
    m_seats.ClearTurn();
    m_soundPlayer.Init();
    // An OnSize that arrives before the controls exist makes LayoutButtons give up, so the buttons
    // are placed again here.
    LayoutButtons();
}

CGameApp* CTableView::App() const
{
    return CGameApp::GetCurrent();
}

// Null without an app, without a connection, or when the connection is of another type, so callers
// have to check.
CZelkConnection* CTableView::Connection() const
{
    CGameApp* app = App();
    return app ? dynamic_cast<CZelkConnection*>(app->GetConnection()) : nullptr;
}

// Without an app the viewer counts as a looker-on, which keeps the play buttons hidden.
bool CTableView::IsLooker() const
{
    const CGameApp* app = App();
    return !app || app->IsLookerOn();
}

bool CTableView::IsStandaloneApp() const
{
    const CGameApp* app = App();
    return app && app->IsStandalone();
}

// Falls back to the view's own m_noGame when there are no app parts, so callers get a usable
// reference without a null check. What is written to that object does not reach a running game.
CGameState& CTableView::GetGameState()
{
    IGameAppParts* parts = GetGameAppParts();
    return parts ? parts->GetGameState() : m_noGame;
}

// Buttons.

void CTableView::ShowButton(int id, bool show)
{
    CWnd* button = Button(id);
    if (!button) return;
    // The skin library is told while the button is still visible, before ShowWindow hides it.
    if (!show) CSkinLibrary::Get().WindowHiding(button->m_hWnd);
    button->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CTableView::EnableButton(int id, bool enable)
{
    if (CWnd* button = Button(id)) button->EnableWindow(enable);
}

void CTableView::ShowPlayButtons(bool show)
{
    // A looker-on gets the buttons hidden even when show is true, so callers need not test for
    // that themselves.
    const bool visible = show && !IsLooker();
    for (const int id : {IDC_TABLE_PASS, IDC_TABLE_PLAY, IDC_TABLE_HINT}) ShowButton(id, visible);
}

// Touches one button of each pair, picked by the present setting: with auto play on it is the
// button that turns it off, and with the sound silenced the one that turns it on. The other button
// of the pair keeps its state, so code that flips a setting must deal with that one separately.
void CTableView::ShowOptionButtons(bool show)
{
    const IGameAppParts* parts = GetGameAppParts();
    const bool silent = parts && parts->IsSilence();
    const bool autoPlay = m_cards.IsAutoPlay();
    ShowButton(autoPlay ? IDC_TABLE_AUTO_OFF : IDC_TABLE_AUTO_ON, show);
    ShowButton(silent ? IDC_TABLE_SOUND_ON : IDC_TABLE_SOUND_OFF, show);
    ShowButton(IDC_TABLE_SORT, show);
}

bool CTableView::CanPlaySelection() const
{
    return m_cards.CanPlaySelection(m_seats.GetTurnSeat(), m_seats.IsNewRound());
}

bool CTableView::CanPass() const
{
    return CCardArea::CanPass(m_seats.IsNewRound());
}

bool CTableView::CanHint()
{
    return m_cards.HasBeatingPlay(m_seats.IsNewRound());
}

void CTableView::UpdatePlayButton()
{
    EnableButton(IDC_TABLE_PLAY, CanPlaySelection());
}

void CTableView::UpdatePassButton()
{
    EnableButton(IDC_TABLE_PASS, CanPass());
}

void CTableView::UpdateHintButton()
{
    EnableButton(IDC_TABLE_HINT, CanHint());
}

BOOL CTableView::OnSize(UINT type, int cx, int cy)
{
    if (!CGameTableView::OnSize(type, cx, cy)) return FALSE;
    LayoutButtons();
    return TRUE;
}

void CTableView::LayoutButtons()
{
    const CGameApp* app = App();
    const bool small = app && app->IsSmallScreen();
    for (const int id : TABLE_BUTTON_IDS) {
        CWnd* button = Button(id);
        if (!button) return;  // the template's buttons are not there yet
        const RECT r = GetTableButtonRect(id, GetViewWidth(), GetViewHeight(), small);
        button->MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
}

void CTableView::OnDestroy()
{
    // StopTimer works through m_hWnd, so the timers are stopped and the result dialog destroyed
    // before the base class handles the message.
    StopClockTimer();
    KillStoredTimer(m_waitTimer);
    m_resultDlg.Destroy();
    CGameTableView::OnDestroy();
}

// Drawing.

SIZE CTableView::GetAreaSize() const
{
    return SIZE{GetViewWidth(), GetViewHeight()};
}

void CTableView::DrawTable(CDC* dc, const CRect& rect)
{
    if (dc) DrawTable(*dc, static_cast<const RECT&>(rect));
}

// Draws just the layer beneath the game: background, logo, wait animation and QR panel.
// RepaintTableArea calls it through the host before its own paint step, so plates, cards and clock
// added here would also appear in the partial repaints meant to erase them. The area limits the
// background alone; the other parts are drawn at their usual table coordinates.
void CTableView::DrawTable(CDC& dc, const RECT& area)
{
    CRect rect(area);
    DrawBackground(&dc, rect);
    m_cards.DrawLogo(dc);
    DrawWaitAnimation(dc);
    DrawQrPanel(dc);
}

RECT CTableView::GetPlateRect(int seat) const
{
    return m_seats.GetPlateRect(seat);
}

void CTableView::DrawPlate(CDC& dc, int seat)
{
    m_seats.DrawPlate(dc, seat);
}

void CTableView::OnDraw(CDC* dc)
{
    if (!dc) return;
    const int width = GetViewWidth(), height = GetViewHeight();
    if (width <= 0 || height <= 0) return;
    // The whole table off-screen, in one order, then copied at once. The surface is kept for
    // the next paint while the table keeps its size: a new one is megabytes of fresh pages.
    BITMAP kept = {};
    // The tests run in this order because kept holds a size only once GetBitmap has succeeded. A
    // missing bitmap or a changed width or height leads to a new one; a view growing from 800 x
    // 600 to 1024 x 600 fails on the width.
    if (!m_offscreenBitmap.GetSafeHandle() || !m_offscreenBitmap.GetBitmap(&kept) || kept.bmWidth != width ||
        kept.bmHeight != height) {
        m_offscreenBitmap.DeleteObject();
        if (!m_offscreenBitmap.CreateCompatibleBitmap(dc, width, height)) return;
    }
    CDC memory;
    memory.Attach(CreateCompatibleDC(*dc));
    const HGDIOBJ old = SelectObject(memory, m_offscreenBitmap);
    const RECT all{0, 0, width, height};
    // Later pieces cover earlier ones, so the order matters: table, banner, plates, cards, clock,
    // ready marks, auto-play badge. The clock and ready marks must follow the cards to stay
    // visible where they overlap.
    DrawTable(memory, all);
    GetGameState().DrawBanner(memory);
    for (const int seat : {SEAT_LEFT, SEAT_RIGHT, SEAT_OWN}) m_seats.DrawPlate(memory, seat);
    m_cards.DrawCards(memory);
    m_seats.DrawClock(memory);
    for (const int seat : {SEAT_LEFT, SEAT_RIGHT, SEAT_OWN}) m_seats.DrawReadyMark(memory, seat);
    m_cards.DrawAutoPlayBadge(memory);
    DrawQrPanel(memory);  // the panel lies over the cards and plates it shares a corner with
    BitBlt(*dc, 0, 0, width, height, memory, 0, 0, SRCCOPY);
    // The skin library is handed the finished picture while the bitmap is still selected; after
    // the next line this DC no longer holds it.
    CSkinLibrary::Get().SetBackgroundDC(m_hWnd, memory);
    // The bitmap is a member that outlives this DC, and a bitmap can be selected into only one DC
    // at a time, so it must be released for the next paint.
    SelectObject(memory, old);
}

// The card area's host.

void CTableView::ResumeTurn(int seat, bool newRound)
{
    // Phase, seat and new-round flag are set before any button is updated, because
    // CanPlaySelection, CanPass and CanHint read them from m_seats. Updating first would enable
    // the buttons for the previous turn.
    m_seats.SetPlayPhase(true);
    m_seats.SetTurn(seat);
    m_seats.SetNewRound(newRound);
    StartClockTimer();
    if (seat == SEAT_OWN && !IsLooker()) {
        ShowPlayButtons(true);
        UpdatePlayButton();
        UpdatePassButton();
        UpdateHintButton();
    }
    // Unlike the play buttons, the option buttons appear whichever seat has the turn.
    if (!IsLooker()) ShowOptionButtons(true);
}

UINT_PTR CTableView::StartTimer(UINT_PTR id, UINT elapse)
{
    return Timers().Set(m_hWnd, id, elapse);
}

void CTableView::StopTimer(UINT_PTR id)
{
    Timers().Kill(m_hWnd, id);
}

// Zero stands for no timer. The stored id is cleared through the reference, so a second call does
// not stop a timer that has since been started under the same id.
void CTableView::KillStoredTimer(UINT_PTR& stored)
{
    if (stored) StopTimer(stored);
    stored = 0;
}

void CTableView::PlaySound(UINT id, DWORD flags)
{
    if (CGameApp* app = App()) app->PlaySound(id, flags);
}
