#pragma once
// The modeless box with one user's details as the hall sent them: portrait, name, wealth,
// level, score and game figures, and the links 刷新 (ask the hall again) and 关闭.
// Threads: user-interface thread only. Ownership: created with new on the first request and
// then only hidden and shown again; it deletes itself when its window is destroyed (with the
// main frame). It owns its image list.
#include "controls/CLinkStatic.h"
#include "platform/mfc/CImageList.h"
#include "platform/mfc/afxwin.h"
#include "rules/protocol/HallRecords.h"

class CUserInfoDlg : public CDialog {
public:
    explicit CUserInfoDlg(CWnd* owner);

    // Shows this user's record; the box must exist.
    void SetUser(const UserRecord& user);
    const UserRecord& GetUser() const { return m_user; }
    // Whether the user's own portrait file is shown (else the default picture).
    bool ShowsOwnPortrait() const { return m_ownPortrait; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void PostNcDestroy() override;
    BOOL OnEraseBkgnd(CDC* pDC);
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    void OnClose();
    void OnRefresh();
    DECLARE_MESSAGE_MAP()

private:
    void LoadAvatar(int portraitId);
    // The picture at its place in the top-left corner, when there is one.
    void DrawAvatar(CDC* pDC);

    CImageList m_images;
    CLinkStatic m_refresh;
    CLinkStatic m_close;
    UserRecord m_user{};
    bool m_ownPortrait = false;
};
