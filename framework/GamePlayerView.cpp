/*
 * Shows the users of a table in a list, one row per user, with seated users in chair order above
 * the looker-ons. Each row carries its user id as item data, and every later update finds the row
 * through that id, since row numbers shift as users come and go. The application owns the user
 * records; the pane mostly copies their values into cells, so a record must be current before its
 * hook is called. Cells are addressed by column caption, which lets the column order differ
 * between room types. Custom drawing uses the same id to choose font and background.
 */
#include "framework/GamePlayerView.h"

#include <cstddef>
#include <cstring>

#include "framework/GameApp.h"
#include "framework/GameMessages.h"
#include "framework/LookAskPopup.h"
#include "framework/RecordFields.h"
#include "net/PvkTextField.h"
#include "rules/protocol/ZelkRecords.h"

namespace {

// The two layouts hold the same columns in a different order; silver comes second here and fourth
// in the other. Their captions must match the constants below, because a cell whose caption is not
// found is silently left alone.
const char kSilverColumns[] = "用户名|140|0|银子|80|0|级别|60|0|积分|60|0|旁观对象|100|0|";
const char kOtherColumns[] = "用户名|140|0|级别|60|0|积分|80|0|银子|60|0|旁观对象|100|0|";
const char kLevel[] = "级别";
const char kScore[] = "积分";
const char kSilver[] = "银子";
const char kWatched[] = "旁观对象";

constexpr int USER_STATS_HEAD = 20;
constexpr int USER_STATS_ENTRY = 52;
// OnSilverMoved reads its last word at +16, so it needs 20 bytes. The other limits follow the same
// rule: the chair at +112 gives 116, at +8 gives 12 and at +152 gives 156.
constexpr int SILVER_MOVED_MIN = 20;
constexpr int RECHARGE_MIN = 116;
constexpr int GAME_RESULT_MIN = 12;
constexpr int MONEY_UPDATE_MIN = 156;
constexpr int RECHARGE_TO_GAME = 2;
constexpr int CURRENCY_SILVER = 0;
constexpr int CURRENCY_SCORE = 1;

// The end of chair c's last field in a game-result record.
constexpr int ResultChairEnd(int chair)
{
    return static_cast<int>(offsetof(GameResultRecord, Titles)) + (chair + 1) * RECORD_TITLE_BYTES;
}

}  // namespace

IMPLEMENT_DYNAMIC(CGamePlayerView, CGameFormView)

BEGIN_MESSAGE_MAP(CGamePlayerView, CGameFormView)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_CONTEXTMENU()
    ON_MESSAGE(WM_GAME_ENTERED, OnGameEntered)
    ON_NOTIFY(NM_CUSTOMDRAW, CGamePlayerView::LIST_ID, OnListCustomDraw)
    ON_NOTIFY(NM_CLICK, CGamePlayerView::LIST_ID, OnListClick)
    ON_NOTIFY(NM_DBLCLK, CGamePlayerView::LIST_ID, OnListDblClick)
    ON_COMMAND(ID_PLAYER_NAME, OnNameCommand)
    ON_COMMAND(ID_PLAYER_DETAILS, OnDetailsCommand)
    ON_COMMAND(ID_PLAYER_CALL, OnCallCommand)
END_MESSAGE_MAP()

CGamePlayerView::CGamePlayerView(UINT templateId) : CGameFormView(templateId)
{
    m_allowedLookers.rehash(17);
}

// The popup is closed here as well as in OnDestroy, for a pane that goes away without its window
// having been destroyed through that handler.
CGamePlayerView::~CGamePlayerView()
{
    CLookAskPopup::CloseFor(this);
}

// --- Creation ---

int CGamePlayerView::OnCreate(LPCREATESTRUCTA lpcs)
{
    // Returning -1 makes Windows abandon the creation of the window, so the pane never exists
    // without its list.
    if (CGameFormView::OnCreate(lpcs) == -1) return -1;
    if (!CreateList()) return -1;
    CreateFonts();
    m_list.SetFont(&m_normalFont);
    return 0;
}

void CGamePlayerView::OnDestroy()
{
    CLookAskPopup::CloseFor(this);
    CGameFormView::OnDestroy();
}

