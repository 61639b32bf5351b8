#pragma once
// The chat markup: a message cut into pieces, each with the look its tag gives it. Pure text
// work, no window; the chat log (CChatRichEditCtrl) applies the looks.
#include <windows.h>
#include <richedit.h>

#include <string_view>
#include <vector>

// The look of one piece. A piece without a tag keeps the control's default font (tagged false).
struct ChatPieceLook {
    bool tagged = false;
    LONG height = 180;                 // twips
    COLORREF colour = 0;
    char face[32] = "宋体";
    char target[256] = "";             // the l= link target
    DWORD effects = 0;                 // CFE_BOLD, CFE_ITALIC, CFE_UNDERLINE, CFE_LINK
    BOOL sign = FALSE;                 // the e= letter 'p'
    bool hasPicture = false;           // a z= key: emoticon pictureNumber goes before the text
    int pictureNumber = 0;
};

struct ChatPiece {
    std::string_view text;             // what is shown, after the tag
    ChatPieceLook look;
};

// The message's pieces in order; empty pieces are left out. Heights above maxHeight are cut to
// it; the letter 'l' of e= makes a link only when linksEnabled.
std::vector<ChatPiece> ParseChatMarkup(std::string_view message, LONG maxHeight, BOOL linksEnabled);
