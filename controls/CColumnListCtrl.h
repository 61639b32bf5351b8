#pragma once
// A report-style list view whose columns come from a column spec, one "caption|width|format|"
// triple per column (width in pixels, format 0 left, 1 right, 2 centred, both in decimal), or
// from caption and width pairs; its header is a CListHeaderCtrl from the moment the list window
// is created or attached. User-interface thread only.
#include <windows.h>

#include <vector>

#include "controls/CListHeaderCtrl.h"
#include "platform/mfc/CListCtrl.h"
#include "platform/mfc/CString.h"

// One column as its caption and its width as decimal text; such columns are left-aligned.
struct ListColumnDef {
    LPCSTR caption;
    LPCSTR width;
};

class CColumnListCtrl : public CListCtrl {
public:
    // Keeps a copy of the column string ("caption|width|format|..."); ApplyColumnSpec makes
    // its columns.
    void SetColumnSpec(LPCSTR lpszSpec) { m_columnSpec = lpszSpec; }
    // Replaces every column by the column string's; an incomplete last triple is dropped.
    void ApplyColumnSpec();
    // Column i from fields 3i (caption), 3i+1 (width) and 3i+2 (format).
    void InsertColumnTriples(int nCount, char** fields);
    // Adds the columns after those there are.
    void InsertColumns(int nCount, const ListColumnDef* pColumns);
    void DeleteAllColumns();
    // The index of the column string's first column with this caption (any letter case), or
    // -1; it follows the column string whatever columns were inserted.
    int GetColumnIndex(LPCSTR lpszCaption) const;
    // ORs the bits in; the extended style before.
    DWORD AddExtendedStyle(DWORD dwBits) const;
    // Unselects every item, leaving its other state; the number of items.
    int ClearSelection() const;
    // The first item with this item data, or -1.
    int FindItemByData(DWORD_PTR dwData) const;

protected:
    void PreSubclassWindow() override;
    int OnCreate(LPCREATESTRUCTA lpCreateStruct);
    DECLARE_MESSAGE_MAP()

private:
    // The column string's fields, cut in a copy of it (copy keeps the texts the fields point
    // into).
    std::vector<char*> SplitSpec(std::vector<char>& copy) const;
    void AttachHeader();

    CListHeaderCtrl m_header;
    CString m_columnSpec;
};
