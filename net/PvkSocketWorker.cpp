// The socket's worker thread: its hidden window, receiving, and delivery to the owner.
#include <new>
#include <vector>

#include "net/PvkByteBuffer.h"
#include "net/PvkMessage.h"
#include "net/PvkPieces.h"
#include "net/PvkSocket.h"

namespace {

constexpr uint32_t kChunkSize = 4096;
constexpr int kChunksPerNotification = 64;
constexpr size_t kHostSize = 32;

}  // namespace

DWORD WINAPI CPvkSocket::WorkerThreadProc(void* parameter)
{
    static_cast<CPvkSocket*>(parameter)->Run();
    return 0;
}

HWND CPvkSocket::CreateNotifyWindow()
{
    // A message-only window: it has no parent window, is never shown and only receives the
    // socket's events. A top-level one would cost the worker its own display connection and a
    // window there under Wine, some 20 ms that every connect waited for.
    return CreateWindowExA(0, PVK_SOCKET_WINDOW_CLASS, "", WS_POPUP, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

void CPvkSocket::Run()
{
    MSG message;
    PeekMessageA(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);  // makes the thread's queue
    // The peer is held for the worker's whole life; the map may let go of it meanwhile.
    const PeerPointer peer = GetFirstPeer();
    const HWND window = CreateNotifyWindow();
    if (!window || !peer || WSAAsyncSelect(m_handle, window, WM_SOCKET_NOTIFY, FD_READ | FD_WRITE | FD_CLOSE) != 0) {
        if (window) DestroyWindow(window);
        return;
    }
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_SOCKET_THREAD_READY && !message.hwnd) {
            SetEvent(m_readyEvent);
        } else if (message.message == WM_SOCKET_NOTIFY && message.hwnd == window) {
            const int event = WSAGETSELECTEVENT(message.lParam);
            const bool failed = WSAGETSELECTERROR(message.lParam) != 0;
            if (event == FD_CLOSE) {
                // What the peer sent before it closed is still delivered, then the notice.
                const BOOL received = OnReadReady(peer, true);
                if (failed || !received) NotifyError();
                else NotifyClosed();
            } else if (failed) {
                NotifyError();
            } else if (event == FD_READ) {
                if (!OnReadReady(peer, false)) NotifyError();
            } else if (event == FD_WRITE) {
                OnWriteReady();
            }
        } else {
            DispatchMessageA(&message);
        }
    }
    DestroyWindow(window);
}

BOOL CPvkSocket::OnReadReady(const PeerPointer& peer, bool draining)
{
    if (InterlockedIncrement(&m_readNotifications) != 1) return ReceiveAll(peer, nullptr, draining);
    // The first bytes are read before the greeting hook hears of them: the waiter it wakes may
    // have the server send more at once, and those belong to the stream, not to the greeting.
    std::vector<uint8_t> first;
    ReceiveAll(peer, &first, draining);
    if (OnGreeting(peer.get())) return TRUE;  // the greeting is thrown away, with all that came with it
    return first.empty() ||
           peer->receiver.Receive(first.data(), static_cast<uint32_t>(first.size())) != PvkReceiveResult::kRejected;
}

BOOL CPvkSocket::ReceiveAll(const PeerPointer& peer, std::vector<uint8_t>* held, bool draining)
{
    const uint32_t chunkSize = GetReceiveChunkSize();
    if (chunkSize == 0) return TRUE;
    if (m_receiveChunk.size() != chunkSize) m_receiveChunk.resize(chunkSize);
    uint8_t* chunk = m_receiveChunk.data();
    for (int chunks = 0; draining || chunks < kChunksPerNotification; ++chunks) {
        char host[kHostSize] = {};
        int port = 0;
        const int got = ReceiveData(m_handle, chunk, static_cast<int>(chunkSize), host, &port);
        if (got <= 0) break;
        host[kHostSize - 1] = '\0';
        InterlockedExchangeAdd(&m_bytesReceived, got);
        // A transport that names the sender picks its peer; a stream has only the worker's.
        PeerPointer sender = host[0] ? FindPeer(host, port) : nullptr;
        PeerRecord* into = sender ? sender.get() : peer.get();
        if (!FilterRawData(into, chunk, static_cast<uint32_t>(got))) {
            if (held)
                held->insert(held->end(), chunk, chunk + got);
            else if (into->receiver.Receive(chunk, static_cast<uint32_t>(got)) == PvkReceiveResult::kRejected)
                return FALSE;
        }
        // A short chunk took everything there was; more data brings a new read event.
        if (!draining && got < static_cast<int>(chunkSize)) break;
    }
    return TRUE;
}

