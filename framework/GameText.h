#pragma once
// Copying texts between fixed 8-bit fields (GBK): bounded, always terminated, never ending in
// half a double-byte character.

// Copies the text in source (at most sourceSize bytes, which need not hold a NUL) into
// destination[destinationSize] and fills the rest of it with NULs. Returns the bytes copied.
int CopyTextField(char* destination, int destinationSize, const char* source, int sourceSize);

template <int N, int M>
int CopyTextField(char (&destination)[N], const char (&source)[M])
{
    return CopyTextField(destination, N, source, M);
}

// A NUL-terminated text into a field.
template <int N>
int CopyTextToField(char (&destination)[N], const char* text)
{
    return CopyTextField(destination, N, text, text ? 0x7FFFFFFF : 0);
}
