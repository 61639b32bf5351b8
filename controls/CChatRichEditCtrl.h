#pragma once
// The chat log: a read-only rich edit to which whole chat lines in the chat markup
// (controls/ChatMarkup.h) are appended, with emoticon pictures from a folder of numbered bitmaps
// and a map from each link's visible text to its target. A clicked link reaches the parent as
// the rich edit's own EN_LINK notification (when the parent asked for ENM_LINK); the control
// opens nothing itself. User-interface thread only; OLE must be initialised on that thread
// before a line with a picture is appended.
#include <windows.h>
#include <richedit.h>

#include "controls/ChatMarkup.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/CMap.h"
#include "platform/mfc/CRichEditCtrl.h"
#include "platform/mfc/CString.h"

// The format one link's text was given, with its target.
struct ChatLinkRecord {
    CHARFORMATA format;
    char target[256];
    BOOL sign;                         // the e= letter 'p'
};

// Visible link text -> its record; exact, case-sensitive keys.
using CChatLinkMap = CMap<CString, LPCSTR, ChatLinkRecord, const ChatLinkRecord&>;

class CChatRichEditCtrl : public CRichEditCtrl {
public:
    CChatRichEditCtrl() = default;

    // Rich Edit 1.0 and 2.0 (RICHED20.DLL, kept until the program ends); nonzero when both are there.
    static BOOL LoadRichEdit20();

    virtual BOOL EnableAutoUrlDetect(BOOL bEnable);
    // A "RichEdit20A" child window; FALSE without creating anything when the library is missing.
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    void SetMaxCharHeight(int nTwips) { m_maxCharHeight = nTwips; }
    void SetFaceDirectory(LPCSTR lpszFolder) { m_faceDirectory = lpszFolder; }  // ends with a backslash
    void EnableLinks(BOOL bEnable) { m_linksEnabled = bEnable; }
    // 宋体, 12 pixels, GB2312, with redraw.
    void SetDefaultFont();

    // Appends one chat markup message and scrolls to its end.
    void AppendMessage(LPCSTR lpszText);
    // The target recorded for exactly this visible link text, with its sign flag; an empty text
    // and bSign untouched when there is no record.
    CString GetLinkTarget(LPCSTR lpszText, BOOL& bSign) const;

private:
    void AppendPiece(const ChatPiece& piece);
    CHARFORMATA PieceFormat(const ChatPieceLook& look) const;
    void InsertFace(int nNumber);
    long MoveToEnd() const;  // the end's position

    int m_maxCharHeight = 2000;
    CFont m_font;
    CString m_faceDirectory;
    BOOL m_linksEnabled = TRUE;
    CChatLinkMap m_links;
};
