#pragma once
// The library's message connection over TCP: one socket handle, one worker thread with a hidden
// "Pvk Socket Window" that receives the socket's events, and its peers (the client has one).
// The worker receives, cuts and checks frames, reassembles and decodes, and posts each pushed
// message and each loss of the connection to the owner as WM_SOCKET_DATA. The owner's thread
// connects, sends, waits for responses (Transact) and closes.
#include <winsock2.h>
#include <windows.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "net/PvkCodecTypes.h"
#include "net/PvkLock.h"
#include "net/PvkPeerRecord.h"
#include "net/PvkRequest.h"
#include "net/PvkSocketWindow.h"

class CPvkByteBuffer;
struct FrameHead;
struct FramePrefix;

// Greeting mode 0: the client's hello goes out raw before anything else (see Connect).
constexpr int PVK_GREETING_HELLO_FIRST = 0;

// A new value of the process-wide object id counter; never 0.
uint32_t PvkNextObjectId();

// Close waits for running requests and for the worker however long they take: both end within
// milliseconds once it has begun, and going on earlier would leave them on a closed handle or a
// freed object. A wait beyond this many ms is logged, as something is stuck.
constexpr DWORD PVK_SOCKET_STOP_NOTICE_MS = 1000;

class CPvkSocket {
public:
    // The key is not copied: the owner keeps it alive as long as the socket uses it.
    CPvkSocket(const uint8_t* key, uint32_t keyBits, uint32_t cipherMethod, uint32_t compressMethod, BOOL alwaysCrc,
               uint32_t maxPiece);
    virtual ~CPvkSocket();
    CPvkSocket(const CPvkSocket&) = delete;
    CPvkSocket& operator=(const CPvkSocket&) = delete;

    // Connects over TCP within timeout seconds and starts (greeting, worker). greetingMode 0:
    // the hello goes out raw (u32 length, bytes) before anything else; any other mode: the
    // server speaks first and its first data is awaited for greetingWait ms and thrown away.
    virtual BOOL Connect(const char* host, int port, int timeout, HWND ownerWindow, DWORD ownerThread, int greetingMode,
                         const void* hello, int helloLength, DWORD greetingWait, int unused);
    // Starts on a handle that is already connected; from then on the handle is this object's.
    virtual BOOL Attach(SOCKET handle, HWND ownerWindow, DWORD ownerThread, int greetingMode, const void* hello,
                        int helloLength, DWORD greetingWait, const char* host, int port, int timeout);
    // Refuses new requests, waits until the running ones and the worker have ended, then closes
    // the handle and frees the peers. Harmless when nothing was started, and twice. A class that
    // overrides the worker's operations closes in its own destructor, before its members go.
    virtual void Close();
    // Sends one message and, when context.responseExpected is 1, waits up to wait ms for the
    // peer's response to it (copied into response; its data is the caller's). timedOut becomes
    // 0 once a usable peer is found and 1 when the wait ends without the response. cipher and
    // compression methods other than 0 replace the defaults for this request's encoding.
    // Concurrent calls take turns.
    virtual BOOL Transact(const MessageContext& context, const RequestRecord& request, RequestRecord* response,
                          BOOL* timedOut, DWORD wait, uint32_t cipherMethod, uint32_t compressMethod, BOOL withCrc,
                          const char* host, int port);

    virtual SOCKET GetSocket() const { return m_handle; }
    virtual uint32_t GetObjectId() const;
    virtual uint32_t SetObjectId(uint32_t id);
    virtual BOOL IsConnected() const;
    // Codec defaults of every later message in both directions; set before connecting.
    virtual BOOL ConfigureCodec(const uint8_t* key, uint32_t keyBits, uint32_t cipherMethod, uint32_t compressMethod);

    // The peer record's hand-over of completed messages (worker thread).
    virtual BOOL OnMessageComplete(const uint8_t* buffer, uint32_t size, PeerRecord* peer);
    virtual BOOL OnResponseComplete(const uint8_t* buffer, uint32_t size, uint32_t sequence, PeerRecord* peer);

protected:
    using PeerPointer = std::shared_ptr<PeerRecord>;

    virtual BOOL Start(SOCKET handle, HWND ownerWindow, DWORD ownerThread, int greetingMode, const void* hello,
                       int helloLength, DWORD greetingWait, const char* host, int port, int timeout,
                       BOOL alreadyConnected);
    // Peer map, under the socket lock. Records are shared: a request or the worker that still
    // holds one keeps it alive after the map let go.
    virtual void MarkPeersClosing();
    virtual void RemoveAllPeers();
    virtual BOOL AddPeer(const char* host, int port);
    virtual PeerPointer FindPeer(const char* host, int port);
    virtual PeerPointer GetFirstPeer();
    // Puts record under the key of host and port, in place of any record there.
    virtual void SetPeer(const char* host, int port, PeerPointer record);

    virtual SOCKET CreateSocket();
    // Non-blocking connect, then up to timeout seconds for it to stand; the handle is blocking
    // again afterwards.
    virtual BOOL ConnectSocket(const char* host, int port, int timeout, BOOL alreadyConnected);
    // Binds the handle to the resolved local address (an empty host: any address).
    virtual BOOL Bind(const char* host, int port);
    virtual HWND CreateNotifyWindow();
    virtual BOOL WaitThreadReady(DWORD threadId);
    virtual void Run();

