/*
 * Callers on different threads append encoded or raw items to one queue under m_lock, and a single
 * writer thread takes them off the front, frames those that carry a message and sends them.
 * Nothing goes out until Start has succeeded. An overrun, a failed send or a requested close ends
 * in CutOff, which empties the queue and makes later Enqueue calls fail. The destructor runs
 * Finish first, so the writer has ended before the wake event is closed.
 */
#include "tools/server/ClientSender.h"

#include "net/PvkFrame.h"

namespace {

constexpr SIZE_T kWriterStack = 64 * 1024;  // it only copies bytes to the socket

}  // namespace

CClientSender::CClientSender(CWireChannel& channel, size_t limitBytes)
    : m_channel(channel), m_limit(limitBytes), m_wake(CreateEventA(nullptr, FALSE, FALSE, nullptr))
{
}

CClientSender::~CClientSender()
{
    Finish(0);
    if (m_wake) CloseHandle(m_wake);
}

bool CClientSender::Start()
{
    if (!m_wake || !m_channel.SetNonBlocking() || !m_channel.SetNoDelay(true)) return false;
    m_thread = CreateThread(nullptr, kWriterStack, WriterThread, this, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    return m_thread != nullptr;
}

bool CClientSender::Enqueue(Item item)
{
    if (m_cutOff) return false;
    m_queuedBytes += item.Size();
    // The total still counts the item being sent, because its size comes off only after the send.
    // With a limit of 1000 and 900 counted, 100 more bytes are accepted, while 101 cut the client
    // off.
    if (m_queuedBytes > m_limit) {
        // Too far behind: cut off rather than hold more for it.
        m_overrun = true;
        CutOff();
        m_channel.Shutdown();
        return false;
    }
    if (m_queuedBytes > m_peakBytes) m_peakBytes = m_queuedBytes;
    m_queue.push_back(std::move(item));
    SetEvent(m_wake);
    return true;
}

// Called with the lock held.
void CClientSender::CutOff()
{
    InterlockedExchange(&m_cutOff, 1);
    m_queue.clear();
    m_queuedBytes = 0;
    SetEvent(m_wake);
}

bool CClientSender::Queue(uint32_t kind, uint32_t sequence, const EncodedMessage& message)
{
    // Item takes a null message to mean raw bytes, so without this check one would be queued as an
    // item of zero bytes.
    if (!message) return false;
    Item item;
    item.message = message;
    item.kind = kind;
    item.sequence = sequence;
    CPvkAutoLock lock(&m_lock);
    return Enqueue(std::move(item));
}

bool CClientSender::Message(uint32_t id, const void* data, uint32_t length)
{
    return Message(m_channel.Encode(id, data, length));
}

bool CClientSender::Message(const EncodedMessage& message)
{
    return Queue(FRAME_KIND_MESSAGE, m_channel.NextSequence(), message);
}

bool CClientSender::Reply(uint32_t sequence, uint32_t code, const void* data, uint32_t length)
{
    return Queue(FRAME_KIND_RESPONSE, sequence, m_channel.Encode(code, data, length));
}

bool CClientSender::Raw(const void* bytes, uint32_t size)
{
    const auto* begin = static_cast<const uint8_t*>(bytes);
    CPvkAutoLock lock(&m_lock);
    Item item;
    item.bytes.assign(begin, begin + size);
    return Enqueue(std::move(item));
}

void CClientSender::CloseAfterQueued()
{
    CPvkAutoLock lock(&m_lock);
    Item item;
    item.close = true;
    Enqueue(std::move(item));
}

void CClientSender::Finish(DWORD flushMs)
{
    if (!m_thread) return;
    InterlockedExchange(&m_finishing, 1);
    SetEvent(m_wake);
    // When the flush runs out of time, m_cutOff is set, which SendUntil is given to watch during a
    // send. The second wait has no limit because the thread still uses this object.
    if (WaitForSingleObject(m_thread, flushMs) != WAIT_OBJECT_0) {
        InterlockedExchange(&m_cutOff, 1);
        WaitForSingleObject(m_thread, INFINITE);
    }
    CloseHandle(m_thread);
    m_thread = nullptr;
}

DWORD WINAPI CClientSender::WriterThread(void* parameter)
{
    static_cast<CClientSender*>(parameter)->Write();
    return 0;
}

void CClientSender::Write()
{
    for (;;) {
        Item item;
        bool have = false;
        {
            CPvkAutoLock lock(&m_lock);
            if (m_cutOff) return;
            if (!m_queue.empty()) {
                item = std::move(m_queue.front());
                m_queue.pop_front();
                have = true;
            } else if (m_finishing) {
                return;
            }
        }
        if (!have) {
            // The event stays signalled until a wait consumes it, so an item queued just after the
            // lock was released still ends this wait.
            WaitForSingleObject(m_wake, INFINITE);
            continue;
        }
        // Frames take their serials in the order they go out.
        if (item.message && !m_channel.Frame(*item.message, item.kind, item.sequence, false, item.bytes)) {
            item.bytes.clear();
        }
        const bool sent =
            !item.close && m_channel.SendUntil(item.bytes.data(), static_cast<uint32_t>(item.bytes.size()), m_cutOff);
        CPvkAutoLock lock(&m_lock);
        if (!sent) {
            // Closed as asked, or the connection failed: nothing more goes out.
            if (item.close) m_channel.Shutdown();
            CutOff();
            return;
        }
        // CutOff may have zeroed the total during the send, and subtracting then would wrap the
        // unsigned count. Size still returns what Enqueue added, since it measures the message
        // rather than the framed bytes.
        if (!m_cutOff) m_queuedBytes -= item.Size();
    }
}
