#pragma once
// The modeless box with the result of a game, which the table view owns and shows at each
// game end: the base score and one row per chair. OK tells the owner (WM_RESULT_CLOSED) so the
// next game is prepared; left open for 30 seconds it closes the client.
// Threads: user-interface thread only. Ownership: a member of its owner; the window is created
// by Show and destroyed by OK, Close or the time-out.
#include "controls/CColumnListCtrl.h"
#include "platform/mfc/afxwin.h"
#include "rules/protocol/ZelkRecords.h"

// To the owner when the user confirmed the result; sent, no parameters.
constexpr UINT WM_RESULT_CLOSED = 0x784;

class CResultDlg : public CDialog {
public:
    static constexpr UINT_PTR TIMER_RESULT_CLOSE = 14;
    static constexpr UINT RESULT_CLOSE_MS = 30000;

    CResultDlg();

    // The record shown; the caller fills it before Show.
    GameResultRecord& GetRecord() { return m_result; }
    // Creates and shows the box unless it is shown; x and y are not used (it centres itself
    // over the owner).
    void Show(int x, int y, CWnd* owner);
    // Closes a box still open without telling the owner; whether it was shown.
    BOOL Close();
    void Destroy();
    BOOL IsShown() const { return m_shown; }
    const CColumnListCtrl& GetList() const { return m_list; }
    // The name column of a chair's row: its seat name, marked when it is the banker's.
    CString GetRowName(int chair) const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    // Escape and the close box leave the result open: it ends by OK, Start or the time-out.
    void OnCancel() override {}
    void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

private:
    void PlaceOverOwner();
    void InitColumns();
    void FillRows();

    CColumnListCtrl m_list;
    GameResultRecord m_result{};
    CWnd* m_owner = nullptr;
    BOOL m_shown = FALSE;
    UINT_PTR m_timer = 0;
};
