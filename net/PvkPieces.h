#pragma once
// A message cut into pieces of at most the socket's maximum piece size, held one after another
// as a u32 length followed by that many bytes.
#include <cstdint>

class CPvkByteBuffer;

// Empties pieces, then cuts the message (which ends up empty) into pieces of exactly maximum
// bytes while more remain, and a last piece with the rest. Returns the number of pieces (0 for
// an empty message, a maximum of 0, or when pieces cannot grow).
uint32_t PvkSplitPieces(CPvkByteBuffer& message, CPvkByteBuffer& pieces, uint32_t maximum);
// Empties message, then appends the bytes of every piece of the size bytes at pieces. A piece
// longer than maximum or than the bytes left fails the join (logged). Fewer than 5 trailing
// bytes are ignored. Returns the number of pieces joined, 0 on failure.
uint32_t PvkJoinPieces(const uint8_t* pieces, uint32_t size, CPvkByteBuffer& message, uint32_t maximum);
