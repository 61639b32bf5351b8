#pragma once
// PNG files a program is about to load, decoded beforehand on a thread of their own: a start-up
// hands over the list while it does other work, and each picture's Load then takes its pixels.
// Any thread may start a prefetch or take from it.
#include "platform/image/PngFile.h"

#include <string>
#include <vector>

class CPicturePrefetch {
public:
    // Decodes the files one after another, on a new thread (pictures larger than maxSide on a side
    // are refused, as a load refuses them). A path already waiting is decoded again.
    static void Start(const std::vector<std::string>& paths, int maxSide);
    // The decoding of path, waited for: true with its pixels when it was prefetched and decoded.
    // Each prefetched file is taken once; a path never prefetched, or taken already, gives false.
    static bool Take(const char* path, DecodedPng& png);
};
