#pragma once
// The slide-in box on the other players' screens when a player asks to leave a running game:
// the asker's portrait and name, the reason, and the links 同意 and 拒绝. The first answer goes
// to the owner (the player list pane) as WM_EXIT_ANSWER, which sends it on; a box whose 30
// seconds run out answers nothing.
// Threads: user-interface thread only. Ownership: created with new by Open; the popup deletes
// itself when its window goes. Several may be open, one per request.
#include "framework/LookAskPopup.h"

class CZelkConnection;

// wParam the asker's user id, lParam 1 agree, 0 refuse; posted.
constexpr UINT WM_EXIT_ANSWER = 0x8D20;

class CExitAnswerPopup : public CLookAskPopup {
public:
    static constexpr int REASON_FIELD = 64;
    static constexpr int SHOW_SECONDS = 30;
    static constexpr COLORREF GRADIENT_COLOR = 0x808000;

    explicit CExitAnswerPopup(CWnd* owner);
    // Keeps at most REASON_FIELD - 1 bytes.
    void SetReason(const char* reason);

    // Opens the box for a request, above the main window's bottom right corner; null when the
    // box could not be made.
    static CExitAnswerPopup* Open(CWnd* owner, int requesterUserId, const char* reason);
    // Sends an answer: the notice line in the chat, then the request.
    static void SendAnswer(CZelkConnection& connection, int requesterUserId, BOOL agree);

protected:
    BOOL OnInitDialog() override;
    DECLARE_MESSAGE_MAP()

private:
    char m_reason[REASON_FIELD] = {};
};
