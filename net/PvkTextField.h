#pragma once
// Copying texts into fixed 8-bit fields (GBK): bounded, always terminated and zero-filled, never
// ending in half a double-byte character. Every layer's records use this one copier.

// Copies the text in source (at most sourceSize bytes, which need not hold a NUL) into
// destination[destinationSize] and fills the rest of it with NULs. Returns the bytes copied (0,
// with destination left alone, when destinationSize <= 0).
int CopyTextField(char* destination, int destinationSize, const char* source, int sourceSize);

// A NUL-terminated text (or none) into a field of destinationSize bytes.
int CopyTextToField(char* destination, int destinationSize, const char* text);

template <int N, int M>
int CopyTextField(char (&destination)[N], const char (&source)[M])
{
    return CopyTextField(destination, N, source, M);
}

template <int N>
int CopyTextToField(char (&destination)[N], const char* text)
{
    return CopyTextToField(destination, N, text);
}
