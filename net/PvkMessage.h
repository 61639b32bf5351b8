#pragma once
// A whole message on its way to and from the frames: serialised record, codec, pieces.
#include <cstdint>
#include <functional>

#include "net/PvkCodecTypes.h"
#include "net/PvkPieces.h"
#include "net/PvkRequest.h"

class CPvkByteBuffer;

// Serialises the record and encodes it with the codec values into message. False when the
// record is invalid or the encoding fails.
bool PvkEncodeRecord(const RequestRecord& record, const PvkCodecSettings& codec, CPvkByteBuffer& message);

// Serialises the record, encodes it with the codec values and cuts it into pieces of at most
// maxPiece bytes. False when the record is invalid or the encoding fails.
bool PvkEncodeMessage(const RequestRecord& record, const PvkCodecSettings& codec, uint32_t maxPiece,
                      CPvkByteBuffer& pieces);
// Joins the pieces at pieces (size bytes) into message, as PvkJoinPieces does; returns the count.
using PvkJoinFunction = std::function<uint32_t(const uint8_t* pieces, uint32_t size, CPvkByteBuffer& message,
                                               uint32_t maximum)>;

// Decodes a reassembled message (a MessageContext followed by its pieces): joins the pieces
// with join, decodes them and reads the record. On success context and record are filled (the
// record's data block is new and the caller's); on failure the record holds no data.
bool PvkDecodeMessage(const uint8_t* buffer, uint32_t size, MessageContext* context, RequestRecord* record,
                      const PvkCodecSettings& codec, uint32_t maxPiece, const PvkJoinFunction& join = PvkJoinPieces);
