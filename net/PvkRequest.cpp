#include "net/PvkRequest.h"

#include <cstring>
#include <new>

#include "net/PvkByteBuffer.h"
#include "net/PvkKeptBlock.h"

namespace {

void DeleteBlock(uint8_t* block)
{
    delete[] block;
}

// A large received record's block, freed by its owner, serves the next one (records are new[]
// blocks, so they have their own); no record is above the ceiling.
constinit CPvkKeptBlock g_keptData(1u << 20, PVK_MAX_MESSAGE_SIZE, DeleteBlock);

// A new block with a copy of length bytes, or none for an empty length.
bool CopyData(const uint8_t* source, int32_t length, uint8_t** data)
{
    *data = nullptr;
    if (length <= 0) return true;
    uint32_t got;
    *data = g_keptData.Take(static_cast<uint32_t>(length), &got);
    if (!*data) *data = new (std::nothrow) uint8_t[length];
    if (!*data) return false;
    std::memcpy(*data, source, length);
    return true;
}

}  // namespace

void PvkFreeRequestData(RequestRecord* record)
{
    g_keptData.Keep(record->data, record->length < 0 ? 0 : static_cast<uint32_t>(record->length));
    record->data = nullptr;
    record->length = 0;
}

bool PvkCopyRequest(RequestRecord* destination, const RequestRecord& source)
{
    destination->head = source.head;
    destination->length = source.length < 0 ? 0 : source.length;
    // An earlier block is not freed here, and source must be a different record, or its data
    // pointer would be lost before the copy.
    destination->data = nullptr;
    if (source.length < 0) return false;
    if (!CopyData(source.data, source.length, &destination->data)) {
        destination->length = 0;
        return false;
    }
    return true;
}

bool PvkSerializeRequest(const RequestRecord& record, CPvkByteBuffer& out)
{
    if (record.length < 0 || (record.length > 0 && !record.data)) return false;
    const uint32_t length = static_cast<uint32_t>(record.length);
    // Reserving everything first, 38 bytes more for 10 of data, lets a failure return before a
    // partial record is appended.
    if (!out.Reserve(out.GetSize() + PVK_REQUEST_PREFIX_SIZE + length)) return false;
    out.Append(&record.head, sizeof(record.head));
    out.Append(&length, sizeof(length));
    out.Append(record.data, length);
    return true;
}

bool PvkParseRequest(const uint8_t* bytes, uint32_t size, RequestRecord* record)
{
    record->length = 0;
    record->data = nullptr;
    if (size < PVK_REQUEST_PREFIX_SIZE) return false;
    std::memcpy(&record->head, bytes, sizeof(record->head));
    int32_t length = 0;
    std::memcpy(&length, bytes + sizeof(record->head), sizeof(length));
    // The size check above keeps this subtraction from wrapping: with size 40, length 12 passes
    // and 13 fails.
    if (length < 0 || static_cast<uint32_t>(length) > size - PVK_REQUEST_PREFIX_SIZE) return false;
    if (!CopyData(bytes + PVK_REQUEST_PREFIX_SIZE, length, &record->data)) return false;
    // Set only after the copy, so a failed parse leaves length 0 and no data, though head may be
    // filled.
    record->length = length;
    return true;
}
