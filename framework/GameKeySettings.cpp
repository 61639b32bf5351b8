/*
 * Reads a hex key from the settings file into a GameKey, wiping the local copies on both success
 * and failure.
 */
#include "framework/GameKeySettings.h"

#include <cstring>

bool LoadKeySetting(const char* iniPath, const char* name, GameKey& key, CString& error)
{
    char text[128] = "";
    GetPrivateProfileStringA(KEY_SETTINGS_SECTION, name, "", text, sizeof text, iniPath);
    GameKey parsed;
    const bool valid = ParseHexKey(text, parsed.bytes, GAME_KEY_SIZE);
    // Wiped before the result is tested, so neither return leaves the hex text on the stack;
    // SecureZeroMemory is not optimized away.
    SecureZeroMemory(text, sizeof text);
    if (!valid) {
        key = GameKey{};
        SecureZeroMemory(parsed.bytes, sizeof parsed.bytes);
        error.Format("设置文件【%s】中的 [%s] %s 缺失或格式错误，应为%d位十六进制数字。", iniPath,
                     KEY_SETTINGS_SECTION, name, GAME_KEY_SIZE * 2);
        return false;
    }
    key = parsed;
    SecureZeroMemory(parsed.bytes, sizeof parsed.bytes);
    return true;
}
