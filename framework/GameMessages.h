#pragma once
// Window and thread messages of the framework: to the communication thread, among the frame
// and its panes. A message that carries a heap object hands it to the receiver, which frees it
// (the sender frees it itself when the post fails).
#include <windows.h>

// To the communication thread.
constexpr UINT WM_COMM_SET_TARGET = 0x854D;  // wParam the main frame window
constexpr UINT WM_COMM_QUIT = 0x854E;
constexpr UINT WM_COMM_WAIT_TEXT = 0x8550;   // wParam heap text (new[]) or 0, lParam seconds

// Among the frame and its panes.
constexpr UINT WM_GAME_ENTERED = 0x85B1;
constexpr UINT WM_CHAT_CLEAR = 0x85B3;
constexpr UINT WM_SKIN_CHANGE = 0x85B4;      // wParam heap copy of a skin.ini path (new[])
constexpr UINT WM_CHAT_APPEND = 0x85B5;      // wParam the text, sent
constexpr UINT WM_CHAT_SET_INPUT = 0x85B6;   // wParam the new input text, sent
constexpr UINT WM_EMOTICON_CHOSEN = 0x85B7;  // wParam the emoticon number
constexpr UINT WM_CHAT_LINK_CLICKED = 0x85B8;  // wParam the link's visible text (sent), lParam its first position
constexpr UINT WM_URL_ACTION = 0x85B9;       // wParam a CGameUrlAction (new), posted to its web pane
constexpr UINT WM_START_DATA_APPLIED = 0x8615;
constexpr UINT WM_ENTER_GAME = 0x8616;
constexpr UINT WM_NOTICE_READY = 0x8617;
constexpr UINT WM_URL_OPENED = 0x8618;       // wParam the OpenUrlJob (new)
constexpr UINT WM_SHOW_USER_INFO = 0x8679;   // wParam a UserRecord valid during the call

// A heap copy of a text for a message (freed by the receiver with delete[]).
char* NewMessageText(const char* text);
