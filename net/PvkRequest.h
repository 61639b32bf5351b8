#pragma once
// The records every message is made of: the 24-byte head, the request record handed between
// the socket and its owner, and the context that travels with each delivered record.
#include <cstddef>
#include <cstdint>

class CPvkByteBuffer;

#pragma pack(push, 1)

// Head of every request, reply and pushed message. The socket carries it unchanged.
struct RequestHead {
    uint32_t reserved0;     // 0
    uint32_t id;            // request id, reply code, notification id or the socket's own notice
    uint32_t reserved[4];   // 0
};
static_assert(sizeof(RequestHead) == 24);
static_assert(offsetof(RequestHead, id) == 4);
static_assert(offsetof(RequestHead, reserved) == 8);

// Travels with each delivered record; as the context of a request only responseExpected is read.
struct MessageContext {
    uint32_t socket;            // handle of the receiving socket
    uint32_t sequence;          // message sequence of the frames
    uint32_t responseExpected;  // 1 when the sender waits for a response
    uint32_t objectId;          // id of the receiving socket object (0 is never current)
    uint32_t reserved[2];       // 0
};
static_assert(sizeof(MessageContext) == 24);
static_assert(offsetof(MessageContext, sequence) == 4);
static_assert(offsetof(MessageContext, responseExpected) == 8);
static_assert(offsetof(MessageContext, objectId) == 12);
static_assert(offsetof(MessageContext, reserved) == 16);

#pragma pack(pop)

// The socket's own notices, in RequestHead::id of a record without data.
constexpr uint32_t NTF_SOCKET_CLOSED = 1;
constexpr uint32_t NTF_SOCKET_ERROR = 2;

// A message in memory: head, data length (negative is invalid) and a heap block (new[]) owned
// by the record's holder, or none.
struct RequestRecord {
    RequestHead head;
    int32_t length;
    uint8_t* data;
};

// Ceiling of one message, encoded or decoded, far above any record of the protocol.
constexpr uint32_t PVK_MAX_MESSAGE_SIZE = 4 * 1024 * 1024;

// Bytes of a serialised record in front of its data: the head and the length word.
constexpr uint32_t PVK_REQUEST_PREFIX_SIZE = sizeof(RequestHead) + 4;

// Frees the data block and clears the pointer and the length; the holder deletes the record.
// The block of a large record is kept for the next one, so the length must not be more than
// the block holds.
void PvkFreeRequestData(RequestRecord* record);
// Copies head and length into destination and makes a new copy of the data.
// False (destination without data) when the source length is negative.
bool PvkCopyRequest(RequestRecord* destination, const RequestRecord& source);
// Appends the serialised record (head, length as u32, data) to out; false for a negative length
// or when the buffer cannot grow.
bool PvkSerializeRequest(const RequestRecord& record, CPvkByteBuffer& out);
// Reads a serialised record from bytes: false when the head or the length word is cut, the
// length is negative or more than the bytes left. The data block is new; bytes after it are
// not read.
bool PvkParseRequest(const uint8_t* bytes, uint32_t size, RequestRecord* record);
