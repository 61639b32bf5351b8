#pragma once
// The table view's buttons: their ids and where each stands for a client size.
#include <windows.h>

constexpr int IDC_TABLE_START = 1046;
constexpr int IDC_TABLE_PLAY = 1048;
constexpr int IDC_TABLE_PASS = 1049;
constexpr int IDC_TABLE_LOOK = 1056;
constexpr int IDC_TABLE_HINT = 1083;
constexpr int IDC_TABLE_AUTO_ON = 1087;
constexpr int IDC_TABLE_AUTO_OFF = 1088;
constexpr int IDC_TABLE_SORT = 1089;
constexpr int IDC_TABLE_SOUND_ON = 1090;
constexpr int IDC_TABLE_SOUND_OFF = 1091;
constexpr int IDC_TABLE_QR = 1098;
constexpr int IDC_TABLE_PHONE = 1099;
constexpr int IDC_TABLE_QR_CLOSE = 1100;

constexpr int TABLE_BUTTON_IDS[] = {IDC_TABLE_START,   IDC_TABLE_PASS,     IDC_TABLE_PLAY,      IDC_TABLE_HINT,
                                    IDC_TABLE_LOOK,    IDC_TABLE_AUTO_ON,  IDC_TABLE_AUTO_OFF,  IDC_TABLE_SORT,
                                    IDC_TABLE_SOUND_ON, IDC_TABLE_SOUND_OFF, IDC_TABLE_QR,      IDC_TABLE_PHONE,
                                    IDC_TABLE_QR_CLOSE};
constexpr int TABLE_BUTTONS = sizeof TABLE_BUTTON_IDS / sizeof TABLE_BUTTON_IDS[0];

// The button's rectangle in a client area of width x height; a small screen puts the option
// buttons in a row along the bottom instead of a column at the right edge. Empty for an id
// that is not a table button.
RECT GetTableButtonRect(int id, int width, int height, bool smallScreen);
// Whether the button takes the table's bold button font.
bool UsesTableButtonFont(int id);
