#pragma once
// The player list pane: the seated players in chair order, then the looker-ons, each with
// portrait, name, level, score and silver, and for looker-ons the player they watch. It keeps
// its rows in step with the application's seat and looker-on records as the dispatcher
// reports arrivals, departures and money changes, offers a menu per user and opens the
// look-permission popup. Rows are found by their user id (the row's item data).
// Threads: user-interface thread only. Ownership: the list, the fonts and the allowed
// looker-ons are the pane's; an open popup owns itself.
#include <cstdint>
#include <unordered_set>

#include "controls/CColumnListCtrl.h"
#include "controls/COwnerDrawMenu.h"
#include "framework/GameFormView.h"
#include "framework/GamePaneHooks.h"
#include "platform/mfc/CPoint.h"

constexpr UINT WM_LOOK_PERMISSION = 0x867A;  // wParam the asker's user id, lParam 1 agree, 0 refuse

// The user menu's commands.
constexpr UINT ID_PLAYER_NAME = 1900;
constexpr UINT ID_PLAYER_DETAILS = 1901;
constexpr UINT ID_PLAYER_LEVEL = 1902;
constexpr UINT ID_PLAYER_SCORE = 1903;
constexpr UINT ID_PLAYER_SILVER = 1904;
constexpr UINT ID_PLAYER_ALLOW_LOOK = 32782;
constexpr UINT ID_PLAYER_CALL = 1905;

class CGamePlayerView : public CGameFormView, public CGamePlayerHooks {
    DECLARE_DYNAMIC(CGamePlayerView)
public:
    static constexpr UINT LIST_ID = 1;
    // A visible child report view that always shows its selection and leaves the portraits it
    // shows to the application that made them.
    static constexpr DWORD LIST_STYLE = 0x50000009 | LVS_SHAREIMAGELISTS;
    static constexpr COLORREF DEFAULT_FRIEND_COLOR = 8421440;
    static constexpr COLORREF DEFAULT_KNOW_COLOR = 10715996;
    static constexpr COLORREF DEFAULT_UNWELCOME_COLOR = 3158064;
    static constexpr int LOOK_ASK_SECONDS = 30;

    explicit CGamePlayerView(UINT templateId);
    // Closes the look-permission popups it opened, which must not outlive it.
    ~CGamePlayerView() override;

    void AddUser(UserRecord* user) override;
    // Deletes the row and the permission, then clears the record (which frees it in the
    // application); the chat wrote its line before.
    void RemoveUser(UserRecord* user) override;
    // Level, score and silver of the seats from a game-result record of length bytes.
    virtual void UpdateSeatStats(const uint8_t* result, int length);
    void InsertUser(UserRecord* user) override;
    void DeleteUser(UserRecord* user) override;
    void UpdateUserStats(const uint8_t* data, int length) override;
    void ReloadSeats() override;
    void ReloadSeatsAfterMove() override;
    void OnSilverMoved(const uint8_t* data, int length) override;
    void OnRecharge(const uint8_t* data, int length) override;
    void OnGameResult(const uint8_t* data, int length) override;
    void OnMoneyUpdate(const uint8_t* data, int length) override;
    virtual void CreateFonts();
    virtual void PutNameIntoChat(int row);
    virtual void ShowUserDetails(int row);
    virtual void ShowContextMenu(int row, CPoint point);
    // Just before the user menu is shown; the game adjusts its items here.
    virtual void CustomizeContextMenu(int, COwnerDrawMenu*) {}
    virtual BOOL CreateList();
    virtual void SetupColumns();

    BOOL IsLookAllowed(uint32_t userId) const { return m_allowedLookers.count(userId) != 0; }
    void ShowLookAskPopup(uint32_t askerId);

    // The rows as the list shows them.
    CColumnListCtrl& GetList() { return m_list; }
    // The row of a user, -1 when none.
    int FindUserRow(int userId) const;
    // The text of a named column ("级别", "积分", "银子", "旁观对象") of a row.
    CString GetCellText(int row, const char* column) const;
    int GetMenuRow() const { return m_menuRow; }
    uint32_t GetMenuUser() const { return m_menuUser; }
    void SetRelationColoring(int on) { m_relationColoring = on; }
    // The background of another user's row (CLR_DEFAULT when not coloured).
    COLORREF GetRowBackground(int userId) const;

protected:
    void OnInitialUpdate() override;
    // The user menu's item texts, portrait, states and order for a row (loaded from the resource).
    void PrepareUserMenu(int row, COwnerDrawMenu* menu);
    // Loads the user menu into bar, prepares it for the row and lets the game adjust it; its
    // pop-up, or null when the resource cannot be loaded.
    COwnerDrawMenu* BuildUserMenu(int row, COwnerDrawMenu& bar);
    // Writes a user's level, score and silver cells into a row.
    void SetStatsCells(int row, const UserRecord& user);
    void SetCell(int row, const char* column, const char* text);
    void SetNumberCell(int row, const char* column, int value);

    int OnCreate(LPCREATESTRUCTA lpcs);
    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);
    void OnContextMenu(CWnd* wnd, CPoint point);
    LRESULT OnGameEntered(WPARAM wParam, LPARAM lParam);
    void OnListCustomDraw(NMHDR* header, LRESULT* result);
    void OnListClick(NMHDR* header, LRESULT* result);
    void OnListDblClick(NMHDR* header, LRESULT* result);
    void OnNameCommand();
    void OnDetailsCommand();
    void OnCallCommand();
    DECLARE_MESSAGE_MAP()

    COLORREF m_knowColor = DEFAULT_KNOW_COLOR;
    COLORREF m_friendColor = DEFAULT_FRIEND_COLOR;
    COLORREF m_unwelcomeColor = DEFAULT_UNWELCOME_COLOR;
    int m_relationColoring = 0;
    CFont m_normalFont;
    CFont m_boldFont;
    int m_menuRow = -1;
    uint32_t m_menuUser = 0;
    CColumnListCtrl m_list;
    // Looker-ons allowed to see the own hand; the game's pane fills and empties it.
    std::unordered_set<uint32_t> m_allowedLookers;

private:
    // "%s," with the name into the main frame's chat input.
    void SendNameToChat(const CString& name);
    void PostUserDetails(int userId);
    // The row of a money notice's user when its chair is a seat, else -1.
    int SeatRow(const uint8_t* data, int userOffset, int chairOffset, UserRecord** seat);
};
