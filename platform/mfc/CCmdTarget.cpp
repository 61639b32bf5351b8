/*
 * Finds and runs message-map handlers. OnCmdMsg decodes a command or notification into an entry
 * kind, FindMessageEntry walks the maps from the most derived class to the root, and CallEntry
 * packs the arguments and returns what the handler left.
 */
#include "platform/mfc/CCmdTarget.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    static const AFX_MSGMAP_ENTRY entries[] = {{AfxEntryEnd, 0, 0, 0, 0, nullptr}};
    // The null base function marks the root and ends the search.
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(AfxEntryKind kind, UINT message, UINT code, UINT id) const
{
    const bool hasCode = kind != AfxEntryMessage && kind != AfxEntryThreadMessage;
    const bool hasId = kind == AfxEntryCommand || kind == AfxEntryNotify;
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        // The first match wins, so a derived class's entry hides a base's for the same key.
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->kind != AfxEntryEnd; ++e) {
            if (e->kind != kind || e->message != message) continue;
            if (hasCode && e->code != code) continue;
            if (hasId && (id < e->id || id > e->lastId)) continue;
            return e;
        }
    }
    return nullptr;
}

LRESULT CCmdTarget::CallEntry(const AFX_MSGMAP_ENTRY* entry, UINT message, WPARAM wParam, LPARAM lParam,
                              UINT id, void* extra)
{
    AFX_MSGARGS args = {message, wParam, lParam, id, extra, 0};
    entry->pfn(this, args);
    return args.result;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    const UINT code = LOWORD(nCode);
    AfxEntryKind kind;
    // A menu command and BN_CLICKED both have the code 0, so nCode 0 finds ON_COMMAND and
    // ON_BN_CLICKED entries alike.
    switch (HIWORD(nCode)) {
    case 0: kind = AfxEntryCommand; break;
    case WM_NOTIFY: kind = AfxEntryNotify; break;
    case WM_REFLECT_BASE + WM_COMMAND: kind = AfxEntryReflectCommand; break;
    case WM_REFLECT_BASE + WM_NOTIFY: kind = AfxEntryReflectNotify; break;
    default: return FALSE;
    }
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(kind, 0, code, nID);
    if (!entry) return FALSE;
    // A query for a handler ends here, before anything runs.
    if (pHandlerInfo) return TRUE;
    const LRESULT result = CallEntry(entry, 0, 0, 0, nID, pExtra);
    // A reflected command counts as handled when its handler says so.
    return kind == AfxEntryReflectCommand ? result != 0 : TRUE;
}
