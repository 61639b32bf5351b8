#pragma once
// Takes the socket's WM_SOCKET_DATA messages from the calling thread's queue in the tests, and
// frees the records each one carries, as every receiver of those messages must.
#include "net/PvkRequest.h"
#include "net/PvkSocketWindow.h"

#include <windows.h>

#include <cstdint>
#include <string>

struct SocketData {
    HWND window = nullptr;
    MessageContext context{};
    uint32_t id = 0;
    std::string data;
};

// The next message posted to this thread within wait ms (0: only what is queued now).
inline bool TakeSocketData(SocketData& taken, DWORD wait)
{
    const ULONGLONG deadline = GetTickCount64() + wait;
    for (;;) {
        MSG message;
        if (PeekMessageA(&message, nullptr, WM_SOCKET_DATA, WM_SOCKET_DATA, PM_REMOVE)) {
            auto* context = reinterpret_cast<MessageContext*>(message.wParam);
            auto* record = reinterpret_cast<RequestRecord*>(message.lParam);
            taken.window = message.hwnd;
            taken.context = *context;
            taken.id = record->head.id;
            taken.data.assign(reinterpret_cast<const char*>(record->data), record->data ? record->length : 0);
            PvkFreeRequestData(record);
            delete record;
            delete context;
            return true;
        }
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(deadline - now), QS_POSTMESSAGE);
    }
}

// The same, keeping only the head id and the data.
inline bool TakeSocketData(uint32_t& id, std::string& data, DWORD wait)
{
    SocketData taken;
    if (!TakeSocketData(taken, wait)) return false;
    id = taken.id;
    data = std::move(taken.data);
    return true;
}
