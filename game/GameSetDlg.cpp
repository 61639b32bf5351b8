/*
 * Edits the dialog's own copy of the settings. OnInitDialog ticks the boxes from that copy,
 * OnBankerColor writes a picked colour into it at once, and OnOK reads the boxes back before it
 * ends the dialog. Cancelling therefore needs no undo, as long as the caller takes the values only
 * after IDOK.
 */
#include "game/GameSetDlg.h"

#include <commdlg.h>

#include "framework/SkinLibrary.h"
#include "platform/mfc/AfxSystemFunction.h"
#include "res/ZelkRes.h"

COLORREF CGameSetDlg::s_customColors[16] = {};

BEGIN_MESSAGE_MAP(CGameSetDlg, CDialog)
    ON_BN_CLICKED(IDC_GAME_SET_BANKER_COLOR, OnBankerColor)
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CGameSetDlg::CGameSetDlg(CWnd* owner) : CDialog(IDD_GAME_SET, owner) {}

BOOL CGameSetDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CheckDlgButton(IDC_GAME_SET_SILENCE, m_values.Silence ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_GAME_SET_REJECT_LOOK, m_values.RejectKanPaiAsk ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_GAME_SET_SILENCE_PASS, m_values.SilenceForPass ? BST_CHECKED : BST_UNCHECKED);
    // The swatch is drawn here, not by the skin.
    HWND swatch = ::GetDlgItem(m_hWnd, IDC_GAME_SET_BANKER_COLOR);
    CSkinLibrary::Get().ExcludeControl(swatch);
    // The button type is a number in the low bits, not a set of flags, so the old type is cleared
    // first: type 4 or-ed with BS_OWNERDRAW (0xB) would give 0xF. Without the owner-draw type no
    // WM_DRAWITEM reaches OnDrawItem.
    const LONG style = ::GetWindowLongA(swatch, GWL_STYLE);
    ::SetWindowLongA(swatch, GWL_STYLE, (style & ~BS_TYPEMASK) | BS_OWNERDRAW);
    return TRUE;
}

void CGameSetDlg::OnBankerColor()
{
    CHOOSECOLORA chooser = {};
    chooser.lStructSize = sizeof chooser;
    chooser.hwndOwner = m_hWnd;
    chooser.rgbResult = static_cast<COLORREF>(m_values.BankerColor);
    chooser.lpCustColors = s_customColors;
    chooser.Flags = CC_RGBINIT | CC_FULLOPEN;
    static const auto chooseColor = GetSystemFunction<decltype(&ChooseColorA)>("comdlg32.dll", "ChooseColorA");
    // Cancelling the chooser, or not finding it in the system, leaves the colour as it was.
    if (!chooseColor || !chooseColor(&chooser)) return;
    m_values.BankerColor = static_cast<int>(chooser.rgbResult);
    Invalidate();
}

void CGameSetDlg::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (nIDCtl != IDC_GAME_SET_BANKER_COLOR) return;
    const RECT& r = lpDrawItemStruct->rcItem;
    HBRUSH brush = ::CreateSolidBrush(static_cast<COLORREF>(m_values.BankerColor));
    HGDIOBJ old = ::SelectObject(lpDrawItemStruct->hDC, brush);
    ::Rectangle(lpDrawItemStruct->hDC, r.left, r.top, r.right, r.bottom);
    ::SelectObject(lpDrawItemStruct->hDC, old);
    ::DeleteObject(brush);
}

void CGameSetDlg::OnOK()
{
    const int silence = IsDlgButtonChecked(IDC_GAME_SET_SILENCE) == BST_CHECKED;
    // Compared before the next line overwrites the old value, so the switch runs only on a change.
    // An empty std::function would throw when called.
    if (silence != m_values.Silence && m_silenceSwitch) m_silenceSwitch(silence);
    m_values.Silence = silence;
    m_values.RejectKanPaiAsk = IsDlgButtonChecked(IDC_GAME_SET_REJECT_LOOK) == BST_CHECKED;
    m_values.SilenceForPass = IsDlgButtonChecked(IDC_GAME_SET_SILENCE_PASS) == BST_CHECKED;
    EndDialog(IDOK);
}
