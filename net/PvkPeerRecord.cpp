#include "net/PvkPeerRecord.h"

#include <cstring>

#include "net/PvkSocket.h"

PeerRecord::PeerRecord(CPvkSocket* socket, uint32_t maxPiece)
    : responseEvent(CreateEventA(nullptr, TRUE, FALSE, nullptr)), receiver(this, maxPiece), m_socket(socket)
{
}

PeerRecord::~PeerRecord()
{
    if (responseEvent) CloseHandle(responseEvent);
    PvkFreeRequestData(&m_stored);
}

void PeerRecord::StoreResponse(RequestRecord& response, uint32_t sequence)
{
    CPvkAutoLock lock(&m_storedLock);
    // There is one slot: a response nobody took is freed before the new one replaces it.
    PvkFreeRequestData(&m_stored);
    m_stored = response;
    m_storedSequence = sequence;
    // The data block now belongs to m_stored; leaving the pointer with the caller would give it
    // two owners.
    response.data = nullptr;
    response.length = 0;
    SetEvent(responseEvent);
}

bool PeerRecord::TakeResponse(uint32_t sequence, RequestRecord* response)
{
    CPvkAutoLock lock(&m_storedLock);
    if (m_storedSequence != sequence) {
        // The event is manual-reset and stays set after a successful take, so a stale wake-up has
        // to be cleared here or the next wait would return at once.
        ResetEvent(responseEvent);
        return false;
    }
    *response = m_stored;
    m_stored = RequestRecord{};
    m_storedSequence = 0;
    return true;
}

void PeerRecord::OnMessageComplete(CPvkByteBuffer& message)
{
    m_socket->OnMessageComplete(message.GetData(), message.GetSize(), this);
}

void PeerRecord::OnResponseComplete(CPvkByteBuffer& response, uint32_t sequence)
{
    m_socket->OnResponseComplete(response.GetData(), response.GetSize(), sequence, this);
}

bool PeerRecord::CheckFrame(CPvkFrameReceiver&, const uint8_t* frame)
{
    uint32_t length;
    std::memcpy(&length, frame, sizeof(length));
    return m_socket->CheckFrame(frame, length, this);
}

bool PeerRecord::ProcessFrame(CPvkFrameReceiver&, const uint8_t* frame)
{
    uint32_t length;
    std::memcpy(&length, frame, sizeof(length));
    return m_socket->ProcessFrame(frame, length, this);
}

bool PeerRecord::AppendPiece(CPvkFrameReceiver&, CPvkByteBuffer& buffer, const FramePrefix& prefix,
                             const uint8_t* piece)
{
    return m_socket->AppendPiece(buffer, prefix, piece, this);
}