    // Once per connection each.
    virtual BOOL NotifyError();
    virtual BOOL NotifyClosed();
    // Receives what arrived; false when a frame was rejected. draining reads until the
    // peer's close instead of a bounded number of chunks.
    virtual BOOL OnReadReady(const PeerPointer& peer, bool draining);
    virtual BOOL OnWriteReady();

    // A message in pieces and back (the pieces buffer: u32 length + bytes each).
    virtual uint32_t SplitPieces(CPvkByteBuffer& message, CPvkByteBuffer& pieces, uint32_t maximum);
    virtual uint32_t JoinPieces(const uint8_t* pieces, uint32_t size, CPvkByteBuffer& message, uint32_t maximum);

    // The frame steps of the receive side, on the worker for each whole frame (the rules are the
    // peer's receiver's): the length and CRC test, the reassembly rules, and the writing of one
    // piece into a reassembly buffer, the context first for piece 1.
    virtual BOOL CheckFrame(const uint8_t* frame, uint32_t length, PeerRecord* peer);
    virtual BOOL ProcessFrame(const uint8_t* frame, uint32_t length, PeerRecord* peer);
    virtual BOOL AppendPiece(CPvkByteBuffer& buffer, const FramePrefix& prefix, const uint8_t* piece,
                             PeerRecord* peer);

    // Sends the pieces as the frames of one new message (sequence out), each with SendFrame.
    virtual BOOL SendPieces(const CPvkByteBuffer& pieces, BOOL responseExpected, BOOL withCrc, const PeerPointer& peer,
                            uint32_t* sequence);
    // Builds one frame of the piece and the head (its CRC words are ignored; the CRC is added
    // with withCrc or the always-CRC flag) and sends it whole: a frame sent in part leaves the
    // peer out of step, so the stream is then broken for good.
    virtual BOOL SendFrame(const uint8_t* piece, uint32_t n, const FrameHead& head, BOOL withCrc, PeerRecord* peer);
    virtual BOOL SendRaw(const void* bytes, int length);
    // One receive and one send on the handle, the system's results. host (32 bytes) and port
    // give a sender and name a receiver where the transport has them; a stream leaves host empty.
    virtual int ReceiveData(SOCKET handle, uint8_t* buffer, int size, char* host, int* port);
    virtual int SendData(SOCKET handle, const uint8_t* bytes, int length, const char* host, int port);
    // Sends everything, waiting for the socket's write readiness when its buffer is full.
    // Returns the bytes sent.
    virtual uint32_t SendAll(const uint8_t* bytes, uint32_t size);
    // Receives chunks and processes the frames of each as it arrives, or with held keeps them
    // there unprocessed; false when a frame was rejected. Without draining at most a bounded
    // number of chunks is read, so that the worker's loop keeps turning under a flood (the
    // socket reports the rest again).
    virtual BOOL ReceiveAll(const PeerPointer& peer, std::vector<uint8_t>* held, bool draining);
    // Bytes one receive asks for; 0 receives nothing.
    virtual uint32_t GetReceiveChunkSize();
    // Sees each received chunk before the frames; non-zero consumes it.
    virtual BOOL FilterRawData(PeerRecord* peer, const uint8_t* bytes, uint32_t count);

    // Under the response lock: the response to sequence is expected (0 clears) and the peer's
    // response event is reset with it.
    virtual void ExpectResponse(uint32_t sequence, PeerRecord* peer);
    virtual void GetExpectedResponse(uint32_t* sequence, uint32_t* lastPiece, PeerRecord* peer);
    virtual BOOL WaitPeerEvent(DWORD wait, const char* host, int port);
    virtual BOOL OnGreeting(PeerRecord* peer);

    // Posts a context and a record to the owner (its window if set, else its thread); frees
    // both when that fails or no owner is set.
    BOOL PostToOwner(MessageContext* context, RequestRecord* record);
    // Posts one of the socket's own notices, at most once per connection and kind.
    BOOL PostNotice(uint32_t notice, volatile LONG* sent);

    // Bytes received since the start.
    uint32_t GetBytesReceived() const;

private:
    friend class PeerRecord;  // hands its frames and messages to the socket's operations

    static DWORD WINAPI WorkerThreadProc(void* parameter);
    // Joins a reassembled message with JoinPieces and decodes it with the codec defaults.
    bool DecodeMessage(const uint8_t* buffer, uint32_t size, MessageContext* context, RequestRecord* record);
    void StopWorker();
    void WaitForRequests();

    SOCKET m_handle = INVALID_SOCKET;
    volatile LONG m_objectId = 0;
    PvkCodecSettings m_codec;
    BOOL m_alwaysCrc;
    uint32_t m_maxPiece;
    int m_greetingMode = 0;
    HWND m_ownerWindow = nullptr;
    DWORD m_ownerThread = 0;
    HANDLE m_worker = nullptr;
    DWORD m_workerId = 0;
    uint32_t m_workerObjectId = 0;  // the object id the worker started with
    HANDLE m_exitEvent;             // manual reset; lives as long as the object
    HANDLE m_writeReadyEvent;       // automatic reset
    HANDLE m_readyEvent;            // manual reset
    volatile LONG m_bytesReceived = 0;
    volatile LONG m_readNotifications = 0;
    volatile LONG m_errorNotified = 0;
    volatile LONG m_closedNotified = 0;
    CPvkCriticalSection m_socketLock;
    std::map<std::string, PeerPointer> m_peers;
    volatile LONG m_runningRequests = 0;
    CPvkCriticalSection m_exchangeLock;
    std::vector<uint8_t> m_receiveChunk;  // the worker's
};