BOOL CGamePlayerView::CreateList()
{
    if (!m_list.Create(LIST_STYLE, CRect(0, 0, 0, 0), this, LIST_ID)) return FALSE;
    // A list that may draw lays out its header again at every change; it is set up and sized
    // in one go, until the pane's initial update.
    m_list.SetRedraw(FALSE);
    // The whole row is highlighted, not just the name in the first column.
    m_list.AddExtendedStyle(LVS_EX_FULLROWSELECT);
    // The list only borrows the application's portraits; which of the two sets it gets depends on
    // the screen size.
    if (CGameApp* app = GetGameApp()) m_list.SetImageList(app->GetPortraitList(!app->IsSmallScreen()), LVSIL_SMALL);
    return TRUE;
}

// Both fonts come from the same system description and differ only in weight, so a bold row fits
// in with the others.
void CGamePlayerView::CreateFonts()
{
    LOGFONTA font = {};
    GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
    m_normalFont.CreateFontIndirect(&font);
    font.lfWeight = FW_BOLD;
    m_boldFont.CreateFontIndirect(&font);
}

void CGamePlayerView::OnInitialUpdate()
{
    CGameFormView::OnInitialUpdate();
    // A scroll size of zero keeps the form from showing scroll bars of its own; the list fills the
    // pane.
    SetScrollSizes(MM_TEXT, CSize(0, 0));
    // Ends the drawing pause begun in CreateList. It stands before the test for an application, so
    // the list can draw even without one.
    m_list.SetRedraw(TRUE);
    CGameApp* app = GetGameApp();
    if (!app) return;
    const CString path = app->GetUserDataPath();
    // A colour missing from the user's file falls back to its default.
    m_friendColor = GetPrivateProfileIntA("PLAYER", "FriendColor", DEFAULT_FRIEND_COLOR, path);
    m_knowColor = GetPrivateProfileIntA("PLAYER", "KnowColor", DEFAULT_KNOW_COLOR, path);
    m_unwelcomeColor = GetPrivateProfileIntA("PLAYER", "UnwelcomeColor", DEFAULT_UNWELCOME_COLOR, path);
}

void CGamePlayerView::OnSize(UINT type, int cx, int cy)
{
    CGameFormView::OnSize(type, cx, cy);
    // A size message can arrive while the window is being created, before the list has one of its
    // own.
    if (m_list.m_hWnd) m_list.MoveWindow(0, 0, cx, cy);
}

void CGamePlayerView::SetupColumns()
{
    CGameApp* app = GetGameApp();
    m_list.SetColumnSpec(app && app->IsSilverRoom() ? kSilverColumns : kOtherColumns);
    m_list.ApplyColumnSpec();
    // Switches the relation colours off, so GetRowBackground returns the default for everyone
    // until this is set again.
    m_relationColoring = 0;
}

LRESULT CGamePlayerView::OnGameEntered(WPARAM, LPARAM)
{
    // The list repaints at every row and column while it may draw: it is filled in one go.
    m_list.SetRedraw(FALSE);
    SetupColumns();
    m_list.DeleteAllItems();
    if (CGameApp* app = GetGameApp()) {
        // Seats and looker-ons are offered without checking them first: InsertUser skips empty
        // records and finds the right position itself.
        for (int chair = 0; chair < MAX_SEATS; ++chair) InsertUser(app->GetSeatRecord(chair));
        for (int index = 0; index < MAX_LOOKER_ONS; ++index) InsertUser(app->GetLookerOnRecord(index));
    }
    m_list.SetRedraw(TRUE);
    m_list.Invalidate();
    return 0;
}

// --- Rows ---

int CGamePlayerView::FindUserRow(int userId) const
{
    // An id of 0 stands for no user and gives -1, like a missing list. The cast through uint32_t
    // keeps a negative id from being sign-extended in a 64-bit build; InsertUser stores the id
    // with the same casts, and the two must agree for a row to be found.
    return userId == 0 || !m_list.m_hWnd ? -1 : m_list.FindItemByData(static_cast<DWORD_PTR>(static_cast<uint32_t>(userId)));
}

