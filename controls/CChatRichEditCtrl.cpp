/*
 * Appends parsed chat markup to a rich edit control piece by piece. For each piece an optional
 * picture goes in first, then the text in the piece's own format, both at the end of the text.
 * Link pieces also leave a record in m_links, keyed by their visible text, which GetLinkTarget
 * reads back later. Create loads the rich edit library before it makes the window.
 */
#include "controls/CChatRichEditCtrl.h"

#include <wrl/client.h>

#include <cstdio>
#include <string>

#include "controls/InsertRichEditBitmap.h"
#include "net/PvkUtil.h"
#include "net/PvkVersion.h"
#include "platform/mfc/CException.h"

namespace {

// RICHED20.DLL once loaded, freed when the program ends.
struct CRichEdit20Loader {
    ~CRichEdit20Loader()
    {
        if (m_hModule) ::FreeLibrary(m_hModule);
    }
    HMODULE m_hModule = nullptr;
};

CRichEdit20Loader richEdit20Loader;

}  // namespace

BOOL CChatRichEditCtrl::LoadRichEdit20()
{
    if (!AfxInitRichEdit()) return FALSE;
    // A loaded handle is kept, so later calls load nothing again; after a failed load it stays
    // null and the next call retries.
    if (!richEdit20Loader.m_hModule) richEdit20Loader.m_hModule = ::LoadLibraryA("RICHED20.DLL");
    return richEdit20Loader.m_hModule != nullptr;
}

BOOL CChatRichEditCtrl::EnableAutoUrlDetect(BOOL bEnable)
{
    return SetAutoURLDetect(bEnable);
}

BOOL CChatRichEditCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!LoadRichEdit20()) return FALSE;
    return CRichEditCtrl::Create(dwStyle, rect, pParentWnd, nID);
}

void CChatRichEditCtrl::SetDefaultFont()
{
    // Frees the font of an earlier call, because CreateFont attaches its new handle to the same
    // member.
    m_font.DeleteObject();
    m_font.CreateFont(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_STROKE_PRECIS,
                      CLIP_STROKE_PRECIS, DRAFT_QUALITY, VARIABLE_PITCH, "宋体");
    SetFont(&m_font, TRUE);
}

void CChatRichEditCtrl::AppendMessage(LPCSTR lpszText)
{
    // Taken before the pieces go in: 40 lines before and 43 after scroll by 3.
    const int linesBefore = GetLineCount();
    for (const ChatPiece& piece : ParseChatMarkup(lpszText, m_maxCharHeight, m_linksEnabled)) AppendPiece(piece);
    DWORD version = 0;
    PvkGetWindowsVersion(&version);
    if (version < 16) LineScroll(GetLineCount() - linesBefore);  // Windows 9x
    else SendMessage(WM_VSCROLL, SB_BOTTOM);
}

CString CChatRichEditCtrl::GetLinkTarget(LPCSTR lpszText, BOOL& bSign) const
{
    ChatLinkRecord record;
    if (!m_links.Lookup(lpszText, record)) return CString();
    bSign = record.sign;
    return CString(record.target);
}

void CChatRichEditCtrl::AppendPiece(const ChatPiece& piece)
{
    if (piece.look.hasPicture) InsertFace(piece.look.pictureNumber);
    CHARFORMATA format = PieceFormat(piece.look);
    const std::string text(piece.text);
    // The format is set at the end before the text goes in, so that the text takes it as it is
    // inserted and automatic address detection, which runs on insertion, still marks addresses.
    MoveToEnd();
    SetSelectionCharFormat(format);
    ReplaceSel(text.c_str(), FALSE);
    // A link whose visible text is already in the map replaces the earlier record, so for equal
    // texts the newest target counts.
    if (format.dwEffects & CFE_LINK) {
        ChatLinkRecord record = {format, {}, piece.look.sign};
        // A target longer than 255 bytes is cut to fit, with its closing NUL.
        lstrcpynA(record.target, piece.look.target, sizeof record.target);
        m_links.SetAt(text.c_str(), record);
    }
    HideSelection(TRUE, FALSE);
}

CHARFORMATA CChatRichEditCtrl::PieceFormat(const ChatPieceLook& look) const
{
    CHARFORMATA format = {};
    format.cbSize = sizeof format;
    GetDefaultCharFormat(format);
    // The mask names every attribute set here, so nothing of the preceding text's look carries
    // over into the piece.
    format.dwMask = CFM_SIZE | CFM_COLOR | CFM_FACE | CFM_CHARSET | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_LINK;
    format.dwEffects = 0;  // automatic colour off too
    format.bCharSet = GB2312_CHARSET;
    // An untagged piece keeps the control's default height, colour and face.
    if (look.tagged) {
        format.yHeight = look.height;
        format.crTextColor = look.colour;
        lstrcpynA(format.szFaceName, look.face, sizeof format.szFaceName);
        format.dwEffects = look.effects;
    }
    return format;
}

void CChatRichEditCtrl::InsertFace(int nNumber)
{
    char path[MAX_PATH];
    const int length = std::snprintf(path, sizeof path, "%s%d.bmp", static_cast<LPCSTR>(m_faceDirectory), nNumber);
    if (length < 0 || length >= static_cast<int>(sizeof path)) return;  // a cut name would be another file
    // A missing or unreadable bitmap is skipped, and the piece's text still follows.
    if (!PvkPathExists(path, FALSE)) return;
    auto hBitmap = static_cast<HBITMAP>(::LoadImageA(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    if (!hBitmap) return;
    MoveToEnd();
    Microsoft::WRL::ComPtr<IRichEditOle> richEditOle;
    *richEditOle.GetAddressOf() = GetIRichEditOle();  // adopted: this library's Attach adds a reference
    // On this path the bitmap is handed to nobody, so it is freed here.
    if (!richEditOle) {
        ::DeleteObject(hBitmap);
        return;
    }
    try {
        InsertRichEditBitmap(richEditOle.Get(), hBitmap);
    } catch (COleException* e) {
        e->Delete();  // the picture is left out; the line goes on
    }
}

long CChatRichEditCtrl::MoveToEnd() const
{
    // Counted in characters rather than bytes, because SetSel takes character positions; a
    // double-byte Chinese character counts once.
    const long end = GetTextLengthEx(GTL_NUMCHARS);
    SetSel(end, end);
    return end;
}
