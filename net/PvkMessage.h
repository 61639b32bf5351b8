#pragma once
// A whole message on its way to and from the frames: serialised record, codec, pieces.
#include <cstdint>

#include "net/PvkCodecTypes.h"
#include "net/PvkRequest.h"

class CPvkByteBuffer;

// Serialises the record, encodes it with the codec values and cuts it into pieces of at most
// maxPiece bytes. False when the record is invalid or the encoding fails.
bool PvkEncodeMessage(const RequestRecord& record, const PvkCodecSettings& codec, uint32_t maxPiece,
                      CPvkByteBuffer& pieces);
// Decodes a reassembled message (a MessageContext followed by its pieces): joins the pieces,
// decodes them and reads the record. On success context and record are filled (the record's
// data block is new and the caller's); on failure the record holds no data.
bool PvkDecodeMessage(const uint8_t* buffer, uint32_t size, MessageContext* context, RequestRecord* record,
                      const PvkCodecSettings& codec, uint32_t maxPiece);