CString CGamePlayerView::GetCellText(int row, const char* column) const
{
    const int index = m_list.GetColumnIndex(column);
    return index < 0 ? CString() : m_list.GetItemText(row, index);
}

void CGamePlayerView::SetCell(int row, const char* column, const char* text)
{
    const int index = m_list.GetColumnIndex(column);
    // A column that is not in the list is skipped without an error.
    if (index >= 0) m_list.SetItemText(row, index, text);
}

void CGamePlayerView::SetNumberCell(int row, const char* column, int value)
{
    CString text;
    text.Format("%d", value);
    SetCell(row, column, text);
}

void CGamePlayerView::SetStatsCells(int row, const UserRecord& user)
{
    // One byte longer than the field, so a title that fills the field completely still gets its
    // terminator.
    char level[sizeof user.levelTitle + 1];
    CopyTextField(level, sizeof level, user.levelTitle, sizeof user.levelTitle);
    SetCell(row, kLevel, level);
    SetNumberCell(row, kScore, user.score);
    SetNumberCell(row, kSilver, user.silver);
}

void CGamePlayerView::InsertUser(UserRecord* user)
{
    CGameApp* app = GetGameApp();
    if (!app || !user || !m_list.m_hWnd) return;
    // In a room with hidden tables a player sees only the own row; a looker-on sees them all.
    if (app->IsHiddenTableRoom() && !app->IsLookerOn() && user->userId != app->GetUserId()) return;
    char name[sizeof user->name + 1];
    CopyTextField(name, sizeof name, user->name, sizeof user->name);
    if (user->userId == 0 || name[0] == '\0') return;
    const int existing = FindUserRow(user->userId);
    // A user already listed is taken out and added anew, so an id never has two rows here and a
    // changed chair moves the row. The count below is read after this, since it may have dropped
    // by one.
    if (existing >= 0) m_list.DeleteItem(existing);

    // Seated users stay in chair order above all looker-ons.
    const int count = m_list.GetItemCount();
    int position = count;
    // Finds the first row that must stay below the new one. With chairs 0 and 2 and a looker-on
    // listed, chair 1 stops at chair 2 and goes to row 1, while chair 3 passes both and stops at
    // the looker-on, row 2. A looker-on skips the search and goes to the end.
    if (!user->isLookerOn) {
        for (int row = 0; row < count; ++row) {
            const int other = static_cast<int>(m_list.GetItemData(row));
            if (app->IsLookerUser(other)) {
                position = row;
                break;
            }
            const int chair = app->GetUserChair(other);
            if (chair >= 0 && chair > user->chairNo) {
                position = row;
                break;
            }
        }
    }
    const int image = user->isLookerOn ? -1 : app->GetPortraitIndex(user->portraitId);
    const int row = m_list.InsertItem(position, name, image);
    if (row < 0) return;
    SetStatsCells(row, *user);
    // Without this id the row could not be found again for an update or removal.
    m_list.SetItemData(row, static_cast<DWORD_PTR>(static_cast<uint32_t>(user->userId)));
    if (user->isLookerOn) SetCell(row, kWatched, app->GetSeatName(user->chairNo));
}

void CGamePlayerView::AddUser(UserRecord* user)
{
    InsertUser(user);
}

// Takes out the row and leaves the record untouched, so a caller such as OnPlayerLeft can go on
// using it.
void CGamePlayerView::DeleteUser(UserRecord* user)
{
    if (!user) return;
    const int row = FindUserRow(user->userId);
    if (row >= 0) m_list.DeleteItem(row);
}

// Goes further than DeleteUser: it also drops the looker permission and clears the caller's
// record. The clearing comes last because the id is needed for the two steps before it, and the
// record is empty on return.
void CGamePlayerView::RemoveUser(UserRecord* user)
{
    if (!user) return;
    DeleteUser(user);
    m_allowedLookers.erase(static_cast<uint32_t>(user->userId));
    std::memset(user, 0, sizeof *user);
}

void CGamePlayerView::ReloadSeats()
{
    CGameApp* app = GetGameApp();
    if (!app || !m_list.m_hWnd) return;
    // All rows go, but only seated users are put back.
    m_list.DeleteAllItems();
    for (int chair = 0; chair < MAX_SEATS; ++chair) InsertUser(app->GetSeatRecord(chair));
}

