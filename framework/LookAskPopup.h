#pragma once
// The slide-in box that asks the seated player whether a looker-on may see the hand: the
// asker's portrait and name and the links 同意 and 拒绝. The first answer goes to the owner as
// WM_LOOK_PERMISSION and the box slides away; it answers once only, and not at all when its
// time runs out. Other boxes of the same shape (an asker, agree or refuse) derive from it with
// their own template's ids and answer message.
// Threads: user-interface thread only. Ownership: created with new, the popup deletes itself
// when its window goes; it owns its bitmaps. Its window belongs to the desktop, so it would
// outlive its owner: the owner closes its popups when it goes (CloseFor).
#include <cstdint>

#include "controls/CLinkStatic.h"
#include "controls/CSlidePopupDlg.h"

constexpr UINT IDC_LOOK_ASK_NAME = 1015;
constexpr UINT IDC_LOOK_ASK_PORTRAIT = 1016;
constexpr UINT IDC_LOOK_ASK_AGREE = 1017;
constexpr UINT IDC_LOOK_ASK_REFUSE = 1018;

class CLookAskPopup : public CSlidePopupDlg {
public:
    explicit CLookAskPopup(CWnd* owner);
    ~CLookAskPopup() override;
    CLookAskPopup(const CLookAskPopup&) = delete;
    CLookAskPopup& operator=(const CLookAskPopup&) = delete;

    // Closes every popup of that owner, which answers nothing then.
    static void CloseFor(const CWnd* owner);
    // How many popups of that owner exist.
    static int CountFor(const CWnd* owner);

    // The template's controls of a box of this shape and the message that carries its answer
    // (wParam the asker, lParam 1 agree, 0 refuse).
    struct AnswerPopupIds {
        UINT name;
        UINT portrait;
        UINT agree;
        UINT refuse;
        UINT answerMessage;
    };

    void SetAsker(uint32_t userId) { m_asker = userId; }
    uint32_t GetAsker() const { return m_asker; }
    bool IsAnswered() const { return m_answered; }
    // Whether the asker's own portrait file is shown (else the default portrait).
    bool ShowsAskerPortrait() const { return m_askerPortrait.m_hObject != nullptr; }

protected:
    CLookAskPopup(CWnd* owner, const AnswerPopupIds& ids);
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnAgree();
    void OnRefuse();
    DECLARE_MESSAGE_MAP()

private:
    void LoadAskerPortrait();
    void Answer(int agree);

    CWnd* m_owner;
    AnswerPopupIds m_ids;
    CBitmap m_defaultPortrait;
    CBitmap m_askerPortrait;
    uint32_t m_asker = 0;
    bool m_answered = false;
    CLinkStatic m_name;
    CLinkStatic m_refuse;
    CLinkStatic m_agree;
};
