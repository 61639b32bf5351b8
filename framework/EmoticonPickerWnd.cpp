/*
 * Shows a popup grid of picture buttons and reports the number of the one clicked. Creating the
 * window loads the pictures, so the folder must be set before CreatePicker. The popup is created
 * without a size; ShowAbove sizes it from the number of loaded cells and gives it the focus. It
 * hides again when a picture is picked or the focus goes while the cursor is outside.
 */
#include "framework/EmoticonPickerWnd.h"

#include <cstdlib>

#include "framework/GameChatView.h"

BEGIN_MESSAGE_MAP(CEmoticonPickerWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_KILLFOCUS()
    ON_WM_ERASEBKGND()
    ON_COMMAND_RANGE(1, CEmoticonPickerWnd::MAX_CELLS, OnPick)
END_MESSAGE_MAP()

namespace {
constexpr DWORD PICKER_STYLE = 0xC0880000;  // pop-up, child, border, system menu
constexpr COLORREF WHITE = RGB(255, 255, 255);
}  // namespace

BOOL CEmoticonPickerWnd::CreatePicker(CWnd* owner)
{
    return CreateEx(0, AfxRegisterWndClass(0, LoadCursorA(nullptr, IDC_ARROW)), "", PICKER_STYLE, 0, 0, 0, 0,
                    owner ? owner->m_hWnd : nullptr, nullptr);
}

int CEmoticonPickerWnd::OnCreate(LPCREATESTRUCTA lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1) return -1;
    m_images.Create(20, 20, ILC_COLOR24 | ILC_MASK, 50, 1);
    LoadEmoticons();
    return 0;
}

int CEmoticonPickerWnd::LoadEmoticons()
{
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA(m_folder + "*.bmp", &found);
    if (find == INVALID_HANDLE_VALUE) return m_count;
    do {
        if (m_count >= MAX_CELLS) break;
        // Read-only files are skipped; continue goes on to the FindNextFileA test, not past it.
        if (found.dwFileAttributes & FILE_ATTRIBUTE_READONLY) continue;
        const int number = std::atoi(found.cFileName);  // the leading digits; none gives 0
        // The number becomes the button's command id, and the message map passes only 1 to
        // MAX_CELLS to OnPick.
        if (number <= 0 || number > MAX_CELLS) continue;
        auto bitmap = static_cast<HBITMAP>(LoadImageA(nullptr, m_folder + found.cFileName, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
        if (!bitmap) continue;
        // The cell index follows the order in which files are found, not their numbers, so skipped
        // files leave no gap in the grid.
        AddEmoticon(m_count++, number, bitmap);
    } while (FindNextFileA(find, &found));
    FindClose(find);
    return m_count;
}

void CEmoticonPickerWnd::AddEmoticon(int index, int number, HBITMAP bitmap)
{
    char tip[254] = "";
    char key[16];
    wsprintfA(key, "%d", number);
    GetPrivateProfileStringA("Remark", key, "", tip, sizeof tip, m_folder + "face.ini");
    CBitmap picture;
    picture.Attach(bitmap);
    // White becomes the transparent colour. The image list keeps its own copy, so the bitmap can
    // be deleted at once.
    const int image = m_images.Add(&picture, WHITE);
    picture.DeleteObject();
    CPictureButton& cell = m_cells[index];
    // Index 23 is column 3 of row 2, so its cell starts at x 72, y 48.
    const int x = index % ROW_CELLS * CELL;
    const int y = index / ROW_CELLS * CELL;
    cell.Create("", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(x, y, x + CELL, y + CELL), this,
                static_cast<UINT>(number));
    cell.SetIcon(m_images.ExtractIcon(image));
    cell.SetHintText(tip, TRUE);
    cell.SetColor(PBCOLOR_BK_ACTIVE, WHITE, FALSE);
    cell.SetColor(PBCOLOR_BK_NORMAL, WHITE, FALSE);
    cell.ShadeColor(PBCOLOR_BK_ACTIVE, -255, FALSE);
}

CSize CEmoticonPickerWnd::GetPopupSize() const
{
    // Rounds up to whole rows: 23 pictures need 3 rows, 72 pixels high, and none gives height 0.
    const int rows = (m_count + ROW_CELLS - 1) / ROW_CELLS;
    return CSize(ROW_CELLS * CELL, rows * CELL);
}

void CEmoticonPickerWnd::ShowAbove(const CWnd& button)
{
    CRect rect;
    button.GetWindowRect(&rect);
    const CSize size = GetPopupSize();
    SetWindowPos(nullptr, rect.right - size.cx, rect.top - size.cy, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(SW_SHOW);
    // Without the focus the popup would get no WM_KILLFOCUS and would not hide when the user
    // clicks elsewhere.
    SetFocus();
}

void CEmoticonPickerWnd::OnKillFocus(CWnd* newFocus)
{
    CWnd::OnKillFocus(newFocus);
    POINT cursor;
    GetCursorPos(&cursor);
    CRect rect;
    GetWindowRect(&rect);
    // A click on a cell also takes the focus from the popup. It must stay visible then, so that
    // the button can finish the click and send its command.
    if (!rect.PtInRect(cursor)) ShowWindow(SW_HIDE);
}

BOOL CEmoticonPickerWnd::OnEraseBkgnd(CDC* pDC)
{
    CRect rect;
    GetClientRect(&rect);
    pDC->FillSolidRect(&rect, WHITE);
    return TRUE;
}

void CEmoticonPickerWnd::OnPick(UINT number)
{
    // Hidden first, because SendMessage returns only after the pane has handled the number.
    ShowWindow(SW_HIDE);
    if (m_pane) m_pane->SendMessage(WM_EMOTICON_CHOSEN, number);
}
