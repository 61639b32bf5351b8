#pragma once
// Message maps: the entry tables, the macros that declare and fill them, and the entries of
// messages, commands and notifications. Each entry's handler is a small function made by its
// macro that calls the member with the right signature. Included by CCmdTarget.h.
#include <windows.h>

class CCmdTarget;

// The arguments of one dispatched message, and the result the handler leaves.
struct AFX_MSGARGS {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    UINT id;      // command id, or the control-colour type of WM_CTLCOLOR
    void* extra;  // AFX_NOTIFY* of a notification
    LRESULT result;
};

using AFX_PMSG = void (*)(CCmdTarget* target, AFX_MSGARGS& args);

enum AfxEntryKind : UINT {
    AfxEntryEnd,
    AfxEntryMessage,        // window message (also WM_REFLECT_BASE + message)
    AfxEntryThreadMessage,  // posted to a thread (no window)
    AfxEntryCommand,        // WM_COMMAND: code, id range
    AfxEntryNotify,         // WM_NOTIFY: code, id range
    AfxEntryReflectCommand, // WM_COMMAND reflected to the control: code
    AfxEntryReflectNotify,  // WM_NOTIFY reflected to the control: code
};

struct AFX_MSGMAP_ENTRY {
    AfxEntryKind kind;
    UINT message;
    UINT code;
    UINT id;
    UINT lastId;
    AFX_PMSG pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

struct AFX_NOTIFY {
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

struct AFX_CMDHANDLERINFO;  // not used: a non-null pointer only asks whether a handler exists

// Command codes of OnCmdMsg: the low word is the notification code, the high word the class.
constexpr int CN_COMMAND = 0;
constexpr UINT WM_REFLECT_BASE = 0xBC00;
#ifndef WM_CTLCOLOR
#define WM_CTLCOLOR 0x0019  // the map's one key for every WM_CTLCOLORxxx
#endif

#define DECLARE_MESSAGE_MAP() \
protected: \
    static const AFX_MSGMAP* GetThisMessageMap(); \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass) \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap() \
    { \
        using ThisClass [[maybe_unused]] = theClass; \
        using TheBaseClass = baseClass; \
        static const AFX_MSGMAP_ENTRY messageEntries[] = {

#define END_MESSAGE_MAP() \
            {AfxEntryEnd, 0, 0, 0, 0, nullptr}}; \
        static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &messageEntries[0]}; \
        return &messageMap; \
    }

// The handler of an entry: "body" runs with p, the target as this class, and a, the arguments.
#define AFX_MSG_HANDLER(body) \
    [](CCmdTarget* target, [[maybe_unused]] AFX_MSGARGS& a) { \
        [[maybe_unused]] ThisClass* p = static_cast<ThisClass*>(target); \
        body; \
    }

#define AFX_MSG_ENTRY(message, body) {AfxEntryMessage, (message), 0, 0, 0, AFX_MSG_HANDLER(body)},

// LRESULT memberFxn(WPARAM, LPARAM)
#define ON_MESSAGE(message, memberFxn) AFX_MSG_ENTRY(message, a.result = p->memberFxn(a.wParam, a.lParam))
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn) ON_MESSAGE(nMessageVariable, memberFxn)
// void memberFxn(WPARAM, LPARAM), for messages posted to a user-interface thread
#define ON_THREAD_MESSAGE(message, memberFxn) \
    {AfxEntryThreadMessage, (message), 0, 0, 0, AFX_MSG_HANDLER(p->memberFxn(a.wParam, a.lParam))},
#define ON_REGISTERED_THREAD_MESSAGE(nMessageVariable, memberFxn) ON_THREAD_MESSAGE(nMessageVariable, memberFxn)

// void memberFxn()
#define ON_COMMAND(nID, memberFxn) {AfxEntryCommand, 0, CN_COMMAND, (nID), (nID), AFX_MSG_HANDLER(p->memberFxn())},
#define ON_CONTROL(code, nID, memberFxn) {AfxEntryCommand, 0, (code), (nID), (nID), AFX_MSG_HANDLER(p->memberFxn())},
#define ON_BN_CLICKED(nID, memberFxn) ON_CONTROL(BN_CLICKED, nID, memberFxn)
#define ON_EN_CHANGE(nID, memberFxn) ON_CONTROL(EN_CHANGE, nID, memberFxn)
#define ON_CBN_SELCHANGE(nID, memberFxn) ON_CONTROL(CBN_SELCHANGE, nID, memberFxn)
// void memberFxn(UINT id)
#define ON_COMMAND_RANGE(nID, nIDLast, memberFxn) \
    {AfxEntryCommand, 0, CN_COMMAND, (nID), (nIDLast), AFX_MSG_HANDLER(p->memberFxn(a.id))},
// void memberFxn(NMHDR*, LRESULT*)
#define AFX_NOTIFY_CALL(memberFxn) \
    p->memberFxn(static_cast<AFX_NOTIFY*>(a.extra)->pNMHDR, static_cast<AFX_NOTIFY*>(a.extra)->pResult)
#define ON_NOTIFY(code, nID, memberFxn) {AfxEntryNotify, 0, static_cast<WORD>(code), (nID), (nID), AFX_MSG_HANDLER(AFX_NOTIFY_CALL(memberFxn))},
#define ON_NOTIFY_REFLECT(code, memberFxn) \
    {AfxEntryReflectNotify, 0, static_cast<WORD>(code), 0, 0, AFX_MSG_HANDLER(AFX_NOTIFY_CALL(memberFxn))},
// void memberFxn(), a control's own notification reflected back to it by its parent
#define ON_CONTROL_REFLECT(code, memberFxn) \
    {AfxEntryReflectCommand, 0, (code), 0, 0, AFX_MSG_HANDLER(p->memberFxn(); a.result = TRUE)},
// BOOL memberFxn(): FALSE lets the parent handle the notification as well
#define ON_CONTROL_REFLECT_EX(code, memberFxn) \
    {AfxEntryReflectCommand, 0, (code), 0, 0, AFX_MSG_HANDLER(a.result = p->memberFxn())},
