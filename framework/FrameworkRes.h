#pragma once
// Resource ids of the framework's dialog templates (Framework.rc).
// The skin menu: one popup with the template of its more-skins item.
#define IDR_SKIN_MENU 131
#define ID_SKIN_MENU_TEMPLATE 32781

#define IDD_GAME_COMM 142
#define IDC_COMM_WAIT_BAR 1008
#define IDC_COMM_TEXT 1009

#define IDD_GAME_MSGBOX 143
#define IDC_MSGBOX_TEXT 1010
#define IDC_MSGBOX_COUNTDOWN 1011
#define IDC_MSGBOX_ICON 1012

#define IDR_PLAYER_MENU 130
#define IDD_LOOK_ASK 148
#define IDB_DEFAULT_PORTRAIT 162
// The portrait of a user whose picture the hall does not have.
#define IDI_DEFAULT_PORTRAIT 151
#define IDI_DEFAULT_PORTRAIT_IMAGE 1151  // its one image (RT_ICON), which the directory names