void CGamePlayerView::ReloadSeatsAfterMove()
{
    ReloadSeats();
}

// --- Stats and money ---

void CGamePlayerView::UpdateSeatStats(const uint8_t* result, int length)
{
    CGameApp* app = GetGameApp();
    if (!app || !result || length < static_cast<int>(offsetof(GameResultRecord, GameNumber))) return;
    const int declared = ReadRecordInt(result, offsetof(GameResultRecord, ChairCount));
    // The count is bounded by the record's arrays and by the bytes received.
    int count = declared < 0 ? 0 : declared > RECORD_MAX_CHAIRS ? RECORD_MAX_CHAIRS : declared;
    while (count > 0 && ResultChairEnd(count - 1) > length) --count;
    // A player in a hidden-table room gets only the own chair updated, in the records as well as
    // in the list.
    const bool onlyMine = app->IsHiddenTableRoom() && !app->IsLookerOn();
    for (int chair = 0; chair < count; ++chair) {
        if (onlyMine && chair != app->GetChairNo()) continue;
        UserRecord* seat = app->GetSeatRecord(chair);
        if (!seat) continue;
        seat->levelId = ReadRecordInt(result, offsetof(GameResultRecord, Levels) + 4 * chair);
        CopyTextField(seat->levelTitle, sizeof seat->levelTitle,
                      reinterpret_cast<const char*>(result + offsetof(GameResultRecord, Titles) + RECORD_TITLE_BYTES * chair),
                      RECORD_TITLE_BYTES);
        // The record carries the value before the game and the change, so 500 and -20 store 480.
        // Silver is handled likewise.
        seat->score = ReadRecordInt(result, offsetof(GameResultRecord, ScoresBefore) + 4 * chair) +
                      ReadRecordInt(result, offsetof(GameResultRecord, ScoreChanges) + 4 * chair);
        seat->silver = ReadRecordInt(result, offsetof(GameResultRecord, SilverBefore) + 4 * chair) +
                       ReadRecordInt(result, offsetof(GameResultRecord, SilverChanges) + 4 * chair);
        // The seat's row by its user id: rows need not be in chair order (a seat may be empty).
        const int row = FindUserRow(onlyMine ? app->GetUserId() : seat->userId);
        if (row >= 0) SetStatsCells(row, *seat);
    }
}

void CGamePlayerView::UpdateUserStats(const uint8_t* data, int length)
{
    CGameApp* app = GetGameApp();
    if (!app || !data || length < USER_STATS_HEAD) return;
    const int declared = ReadRecordInt(data, 0);
    const int whole = (length - USER_STATS_HEAD) / USER_STATS_ENTRY;
    // The smallest sensible count: a negative one becomes 0, and one larger than the whole entries
    // received is cut to those.
    const int count = declared < 0 ? 0 : declared < whole ? declared : whole;
    const bool onlyMine = app->IsHiddenTableRoom() && !app->IsLookerOn();
    for (int index = 0; index < count; ++index) {
        const int userId = ReadRecordInt(data, USER_STATS_HEAD + index * USER_STATS_ENTRY);
        // With hidden tables the entry must match both the own chair, taken as its index, and the
        // own id.
        if (onlyMine && (index != app->GetChairNo() || userId != app->GetUserId())) continue;
        const UserRecord* user = app->FindUser(userId);
        const int row = FindUserRow(userId);
        // The numbers come from the user's record, not from this body; the dispatcher has stored
        // them there before the call.
        if (user && row >= 0) SetStatsCells(row, *user);
    }
}

// Looks up the seat by the chair number in the body and the row by its user id. A row of 0 or more
// also means that the seat is not null, so callers test only the row. They must check the length
// first, since both offsets are read without a test.
int CGamePlayerView::SeatRow(const uint8_t* data, int userOffset, int chairOffset, UserRecord** seat)
{
    CGameApp* app = GetGameApp();
    *seat = app ? app->GetSeatRecord(ReadRecordInt(data, chairOffset)) : nullptr;
    return *seat ? FindUserRow(ReadRecordInt(data, userOffset)) : -1;
}

