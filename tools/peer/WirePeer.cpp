/*
 * Runs a loopback TCP server on one thread, which accepts a connection, stores its greeting and
 * feeds everything after that to a frame receiver. The receiver calls back with each whole
 * message, which is decoded and handed to the derived class's OnRequest on that same thread.
 * Outgoing messages take another path: Reply and Push meet in Send, which encodes, frames and, if
 * asked, damages them before SendBytes writes them out. m_lock guards the current connection, the
 * push counter and the greetings. Winsock must be running before Start, and Stop must finish
 * before the object goes away.
 */
#include "tools/peer/WirePeer.h"

#include <cstring>

#include "net/PvkByteBuffer.h"
#include "net/PvkMessage.h"

namespace {

// Checked before the greeting's buffer is allocated, so a nonsense length word ends the connection
// instead of asking for a huge string. A length of exactly 4096 still passes.
constexpr uint32_t kLongestGreeting = 4096;

// Reads exactly size bytes, unless the connection ends.
bool ReadExactly(SOCKET handle, uint8_t* bytes, uint32_t size)
{
    // recv may return fewer bytes than asked for: a 4-byte word that arrives as 1 and 3 bytes
    // takes two rounds. A size of 0 succeeds without touching the socket.
    for (uint32_t got = 0; got < size;) {
        const int n = recv(handle, reinterpret_cast<char*>(bytes + got), static_cast<int>(size - got), 0);
        if (n <= 0) return false;
        got += static_cast<uint32_t>(n);
    }
    return true;
}

}  // namespace

// The stop event is manual-reset, so once set it stays set for both checks in Serve, until the
// next Start resets it.
CWirePeer::CWirePeer(const PvkCodecSettings& codec, uint32_t maxPiece)
    : m_codec(codec), m_maxPiece(maxPiece), m_stop(CreateEventA(nullptr, TRUE, FALSE, nullptr))
{
}

// Stop waits for the thread, so nothing uses m_stop when its handle is closed. A derived class
// should call Stop in its own destructor: by the time this one runs, its OnRequest no longer
// exists for a thread that is still serving.
CWirePeer::~CWirePeer()
{
    Stop();
    CloseHandle(m_stop);
}

// Binds with port 0, so the system picks a free port, and getsockname then reads back which one.
// After a failure the listener may remain open until Stop closes it.
bool CWirePeer::Start(int backlog)
{
    m_listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (m_listener == INVALID_SOCKET) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int size = sizeof(address);
    if (bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(m_listener, backlog) != 0 ||
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        return false;
    }
    m_port = ntohs(address.sin_port);
    // Stop leaves the event set. It must be cleared before the thread exists, or a restarted
    // peer's loop could end at once.
    ResetEvent(m_stop);
    m_thread = CreateThread(nullptr, 0, ThreadProc, this, 0, nullptr);
    return m_thread != nullptr;
}

// The event is set first, so that whatever wakes the thread, it then finds the stop request. A
// second call finds no thread and no listener and does no harm. It must not be called from
// OnRequest, because the thread would then wait for itself.
void CWirePeer::Stop()
{
    SetEvent(m_stop);
    if (m_thread) {
        // The thread blocks in recv or accept: the connection's end and a last connection of
        // its own wake it.
        {
            // The lock is released before the wait below, because ServeConnection needs it to
            // close the connection. The socket is only shut down here; ServeConnection remains the
            // one to close it.
            CPvkAutoLock lock(&m_lock);
            if (m_connection != INVALID_SOCKET) shutdown(m_connection, SD_BOTH);
        }
        const SOCKET waker = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<u_short>(m_port));
        connect(waker, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        WaitForSingleObject(m_thread, INFINITE);
        closesocket(waker);
        CloseHandle(m_thread);
        m_thread = nullptr;
    }
    if (m_listener != INVALID_SOCKET) {
        closesocket(m_listener);
        m_listener = INVALID_SOCKET;
    }
}

DWORD WINAPI CWirePeer::ThreadProc(void* parameter)
{
    static_cast<CWirePeer*>(parameter)->Serve();
    return 0;
}

void CWirePeer::Serve()
{
    while (WaitForSingleObject(m_stop, 0) != WAIT_OBJECT_0) {
        const SOCKET connection = accept(m_listener, nullptr, nullptr);
        if (connection == INVALID_SOCKET) continue;
        // The accepted connection may be the one Stop made to wake this thread, so the event is
        // tested again before anything is read from it.
        if (WaitForSingleObject(m_stop, 0) == WAIT_OBJECT_0) {
            closesocket(connection);
            break;
        }
        ServeConnection(connection);
    }
}

// Serves one connection until its greeting fails, the client closes it or the receiver reports
// anything but kOk. The counters restart for each connection, so the first push on each has
// sequence 1. The receiver is new as well, and no half-received frame carries over.
void CWirePeer::ServeConnection(SOCKET connection)
{
    {
        CPvkAutoLock lock(&m_lock);
        m_connection = connection;
        m_serial = 0;
        m_pushSequence = 0;
    }
    CPvkFrameReceiver receiver(this, m_maxPiece);
    for (bool open = ReadGreeting(connection); open;) {
        uint8_t chunk[4096];
        const int n = recv(connection, reinterpret_cast<char*>(chunk), sizeof(chunk), 0);
        open = n > 0 && receiver.Receive(chunk, static_cast<uint32_t>(n)) == PvkReceiveResult::kOk;
    }
    // Closing the socket and clearing the member happen under one lock, so SendBytes,
    // CloseConnection and Stop cannot pick up a handle that is already closed.
    CPvkAutoLock lock(&m_lock);
    closesocket(connection);
    m_connection = INVALID_SOCKET;
}

