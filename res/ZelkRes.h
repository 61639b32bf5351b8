#pragma once
// Resource ids of the game's own resources (Zelk.rc).

// The document template: the main frame's title and icon.
#define IDR_MAINFRAME 128

// The operation pane and its buttons.
#define IDD_OPERATE_VIEW 257
#define IDC_OPERATE_RULES 1001
#define IDC_OPERATE_SETTINGS 1002
#define IDC_OPERATE_SPARE 1003
#define IDC_OPERATE_LEAVE 1004

// The stand-by pane in the chat pane's place.
#define IDD_CHAT_VIEW2 259

// The result of a game.
#define IDD_RESULT 272
#define IDC_RESULT_BASE 1072
#define IDC_RESULT_NOTE 1073
#define IDC_RESULT_LIST 1074