void CGamePlayerView::OnSilverMoved(const uint8_t* data, int length)
{
    if (length < SILVER_MOVED_MIN) return;
    UserRecord* seat = nullptr;
    const int row = SeatRow(data, 0, 4, &seat);
    if (row < 0) return;
    // Here the body itself supplies the new amount, the word at +16, and the pane stores it in the
    // record before showing it.
    seat->silver = ReadRecordInt(data, 16);
    SetNumberCell(row, kSilver, seat->silver);
}

void CGamePlayerView::OnRecharge(const uint8_t* data, int length)
{
    CGameApp* app = GetGameApp();
    if (!app || length < RECHARGE_MIN) return;
    UserRecord* seat = nullptr;
    const int row = SeatRow(data, 0, 112, &seat);
    // The cell changes only if the seat belongs to the user in the body and the recharge went to
    // this game. The amount shown is the one already in the record.
    if (row < 0 || seat->userId != ReadRecordInt(data, 0) || ReadRecordInt(data, 4) != RECHARGE_TO_GAME ||
        ReadRecordInt(data, 12) != app->GetGameId()) {
        return;
    }
    const int currency = ReadRecordInt(data, 8);
    if (currency == CURRENCY_SCORE) SetNumberCell(row, kScore, seat->score);
    if (currency == CURRENCY_SILVER) SetNumberCell(row, kSilver, seat->silver);
}

void CGamePlayerView::OnGameResult(const uint8_t* data, int length)
{
    if (length < GAME_RESULT_MIN) return;
    UserRecord* seat = nullptr;
    const int row = SeatRow(data, 0, 8, &seat);
    // Shows the score as it stands in the record; the dispatcher has added the result before this
    // runs.
    if (row >= 0) SetNumberCell(row, kScore, seat->score);
}

void CGamePlayerView::OnMoneyUpdate(const uint8_t* data, int length)
{
    if (length < MONEY_UPDATE_MIN) return;
    UserRecord* seat = nullptr;
    const int row = SeatRow(data, 0, 152, &seat);
    // If someone else now sits on that chair, the record's amounts are not this user's and the row
    // is left alone.
    if (row < 0 || seat->userId != ReadRecordInt(data, 0)) return;
    SetNumberCell(row, kSilver, seat->silver);
    SetNumberCell(row, kScore, seat->score);
}

// --- Drawing ---

COLORREF CGamePlayerView::GetRowBackground(int userId) const
{
    CGameApp* app = CGameApp::GetCurrent();
    // The user's own row never gets a relation colour; bold type marks it instead.
    if (!m_relationColoring || !app || userId == app->GetUserId()) return CLR_DEFAULT;
    // The first match wins, so a user who is both friend and acquaintance gets the friend colour.
    if (app->IsFriend(userId)) return m_friendColor;
    if (app->IsAcquaintance(userId)) return m_knowColor;
    if (app->IsUnwelcome(userId)) return m_unwelcomeColor;
    return CLR_DEFAULT;
}

void CGamePlayerView::OnListCustomDraw(NMHDR* header, LRESULT* result)
{
    auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
    switch (draw->nmcd.dwDrawStage) {
    // The list asks in stages: only this answer brings a call per row, and only the next one
    // brings a call per cell, where font and colour are set.
    case CDDS_PREPAINT: *result = CDRF_NOTIFYITEMDRAW; return;
    case CDDS_ITEMPREPAINT: *result = CDRF_NOTIFYSUBITEMDRAW; return;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
        CGameApp* app = GetGameApp();
        // The item data set by InsertUser arrives here, so the user is known without looking up
        // the row.
        const int userId = static_cast<int>(draw->nmcd.lItemlParam);
        const bool mine = app && userId == app->GetUserId();
        // Selected for every cell, in both cases, so the bold font of the own row does not carry
        // over to the rows drawn after it.
        SelectObject(draw->nmcd.hdc, mine ? m_boldFont.m_hObject : m_normalFont.m_hObject);
        const COLORREF background = GetRowBackground(userId);
        if (background != CLR_DEFAULT) draw->clrTextBk = background;
        *result = CDRF_NEWFONT;
        return;
    }
    default: *result = CDRF_DODEFAULT; return;
    }
}
