#pragma once
// Bounded copies of GBK text.

// Copies text into out (size bytes) and always ends it with a NUL; a cut never splits a
// two-byte character. Returns the number of bytes copied before the NUL (0 when size <= 0 or
// text is null; out is then left alone for size <= 0).
int CopyGbkText(char* out, int size, const char* text);
