/*
 * Moves the four settings between memory and one section of an ini file, and answers whether a
 * sound may play. Load and Save must use the same key names, or a saved value is not found again.
 */
#include "game/ZelkSettings.h"

#include "game/GameSounds.h"

#include <cstdio>

namespace {

constexpr char kSection[] = "GAMESET";

void WriteInt(const char* iniPath, const char* key, int value)
{
    // The longest int, -2147483648, takes 12 bytes with its terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    WritePrivateProfileStringA(kSection, key, text, iniPath);
}

}  // namespace

void ZelkSettings::Load(const char* iniPath)
{
    // The call returns an unsigned value; the cast restores a negative one.
    BankerColor = static_cast<int>(GetPrivateProfileIntA(kSection, "BankerColor", DEFAULT_BANKER_COLOR, iniPath));
    Silence = static_cast<int>(GetPrivateProfileIntA(kSection, "Silence", 0, iniPath));
    SilenceForPass = static_cast<int>(GetPrivateProfileIntA(kSection, "SilenceForPass", 0, iniPath));
    RejectKanPaiAsk = static_cast<int>(GetPrivateProfileIntA(kSection, "RejectKanPaiAsk", 0, iniPath));
}

void ZelkSettings::Save(const char* iniPath) const
{
    WriteInt(iniPath, "BankerColor", BankerColor);
    WriteInt(iniPath, "Silence", Silence);
    WriteInt(iniPath, "RejectKanPaiAsk", RejectKanPaiAsk);
    WriteInt(iniPath, "SilenceForPass", SilenceForPass);
}

bool ZelkSettings::AllowsSound(UINT soundId) const
{
    // Silence overrides everything; SilenceForPass matters only for SND_PASS.
    if (Silence) return false;
    return !(soundId == SND_PASS && SilenceForPass);
}
