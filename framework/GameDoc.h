#pragma once
// The document of the single-document template: the client keeps no document data.
#include "platform/mfc/CDocument.h"

class CGameDoc : public CDocument {
    DECLARE_DYNCREATE(CGameDoc)
public:
    BOOL OnNewDocument() override;

protected:
    DECLARE_MESSAGE_MAP()
};
