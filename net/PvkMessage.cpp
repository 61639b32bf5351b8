#include "net/PvkMessage.h"

#include <cstring>

#include "net/PvkByteBuffer.h"
#include "net/PvkCodec.h"
#include "net/PvkPieces.h"

bool PvkEncodeRecord(const RequestRecord& record, const PvkCodecSettings& codec, CPvkByteBuffer& message)
{
    CPvkCodec encoder(codec);
    return PvkSerializeRequest(record, message) && encoder.Transform(message, PVK_ENCODE);
}

bool PvkEncodeMessage(const RequestRecord& record, const PvkCodecSettings& codec, uint32_t maxPiece,
                      CPvkByteBuffer& pieces)
{
    CPvkByteBuffer message;
    return PvkEncodeRecord(record, codec, message) && PvkSplitPieces(message, pieces, maxPiece) > 0;
}

bool PvkDecodeMessage(const uint8_t* buffer, uint32_t size, MessageContext* context, RequestRecord* record,
                      const PvkCodecSettings& codec, uint32_t maxPiece, const PvkJoinFunction& join)
{
    record->length = 0;
    record->data = nullptr;
    if (size < sizeof(*context)) return false;
    std::memcpy(context, buffer, sizeof(*context));
    CPvkByteBuffer message;
    CPvkCodec decoder(codec);
    return join(buffer + sizeof(*context), size - sizeof(*context), message, maxPiece) > 0 &&
           decoder.Transform(message, PVK_DECODE) && PvkParseRequest(message.GetData(), message.GetSize(), record);
}
