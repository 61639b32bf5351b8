#pragma once
// The popup of emoticon pictures that the chat pane's button opens: one 24 x 24 cell per
// numbered bitmap of the emoticon folder, ten to a row, each with its tooltip from face.ini.
// Threads: user-interface thread only. Ownership: the picker owns its image list and cells; it
// tells the owning pane the picked number with WM_EMOTICON_CHOSEN.
#include "controls/CPictureButton.h"
#include "platform/mfc/CImageList.h"
#include "platform/mfc/afxwin.h"

class CEmoticonPickerWnd : public CWnd {
public:
    static constexpr int MAX_CELLS = 256;
    static constexpr int CELL = 24;
    static constexpr int ROW_CELLS = 10;

    void SetOwnerPane(CWnd* pane) { m_pane = pane; }
    void SetFolder(const char* folder) { m_folder = folder; }
    // Makes the hidden popup, owned by the pane, with its cells loaded.
    BOOL CreatePicker(CWnd* owner);
    int LoadEmoticons();
    CSize GetPopupSize() const;
    int GetCount() const { return m_count; }
    const CPictureButton& GetCell(int index) const { return m_cells[index]; }
    // Shows the popup with its right edge on the button's right edge and its bottom on its top.
    void ShowAbove(const CWnd& button);

protected:
    int OnCreate(LPCREATESTRUCTA lpcs);
    void OnKillFocus(CWnd* newFocus);
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnPick(UINT number);
    DECLARE_MESSAGE_MAP()

private:
    void AddEmoticon(int index, int number, HBITMAP bitmap);

    CWnd* m_pane = nullptr;
    CString m_folder;
    CImageList m_images;
    int m_count = 0;
    CPictureButton m_cells[MAX_CELLS];
};