uint32_t CPvkSocket::GetReceiveChunkSize()
{
    return kChunkSize;
}

int CPvkSocket::ReceiveData(SOCKET handle, uint8_t* buffer, int size, char*, int*)
{
    return recv(handle, reinterpret_cast<char*>(buffer), size, 0);
}

BOOL CPvkSocket::FilterRawData(PeerRecord*, const uint8_t*, uint32_t)
{
    return FALSE;
}

BOOL CPvkSocket::OnWriteReady()
{
    SetEvent(m_writeReadyEvent);
    return TRUE;
}

BOOL CPvkSocket::OnMessageComplete(const uint8_t* buffer, uint32_t size, PeerRecord*)
{
    auto* context = new (std::nothrow) MessageContext{};
    auto* record = new (std::nothrow) RequestRecord{};
    if (!context || !record ||
        !DecodeMessage(buffer, size, context, record)) {
        // Dropped without a notice: the stream itself is still in step.
        delete context;
        delete record;
        return FALSE;
    }
    PostToOwner(context, record);
    return TRUE;
}

uint32_t CPvkSocket::JoinPieces(const uint8_t* pieces, uint32_t size, CPvkByteBuffer& message, uint32_t maximum)
{
    return PvkJoinPieces(pieces, size, message, maximum);
}

bool CPvkSocket::DecodeMessage(const uint8_t* buffer, uint32_t size, MessageContext* context, RequestRecord* record)
{
    return PvkDecodeMessage(buffer, size, context, record, m_codec, m_maxPiece,
                            [this](const uint8_t* pieces, uint32_t length, CPvkByteBuffer& message, uint32_t maximum) {
                                return JoinPieces(pieces, length, message, maximum);
                            });
}

BOOL CPvkSocket::CheckFrame(const uint8_t* frame, uint32_t, PeerRecord* peer)
{
    return peer->receiver.CheckFrame(frame);
}

BOOL CPvkSocket::ProcessFrame(const uint8_t* frame, uint32_t, PeerRecord* peer)
{
    return peer->receiver.ProcessFrame(frame);
}

BOOL CPvkSocket::AppendPiece(CPvkByteBuffer& buffer, const FramePrefix& prefix, const uint8_t* piece, PeerRecord* peer)
{
    return peer->receiver.WritePiece(buffer, prefix, piece);
}

BOOL CPvkSocket::PostToOwner(MessageContext* context, RequestRecord* record)
{
    BOOL posted = FALSE;
    const WPARAM wParam = reinterpret_cast<WPARAM>(context);
    const LPARAM lParam = reinterpret_cast<LPARAM>(record);
    if (m_ownerWindow) {
        posted = PostMessageA(m_ownerWindow, WM_SOCKET_DATA, wParam, lParam);
    } else if (m_ownerThread) {
        posted = PostThreadMessageA(m_ownerThread, WM_SOCKET_DATA, wParam, lParam);
    }
    if (!posted) {
        PvkFreeRequestData(record);
        delete record;
        delete context;
    }
    return posted;
}

BOOL CPvkSocket::PostNotice(uint32_t notice, volatile LONG* sent)
{
    if (!m_ownerWindow && !m_ownerThread) return TRUE;
    if (InterlockedExchange(sent, 1) != 0) return TRUE;
    auto* context = new (std::nothrow) MessageContext{static_cast<uint32_t>(m_handle), 0, 0, m_workerObjectId, {0, 0}};
    auto* record = new (std::nothrow) RequestRecord{};
    if (!context || !record) {
        delete context;
        delete record;
        return FALSE;
    }
    record->head.id = notice;
    return PostToOwner(context, record);
}

BOOL CPvkSocket::NotifyError()
{
    return PostNotice(NTF_SOCKET_ERROR, &m_errorNotified);
}

BOOL CPvkSocket::NotifyClosed()
{
    return PostNotice(NTF_SOCKET_CLOSED, &m_closedNotified);
}
