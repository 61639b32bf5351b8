/*
 * Builds a list view's columns from a stored text and keeps a custom header object attached to the
 * list. The text is split anew each time it is needed, by ApplyColumnSpec to make columns and by
 * GetColumnIndex to look up captions. Attaching the header is tried at several moments, because
 * its window may appear late.
 */
#include "controls/CColumnListCtrl.h"

#include <cstdlib>
#include <cstring>

#include "net/PvkUtil.h"

namespace {

constexpr int kMaxSpecFields = 1024;

}  // namespace

BEGIN_MESSAGE_MAP(CColumnListCtrl, CListCtrl)
    ON_WM_CREATE()
END_MESSAGE_MAP()

void CColumnListCtrl::ApplyColumnSpec()
{
    DeleteAllColumns();
    std::vector<char> copy;
    std::vector<char*> fields = SplitSpec(copy);
    InsertColumnTriples(static_cast<int>(fields.size() / 3), fields.data());
}

void CColumnListCtrl::InsertColumnTriples(int nCount, char** fields)
{
    // The format is third in a triple but goes before the width in the call: "Name|120|1|" makes a
    // right-aligned column 120 pixels wide.
    for (int i = 0; i < nCount; ++i)
        InsertColumn(i, fields[3 * i], std::atoi(fields[3 * i + 2]), std::atoi(fields[3 * i + 1]), i);
    AttachHeader();
}

void CColumnListCtrl::InsertColumns(int nCount, const ListColumnDef* pColumns)
{
    for (int i = 0; i < nCount; ++i) InsertColumn(i, pColumns[i].caption, LVCFMT_LEFT, std::atoi(pColumns[i].width), i);
    AttachHeader();
}

void CColumnListCtrl::DeleteAllColumns()
{
    CHeaderCtrl* pHeader = GetHeaderCtrl();
    // Read once before the loop; each deletion moves the remaining columns down, so index 0 is the
    // next one to go.
    const int count = pHeader ? pHeader->GetItemCount() : 0;
    for (int i = 0; i < count; ++i) DeleteColumn(0);
}

int CColumnListCtrl::GetColumnIndex(LPCSTR lpszCaption) const
{
    std::vector<char> copy;
    const std::vector<char*> fields = SplitSpec(copy);
    // Whole triples count: 7 fields give 2 captions, and the seventh is not looked at.
    for (size_t i = 0; i < fields.size() / 3; ++i) {
        if (lstrcmpiA(fields[3 * i], lpszCaption) == 0) return static_cast<int>(i);
    }
    return -1;
}

DWORD CColumnListCtrl::AddExtendedStyle(DWORD dwBits) const
{
    const DWORD before = GetExtendedStyle();
    SetExtendedStyle(before | dwBits);
    return before;
}

int CColumnListCtrl::ClearSelection() const
{
    const int count = GetItemCount();
    for (int i = 0; i < count; ++i) SetItemState(i, 0, LVIS_SELECTED);
    return count;
}

int CColumnListCtrl::FindItemByData(DWORD_PTR dwData) const
{
    const int count = GetItemCount();
    for (int i = 0; i < count; ++i) {
        if (GetItemData(i) == dwData) return i;
    }
    return -1;
}

void CColumnListCtrl::PreSubclassWindow()
{
    AttachHeader();  // an attached list has its header; one being created gets it in WM_CREATE
    CListCtrl::PreSubclassWindow();
}

int CColumnListCtrl::OnCreate(LPCREATESTRUCTA lpCreateStruct)
{
    // The base call lets the list view handle its own WM_CREATE, which can make the header, so it
    // comes before the attachment.
    const int result = CListCtrl::OnCreate(lpCreateStruct);
    AttachHeader();
    return result;
}

std::vector<char*> CColumnListCtrl::SplitSpec(std::vector<char>& copy) const
{
    const char* spec = m_columnSpec;
    copy.assign(spec, spec + std::strlen(spec) + 1);
    // Room for 1024 fields, that is 341 whole columns, then shrunk to the number the splitter
    // reports.
    std::vector<char*> fields(kMaxSpecFields);
    fields.resize(static_cast<size_t>(PvkSplitString(copy.data(), fields.data(), kMaxSpecFields, nullptr)));
    return fields;
}

// Also after columns are inserted: Wine makes the header of a list created hidden (a dialog's,
// before the dialog shows) only with its first column.
void CColumnListCtrl::AttachHeader()
{
    // An attached header is left alone; a missing one is looked for again at the next call.
    if (m_header.m_hWnd) return;
    if (HWND hHeader = ::GetDlgItem(m_hWnd, 0)) m_header.SubclassWindow(hHeader);
}
