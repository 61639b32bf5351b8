#include "net/PvkFrame.h"

#include <windows.h>

#include <cstring>

#include "net/PvkByteBuffer.h"
#include "net/PvkCrc32.h"

namespace {

constexpr uint32_t kCrcFlagOffset = offsetof(FramePrefix, head.crcFlag);
constexpr uint32_t kCrcOffset = offsetof(FramePrefix, head.crc);
constexpr uint32_t kCrcEnd = kCrcOffset + 4;

uint32_t ReadWord(const uint8_t* bytes)
{
    uint32_t word;
    std::memcpy(&word, bytes, sizeof(word));
    return word;
}

// CRC of a whole frame taken as if its CRC flag and CRC words were 0.
uint32_t FrameCrc(const uint8_t* frame, uint32_t size)
{
    // The 8 zero bytes stand in for offsets 12 to 19, so the frame is neither changed nor copied.
    static constexpr uint8_t kZeros[kCrcEnd - kCrcFlagOffset] = {};
    uint32_t crc = CPvkCrc32::Update(0, frame, kCrcFlagOffset);
    crc = CPvkCrc32::Update(crc, kZeros, sizeof(kZeros));
    return CPvkCrc32::Update(crc, frame + kCrcEnd, size - kCrcEnd);
}

}  // namespace

bool PvkIsFrameLengthAccepted(int32_t length, uint32_t maxPiece)
{
    if (length == static_cast<int32_t>(PVK_FRAME_SHORT_LENGTH)) return true;
    // The signed test comes first, so a negative length never reaches the unsigned comparison.
    return length > static_cast<int32_t>(PVK_FRAME_LENGTH_OVERHEAD) &&
           static_cast<uint32_t>(length) <= maxPiece + PVK_FRAME_LENGTH_OVERHEAD;
}

bool PvkCheckFrame(const uint8_t* frame, uint32_t maxPiece)
{
    const uint32_t length = ReadWord(frame);
    if (!PvkIsFrameLengthAccepted(static_cast<int32_t>(length), maxPiece)) return false;
    // A short frame is 28 bytes in all and has no piece length word at offset 56, so that word
    // must not be read.
    if (length != PVK_FRAME_SHORT_LENGTH &&
        ReadWord(frame + offsetof(FramePrefix, pieceLength)) != length - PVK_FRAME_LENGTH_OVERHEAD) {
        return false;
    }
    if (ReadWord(frame + kCrcFlagOffset) == 0) return true;
    return FrameCrc(frame, length + 4) == ReadWord(frame + kCrcOffset);
}

bool PvkBuildFrame(const FrameHead& head, const uint8_t* piece, uint32_t n, bool withCrc, CPvkByteBuffer& out)
{
    FramePrefix prefix{};
    prefix.length = n + PVK_FRAME_LENGTH_OVERHEAD;
    prefix.head = head;
    prefix.head.crcFlag = 0;
    prefix.head.crc = 0;
    prefix.pieceLength = n;
    out.Reset();
    if (!out.Reserve(sizeof(prefix) + n)) return false;
    out.Append(&prefix, sizeof(prefix));
    out.Append(piece, n);
    if (withCrc) {
        const uint32_t flag = 1;
        // FrameCrc ignores what the two CRC words hold, so the receiver gets the same value after
        // they are filled in.
        const uint32_t crc = FrameCrc(out.GetData(), out.GetSize());
        std::memcpy(out.GetData(kCrcFlagOffset), &flag, sizeof(flag));
        std::memcpy(out.GetData(kCrcOffset), &crc, sizeof(crc));
    }
    return true;
}

bool PvkForEachPiece(const CPvkByteBuffer& pieces, const FrameHead& head, volatile long* serial, uint32_t maxPiece,
                     const PvkPieceSend& send)
{
    FrameHead frameHead = head;
    const uint32_t size = pieces.GetSize();
    uint32_t offset = 0;
    for (uint32_t index = 1; size - offset > 4; ++index) {
        const uint32_t n = ReadWord(pieces.GetData(offset));
        offset += 4;
        if (n == 0 || n > maxPiece || n > size - offset) return false;
        frameHead.serial = static_cast<uint32_t>(InterlockedIncrement(serial));
        frameHead.pieceIndex = index;
        frameHead.lastPiece = size - (offset + n) <= 4 ? 1 : 0;
        if (!send(frameHead, pieces.GetData(offset), n)) return false;
        offset += n;
    }
    return true;
}

bool PvkFramePieces(const CPvkByteBuffer& pieces, const FrameHead& head, volatile long* serial, bool withCrc,
                    uint32_t maxPiece, const PvkFrameSend& send)
{
    CPvkByteBuffer frame;
    return PvkForEachPiece(pieces, head, serial, maxPiece, [&](const FrameHead& frameHead, const uint8_t* piece,
                                                               uint32_t n) {
        return PvkBuildFrame(frameHead, piece, n, withCrc, frame) && send(frame.GetData(), frame.GetSize());
    });
}