// Expects a 4-byte length in the machine's byte order and then that many bytes. The stored string
// keeps the length word: a length of 10 gives 14 bytes. A greeting that breaks off is not stored.
bool CWirePeer::ReadGreeting(SOCKET connection)
{
    uint8_t word[4];
    if (!ReadExactly(connection, word, 4)) return false;
    uint32_t length;
    std::memcpy(&length, word, 4);
    if (length > kLongestGreeting) return false;
    std::string greeting(reinterpret_cast<const char*>(word), 4);
    greeting.resize(4 + length);
    if (!ReadExactly(connection, reinterpret_cast<uint8_t*>(greeting.data()) + 4, length)) return false;
    CPvkAutoLock lock(&m_lock);
    m_greetings.push_back(greeting);
    return true;
}

// Called from within receiver.Receive. A message that does not decode is dropped without an
// answer, and the connection goes on. The request's data is freed as soon as OnRequest returns, so
// an override must copy what it wants to keep.
void CWirePeer::OnMessageComplete(CPvkByteBuffer& message)
{
    MessageContext context;
    RequestRecord request;
    if (!PvkDecodeMessage(message.GetData(), message.GetSize(), &context, &request, m_codec, m_maxPiece)) return;
    OnRequest(context, request);
    PvkFreeRequestData(&request);
}

bool CWirePeer::Reply(uint32_t sequence, const RequestRecord& record, const WireSendOptions& options)
{
    return Send(FRAME_KIND_RESPONSE, sequence, record, options);
}

bool CWirePeer::Push(const RequestRecord& record, const WireSendOptions& options)
{
    // A sequence given in the options is used as it is and does not advance the counter. The lock
    // covers only the counter, as SendBytes takes it again for the sending.
    uint32_t sequence = options.sequence;
    if (sequence == 0) {
        CPvkAutoLock lock(&m_lock);
        sequence = ++m_pushSequence;
    }
    return Send(FRAME_KIND_MESSAGE, sequence, record, options);
}

// Collects all frames before anything is sent, so the first can be damaged while the others stay
// as built. The order of the damage matters: pieceGap replaces the whole frame and would undo a
// changed CRC or length made before it.
bool CWirePeer::Send(uint32_t kind, uint32_t sequence, const RequestRecord& record, const WireSendOptions& options)
{
    CPvkByteBuffer pieces;
    if (!PvkEncodeMessage(record, options.codec ? *options.codec : m_codec, m_maxPiece, pieces)) return false;
    FrameHead head{};
    head.kind = kind;
    head.sequence = sequence;
    std::vector<std::vector<uint8_t>> frames;
    if (!PvkFramePieces(pieces, head, &m_serial, true, m_maxPiece, [&](const uint8_t* frame, uint32_t size) {
            frames.emplace_back(frame, frame + size);
            return true;
        })) {
        return false;
    }
    std::vector<uint8_t>& first = frames.front();
    if (options.pieceGap) {
        FramePrefix prefix;
        std::memcpy(&prefix, first.data(), sizeof(prefix));
        prefix.head.pieceIndex += 1;
        CPvkByteBuffer frame;
        PvkBuildFrame(prefix.head, first.data() + sizeof(prefix), prefix.pieceLength, true, frame);
        first.assign(frame.GetData(), frame.GetData() + frame.GetSize());
    }
    // Flipping one bit makes the value differ from the computed CRC, whatever that was.
    if (options.badCrc) first[offsetof(FramePrefix, head.crc)] ^= 0x01;
    // Only the length word changes. The piece's bytes still follow, so the frame is longer than it
    // claims.
    if (options.badLength) {
        const uint32_t emptyPiece = PVK_FRAME_LENGTH_OVERHEAD;
        std::memcpy(first.data(), &emptyPiece, 4);
    }
    // All frames in one send, as the client sends them.
    std::vector<uint8_t> wire;
    // Copies go out side by side: frames A and B with duplicate set become A A B B, not A B A B.
    for (const auto& frame : frames) {
        for (int copy = options.duplicate ? 2 : 1; copy > 0; --copy) wire.insert(wire.end(), frame.begin(), frame.end());
    }
    return SendBytes(wire.data(), static_cast<uint32_t>(wire.size()));
}

// The lock is held until the last byte is out, so messages sent by two threads cannot mix on the
// wire. With no connection, send fails on the invalid socket and the result is false.
bool CWirePeer::SendBytes(const void* bytes, uint32_t size)
{
    CPvkAutoLock lock(&m_lock);
    const char* data = static_cast<const char*>(bytes);
    for (uint32_t sent = 0; sent < size;) {
        const int n = send(m_connection, data + sent, static_cast<int>(size - sent), 0);
        if (n <= 0) return false;
        sent += static_cast<uint32_t>(n);
    }
    return true;
}

// Shuts down only the sending direction. The serving thread goes on reading until the client
// closes its side, and then closes the socket.
void CWirePeer::CloseConnection()
{
    CPvkAutoLock lock(&m_lock);
    if (m_connection != INVALID_SOCKET) shutdown(m_connection, SD_SEND);
}

std::vector<std::string> CWirePeer::GetGreetings()
{
    CPvkAutoLock lock(&m_lock);
    return m_greetings;
}

// Counts stored greetings, so a connection that ended before its greeting was complete does not
// count.
int CWirePeer::GetConnections()
{
    CPvkAutoLock lock(&m_lock);
    return static_cast<int>(m_greetings.size());
}
