/*
 * Registers the document class for run-time creation; new documents get the base class's handling.
 */
#include "framework/GameDoc.h"

IMPLEMENT_DYNCREATE(CGameDoc, CDocument)

BEGIN_MESSAGE_MAP(CGameDoc, CDocument)
END_MESSAGE_MAP()

BOOL CGameDoc::OnNewDocument()
{
    return CDocument::OnNewDocument();
}
