#pragma once
// The base of every class with a message map. A map is a static table of entries, searched from
// the most derived class to its bases; each entry calls a member of its own class through a
// small function made by the entry's macro, so a handler with the wrong signature does not
// compile and no call site needs a cast.
#include <windows.h>

#include "platform/mfc/AfxMessageMap.h"
#include "platform/mfc/CObject.h"

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    // Routes a command or notification to this object's map; the codes are in AfxMessageMap.h.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    // The first entry from the most derived map to the root that has the kind and message and
    // whose code and id range match (for entries that carry them).
    const AFX_MSGMAP_ENTRY* FindMessageEntry(AfxEntryKind kind, UINT message, UINT code, UINT id) const;
    // Calls the entry's handler; returns the handler's result.
    LRESULT CallEntry(const AFX_MSGMAP_ENTRY* entry, UINT message, WPARAM wParam, LPARAM lParam,
                      UINT id, void* extra);

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
};
