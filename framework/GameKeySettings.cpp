#include "framework/GameKeySettings.h"

#include <cstring>

namespace {

int HexDigit(char ch)
{
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

}  // namespace

bool ParseHexKey(const char* text, BYTE* bytes, int size)
{
    while (*text == ' ') ++text;
    for (int i = 0; i < size; ++i) {
        const int high = HexDigit(text[2 * i]);
        const int low = high < 0 ? -1 : HexDigit(text[2 * i + 1]);
        if (low < 0) return false;
        bytes[i] = static_cast<BYTE>(high << 4 | low);
    }
    for (const char* rest = text + 2 * size; *rest; ++rest) {
        if (*rest != ' ') return false;
    }
    return true;
}

bool LoadKeySetting(const char* iniPath, const char* name, GameKey& key, CString& error)
{
    char text[128] = "";
    GetPrivateProfileStringA(KEY_SETTINGS_SECTION, name, "", text, sizeof text, iniPath);
    GameKey parsed;
    const bool valid = ParseHexKey(text, parsed.bytes, GAME_KEY_SIZE);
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
