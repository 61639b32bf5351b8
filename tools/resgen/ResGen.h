#pragma once
// The build-time generator of the pictures and sounds that the client and its libraries load.
// Each writer puts its files into the current folder and returns false on the first failure.

#include <cstdio>

// Closes a file the writer filled; false when any write to it failed (a full disk), so the
// build stops instead of keeping a cut file.
bool CloseWrittenFile(std::FILE* file);

// The card faces and masks of the card-image library, and cards.rc naming them by resource id.
bool WriteCardImages();
// The bitmaps of one skin (palette 0 or 1) and, for the default skin, its PNG pictures.
bool WriteSkinPictures(int palette);
// The sprites shared by all skins.
bool WriteCommonSprites();
// Short WAV sounds for the client's sound resource ids, and sounds.rc naming them.
bool WriteSounds();
// The table's bitmap resources: the clock's digit strip and the reward marker.
bool WriteTableBitmaps();
// The test hall's user portraits (<id>_0.bmp) and emoticons (<n>.bmp).
bool WriteHallPortraits();
bool WriteHallFaces();
// The client's icons (the chat's emoticon button), which res/Zelk.rc names.
bool WriteIcons();
// The control tests' menu pictures: MenuIcons16.bmp in 16 colours, MenuIcons24.bmp in 24 bits.
bool WriteMenuIcons();
