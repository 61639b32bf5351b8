/*
 * Builds the box that shows another player's request to leave, and sends the answer. Open sets
 * asker, reason, colours, size and place before Show, because the dialog reads them when its
 * window is made. The base class gets the control ids and WM_EXIT_ANSWER, with which the answer
 * reaches the owner. SendAnswer is static, so it needs no open box.
 */
#include "game/ExitAnswerPopup.h"

#include "framework/GameApp.h"
#include "framework/GameUtil.h"
#include "game/GameSounds.h"
#include "game/ZelkConnection.h"
#include "net/PvkTextField.h"
#include "platform/mfc/CWinThread.h"
#include "res/ZelkRes.h"

namespace {

constexpr int kNoticeColor = 0x2c5858;
constexpr int kWidth = 200;
constexpr int kHeight = 105;
constexpr int kMargin = 10;

}  // namespace

BEGIN_MESSAGE_MAP(CExitAnswerPopup, CLookAskPopup)
    ON_COMMAND(IDC_EXIT_ANSWER_AGREE, OnAgree)
    ON_COMMAND(IDC_EXIT_ANSWER_REFUSE, OnRefuse)
END_MESSAGE_MAP()

CExitAnswerPopup::CExitAnswerPopup(CWnd* owner)
    : CLookAskPopup(owner, {IDC_EXIT_ANSWER_NAME, IDC_EXIT_ANSWER_PORTRAIT, IDC_EXIT_ANSWER_AGREE,
                            IDC_EXIT_ANSWER_REFUSE, WM_EXIT_ANSWER})
{
}

void CExitAnswerPopup::SetReason(const char* reason)
{
    CopyTextToField(m_reason, sizeof m_reason, reason);
    // Ends the text even when the reason fills the field, as OnInitDialog passes it on as a C
    // string.
    m_reason[REASON_FIELD - 1] = '\0';
}

// Shows the stored reason in a disabled control, so SetReason must have been called before.
BOOL CExitAnswerPopup::OnInitDialog()
{
    CLookAskPopup::OnInitDialog();
    HWND reason = ::GetDlgItem(m_hWnd, IDC_EXIT_ANSWER_REASON);
    ::EnableWindow(reason, FALSE);
    ::SetWindowTextA(reason, m_reason);
    return TRUE;
}

CExitAnswerPopup* CExitAnswerPopup::Open(CWnd* owner, int requesterUserId, const char* reason)
{
    PlaySoundResource(SND_WARNING);
    auto* popup = new CExitAnswerPopup(owner);
    popup->SetAsker(static_cast<uint32_t>(requesterUserId));
    popup->SetReason(reason);
    popup->SetTopColor(GRADIENT_COLOR);
    popup->SetBottomColor(GRADIENT_COLOR);
    popup->SetSize(ScaleX(kWidth), ScaleX(kHeight));
    if (CWnd* main = AfxGetMainWnd()) {
        CRect frame;
        main->GetWindowRect(&frame);
        RECT work = {};
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
        // Leaves a margin to the frame's right edge: unscaled, a right edge of 1000 gives 1000 -
        // 200 - 10 = 790.
        popup->SetLeft(frame.right - ScaleX(kWidth) - ScaleX(kMargin));
        // Adds the gap between the frame and the work area's bottom to the margin: with bottoms at
        // 900 and 1040 the lift is 10 + 140 = 150.
        popup->LiftBaseline(ScaleY(kMargin) + work.bottom - frame.bottom);
    }
    popup->SetShowSeconds(SHOW_SECONDS);
    if (!popup->Show(IDD_EXIT_ANSWER, CWnd::FromHandle(::GetForegroundWindow()))) {
        // Without a window the popup cannot delete itself, so it is freed here.
        delete popup;
        return nullptr;
    }
    return popup;
}

void CExitAnswerPopup::SendAnswer(CZelkConnection& connection, int requesterUserId, BOOL agree)
{
    // The application object is needed for the chat line alone; the answer goes out without it
    // too.
    if (CGameApp* app = CGameApp::GetCurrent()) {
        CString line;
        line.Format(" <c=%d>%s%s%s的退出请求 \r\n", kNoticeColor, app->GetUserName(app->GetUserId()).GetString(),
                    agree ? "答应" : "拒绝", app->GetUserName(requesterUserId).GetString());
        app->AddChatLine(line);
    }
    connection.SendExitAnswer(requesterUserId, agree);
}
