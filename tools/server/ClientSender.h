#pragma once
// What the server sends one client: messages are queued encoded, and a thread of the sender's
// own frames and writes them out, so no one who sends to a client ever waits for it to read
// or for its framing.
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
    // A message encoded once for many clients.
    bool Message(const EncodedMessage& message);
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
        EncodedMessage message;  // framed on the writer's thread; else bytes go out as they are
        uint32_t kind = 0;
        uint32_t sequence = 0;
        std::vector<uint8_t> bytes;
        bool close = false;
        size_t Size() const { return message ? message->GetSize() : bytes.size(); }
    };
    static DWORD WINAPI WriterThread(void* parameter);
    void Write();
    bool Enqueue(Item item);
    void CutOff();
    bool Queue(uint32_t kind, uint32_t sequence, const EncodedMessage& message);

    CWireChannel& m_channel;
    const size_t m_limit;
    CPvkCriticalSection m_lock;  // the queue and its size
    std::deque<Item> m_queue;
    size_t m_queuedBytes = 0;
    size_t m_peakBytes = 0;
    bool m_overrun = false;
    HANDLE m_wake = nullptr;  // auto-reset: something was queued, or the end was asked
    HANDLE m_thread = nullptr;
    volatile long m_cutOff = 0;     // the writer gives up at once
    volatile long m_finishing = 0;  // the writer ends when the queue is empty
};
