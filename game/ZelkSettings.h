#pragma once
// The game's four user settings, kept in [GAMESET] of the game's settings file (Zelk.ini): read
// once before the framework starts, changed in memory by the panes and dialogs, written at exit.
#include <windows.h>

struct ZelkSettings {
    static constexpr int DEFAULT_BANKER_COLOR = 0x3B40;

    int Silence = 0;          // 1: no sound effects at all
    int SilenceForPass = 0;   // 1: no sound for a pass
    int BankerColor = 0;      // the banker's seat plate, a COLORREF
    int RejectKanPaiAsk = 0;  // 1: looker-ons' requests to see a hand are ignored

    // The values of the file, the defaults for keys (or a file) that are missing.
    void Load(const char* iniPath);
    // Writes all four keys; creates the file when missing.
    void Save(const char* iniPath) const;
    // Whether a sound effect of that resource id is to be played at all.
    bool AllowsSound(UINT soundId) const;
};
