#pragma once
// What the server sends one client: messages are framed at once and queued, and a thread of
// the sender's own writes them out, so no one who sends to a client ever waits for it to read.
// The queue is bounded: a client that lets it grow past the bound cannot keep up and is cut
// off (its connection shut down, so its reader ends too). Safe to call from any thread; the
// channel must outlive the sender.
#include <windows.h>

#include <cstdint>
#include <deque>
#include <vector>

#include "net/PvkLock.h"
#include "tools/server/WireChannel.h"

class CClientSender {
public:
    CClientSender(CWireChannel& channel, size_t limitBytes);
    ~CClientSender();
    CClientSender(const CClientSender&) = delete;
    CClientSender& operator=(const CClientSender&) = delete;

    // Starts the writer; the socket then sends without blocking and without holding small
    // writes back.
    bool Start();
    // Each false once the client is cut off (now or before).
    bool Message(uint32_t id, const void* data, uint32_t length);
    bool Reply(uint32_t sequence, uint32_t code, const void* data, uint32_t length);
    bool Raw(const void* bytes, uint32_t size);
    // Shuts the connection down once what is queued before it has gone out.
    void CloseAfterQueued();
    // Ends the thread: what is queued goes out within flushMs, the rest is dropped.
    void Finish(DWORD flushMs);
    // The client was cut off for letting the queue outgrow the bound.
    bool WasOverrun() const { return m_overrun; }
    size_t GetPeakBytes() const { return m_peakBytes; }

private:
    struct Item {
        std::vector<uint8_t> bytes;
        bool close = false;
    };
    static DWORD WINAPI WriterThread(void* parameter);
    void Write();
    bool Enqueue(Item item);
    void CutOff();
    bool Framed(uint32_t kind, uint32_t sequence, uint32_t id, const void* data, uint32_t length);

    CWireChannel& m_channel;
    const size_t m_limit;
    CPvkCriticalSection m_lock;  // the queue and its size; framing happens under it, in order
    std::deque<Item> m_queue;
    size_t m_queuedBytes = 0;
    size_t m_peakBytes = 0;
    bool m_overrun = false;
    HANDLE m_wake = nullptr;  // auto-reset: something was queued, or the end was asked
    HANDLE m_thread = nullptr;
    volatile long m_cutOff = 0;     // the writer gives up at once
    volatile long m_finishing = 0;  // the writer ends when the queue is empty
};
