#include "tools/resgen/ResGen.h"

#include <cstdio>
#include <cstring>

bool CloseWrittenFile(std::FILE* file)
{
    // The error flag has to be read before fclose, since the stream is gone afterwards. fclose
    // runs even after a failed write, and its result counts because it flushes the last buffered
    // bytes.
    bool written = !std::ferror(file);
    return std::fclose(file) == 0 && written;
}

// resgen cards | skin <0|1> | common | sounds | table | portraits | faces | icons | menuicons
int main(int argc, char** argv)
{
    bool ok = false;
    if (argc == 2 && std::strcmp(argv[1], "cards") == 0) ok = WriteCardImages();
    else if (argc == 3 && std::strcmp(argv[1], "skin") == 0) ok = WriteSkinPictures(argv[2][0] == '1' ? 1 : 0);
    else if (argc == 2 && std::strcmp(argv[1], "common") == 0) ok = WriteCommonSprites();
    else if (argc == 2 && std::strcmp(argv[1], "sounds") == 0) ok = WriteSounds();
    else if (argc == 2 && std::strcmp(argv[1], "table") == 0) ok = WriteTableBitmaps();
    else if (argc == 2 && std::strcmp(argv[1], "portraits") == 0) ok = WriteHallPortraits();
    else if (argc == 2 && std::strcmp(argv[1], "faces") == 0) ok = WriteHallFaces();
    else if (argc == 2 && std::strcmp(argv[1], "icons") == 0) ok = WriteIcons();
    else if (argc == 2 && std::strcmp(argv[1], "menuicons") == 0) ok = WriteMenuIcons();
    else {
        std::fprintf(stderr, "usage: resgen cards | skin <0|1> | common | sounds | table | portraits | faces | icons | menuicons\n");
        return 2;
    }
    if (!ok) std::fprintf(stderr, "resgen: writing failed\n");
    return ok ? 0 : 1;
}
