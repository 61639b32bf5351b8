#pragma once
// The modal box a player sees on closing the window during a game: a reason to send the other
// players with 请求退出 (ask them), 强行退出 (leave at the penalty, OK; hidden where forced
// leaving is forbidden) and 继续游戏 (Cancel). Asking sends the request, counts it in the table
// state and ends the box as Cancel: the player stays until the others agree.
// Threads: user-interface thread only. The table state and the connection are the caller's.
#include "platform/mfc/afxwin.h"
#include "rules/protocol/ZelkRecords.h"

class CZelkConnection;

class CExitRequestDlg : public CDialog {
public:
    static constexpr int REASON_LIMIT = 60;  // bytes

    CExitRequestDlg(CWnd* parent, GameInfoRecord& table, CZelkConnection& connection);

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnRequestExit();
    DECLARE_MESSAGE_MAP()

private:
    int MyChair() const;

    GameInfoRecord& m_table;
    CZelkConnection& m_connection;
};
