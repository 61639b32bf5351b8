#pragma once
// The frame: everything after the greeting travels as length-prefixed frames of one piece each.
//   L (u32, bytes after this word = n + 56) | FrameHead (13 u32) | n (u32) | n piece bytes
// All words are little-endian.
#include <cstddef>
#include <cstdint>
#include <functional>

class CPvkByteBuffer;

constexpr uint32_t FRAME_KIND_MESSAGE = 1;   // a message (requests and pushed messages)
constexpr uint32_t FRAME_KIND_RESPONSE = 2;  // a response to a message that expected one

constexpr uint32_t PVK_MAX_PIECE = 4000;        // largest piece any socket sends or takes
constexpr uint32_t PVK_FRAME_SHORT_LENGTH = 24; // L of a frame that carries only six head words

#pragma pack(push, 1)

struct FrameHead {
    uint32_t kind;              // FRAME_KIND_MESSAGE or FRAME_KIND_RESPONSE
    uint32_t serial;            // per peer, +1 for every frame sent; not read
    uint32_t crcFlag;           // 1 when crc holds the frame's CRC-32
    uint32_t crc;               // CRC-32 of the whole frame with crcFlag and crc 0
    uint32_t reserved4;
    uint32_t reserved5;
    uint32_t sequence;          // message sequence; a response carries its request's
    uint32_t pieceIndex;        // 1, 2, 3, ...
    uint32_t lastPiece;         // 1 on the last piece of the message
    uint32_t reserved9;
    uint32_t responseExpected;  // 1 when the sender waits for a response
    uint32_t reserved11;
    uint32_t reserved12;
};
static_assert(sizeof(FrameHead) == 52);
static_assert(offsetof(FrameHead, crcFlag) == 8);
static_assert(offsetof(FrameHead, crc) == 12);
static_assert(offsetof(FrameHead, sequence) == 24);
static_assert(offsetof(FrameHead, pieceIndex) == 28);
static_assert(offsetof(FrameHead, lastPiece) == 32);
static_assert(offsetof(FrameHead, responseExpected) == 40);
static_assert(offsetof(FrameHead, reserved12) == 48);

// The bytes in front of the piece.
struct FramePrefix {
    uint32_t length;       // L
    FrameHead head;
    uint32_t pieceLength;  // n = L - 56
};
static_assert(sizeof(FramePrefix) == 60);
static_assert(offsetof(FramePrefix, head) == 4);
static_assert(offsetof(FramePrefix, head.crcFlag) == 12);
static_assert(offsetof(FramePrefix, head.crc) == 16);
static_assert(offsetof(FramePrefix, pieceLength) == 56);

#pragma pack(pop)

// L counts the head and the piece length word besides the piece.
constexpr uint32_t PVK_FRAME_LENGTH_OVERHEAD = sizeof(FrameHead) + 4;

// L = 24, or a piece of 1 to maxPiece bytes (57 <= L <= maxPiece + 56); L is read signed.
bool PvkIsFrameLengthAccepted(int32_t length, uint32_t maxPiece);
// The length and CRC test of one whole frame (L + 4 bytes from the length word): the length is
// accepted, a frame with a piece carries n = L - 56, and a set CRC flag matches the CRC. Reads
// nothing beyond the frame and does not change it.
bool PvkCheckFrame(const uint8_t* frame, uint32_t maxPiece);
// Replaces out with one frame of the piece and head (its CRC words are ignored); the CRC is
// added when withCrc. False when out cannot grow.
bool PvkBuildFrame(const FrameHead& head, const uint8_t* piece, uint32_t n, bool withCrc, CPvkByteBuffer& out);

// Receives one finished frame; false stops the sending.
using PvkFrameSend = std::function<bool(const uint8_t* frame, uint32_t size)>;
// Receives the head of one frame and its piece; false stops the sending.
using PvkPieceSend = std::function<bool(const FrameHead& head, const uint8_t* piece, uint32_t n)>;

// Hands every piece of a pieces buffer (u32 length + bytes each) over in order with its frame
// head: head gives kind, sequence and response flag; every frame takes the next value of
// serial, its piece index and the last-piece mark. False when a piece is empty or longer than
// the bytes left or maxPiece, or send refuses one.
bool PvkForEachPiece(const CPvkByteBuffer& pieces, const FrameHead& head, volatile long* serial, uint32_t maxPiece,
                     const PvkPieceSend& send);

// Frames every piece as PvkForEachPiece hands it over. False as there, or when a frame cannot
// be built.
bool PvkFramePieces(const CPvkByteBuffer& pieces, const FrameHead& head, volatile long* serial, bool withCrc,
                    uint32_t maxPiece, const PvkFrameSend& send);
