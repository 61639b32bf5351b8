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

// The player-details box.
#define IDD_USER_INFO 146
#define IDC_USER_INFO_PORTRAIT 1033
#define IDC_USER_INFO_CLOSE 1034
#define IDC_USER_INFO_REFRESH 1035
#define IDC_USER_INFO_NAME 1040
#define IDC_USER_INFO_NICKNAME 1042
#define IDC_USER_INFO_WEALTH 1043
#define IDC_USER_INFO_SILVER 1044
#define IDC_USER_INFO_EXPERIENCE 1045
#define IDC_USER_INFO_NET_SPEED 1046
#define IDC_USER_INFO_LEVEL 1047
#define IDC_USER_INFO_DROP_RATE 1048
#define IDC_USER_INFO_SCORE 1049
#define IDC_USER_INFO_WINS 1050
#define IDC_USER_INFO_LOSSES 1051
#define IDC_USER_INFO_DRAWS 1052
#define IDC_USER_INFO_WIN_RATE 1053
#define IDC_USER_INFO_FRIEND 1054
#define IDC_USER_INFO_UNWELCOME 1055
#define IDC_USER_INFO_WATCHING 1056

// The game settings.
#define IDD_GAME_SET 145
#define IDC_GAME_SET_SILENCE 1032
#define IDC_GAME_SET_BANKER_COLOR 1046
#define IDC_GAME_SET_REJECT_LOOK 1067
#define IDC_GAME_SET_SILENCE_PASS 1069

// Leaving a running game: the request box and the answer popup.
#define IDD_EXIT_ANSWER 277
#define IDD_EXIT_REQUEST 278
#define IDC_EXIT_ANSWER_PORTRAIT 1910
#define IDC_EXIT_ANSWER_LABEL 1911
#define IDC_EXIT_ANSWER_NAME 1912
#define IDC_EXIT_ANSWER_AGREE 1913
#define IDC_EXIT_ANSWER_REFUSE 1914
#define IDC_EXIT_REQUEST_REASON 1915
#define IDC_EXIT_REQUEST_ASK 1916
#define IDC_EXIT_ANSWER_REASON 1917

// The table view (its buttons: game/TableButtons.h) and the combination menu.
#define IDD_TABLE_VIEW 140
#define IDR_TYPE_MENU 269

// The collected-cards pane and the table-setup box.
#define IDD_TABLE_SETUP 244
#define IDD_TABLE_VIEW2 266
#define IDC_TABLE_SETUP_STAKE 1041
#define IDC_TABLE_SETUP_TOTAL_TIME 1042
#define IDC_TABLE_SETUP_STEP_TIME 1043
#define IDC_TABLE_SETUP_TAKE_BACK 1045
#define IDC_TABLE_SETUP_NO_PLAY 1058
#define IDC_TABLE_SETUP_SEPARATOR 1066

// The side panes: the advert pane (its page over the placeholder, the tab strip), the player
// list, the chat pane (its log) and the emoticon button's icon.
#define IDD_AD_HISTORY 132
#define IDC_ADVERT_PAGE 135
#define IDC_ADVERT_TABS 1071
#define IDD_PLAYER_VIEW 144
#define IDD_CHAT_VIEW 147
#define IDC_CHAT_LOG 1005
#define IDI_EMOTICON 152
