#include "controls/ChatMarkup.h"

#include "net/PvkTextField.h"

#include <cstdlib>
#include <string>

namespace {

// Where the key's value starts inside the tag, or npos. Only the key text's first occurrence
// counts, and only after ' ', ',' or the opening '<'.
size_t FindKey(std::string_view tag, const char* key)
{
    const size_t at = tag.find(key);
    if (at == std::string_view::npos || at == 0) return std::string_view::npos;
    const char before = tag[at - 1];
    if (before != ' ' && before != ',' && before != '<') return std::string_view::npos;
    return at + 2;
}

// A text value: up to the next ',' or the tag's closing '>'.
std::string_view TextValue(std::string_view tag, size_t start)
{
    const size_t end = tag.find_first_of(",>", start);
    return tag.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

// Read like atoi, from at most `limit` characters.
int NumberValue(std::string_view tag, size_t start, size_t limit = std::string_view::npos)
{
    const std::string digits(tag.substr(start, limit));
    return std::atoi(digits.c_str());
}

// A value into a fixed field: cut, never in the middle of a double-byte character.
template <size_t N>
void CopyCut(char (&field)[N], std::string_view value)
{
    CopyTextField(field, static_cast<int>(N), value.data(), static_cast<int>(value.size()));
}

ChatPieceLook ParseTag(std::string_view tag, LONG maxHeight, BOOL linksEnabled)
{
    ChatPieceLook look;
    look.tagged = true;
    if (size_t at = FindKey(tag, "s="); at != std::string_view::npos) {
        look.height = NumberValue(tag, at);
        if (look.height > maxHeight) look.height = maxHeight;
    }
    if (size_t at = FindKey(tag, "c="); at != std::string_view::npos)
        look.colour = static_cast<COLORREF>(NumberValue(tag, at));
    if (size_t at = FindKey(tag, "f="); at != std::string_view::npos) CopyCut(look.face, TextValue(tag, at));
    if (size_t at = FindKey(tag, "l="); at != std::string_view::npos) CopyCut(look.target, TextValue(tag, at));
    if (size_t at = FindKey(tag, "e="); at != std::string_view::npos) {
        for (char letter : TextValue(tag, at)) {
            switch (letter) {
            case 'u': look.effects |= CFE_UNDERLINE; break;
            case 'b': look.effects |= CFE_BOLD; break;
            case 'i': look.effects |= CFE_ITALIC; break;
            case 'l': if (linksEnabled) look.effects |= CFE_LINK; break;
            case 'p': look.sign = TRUE; break;
            default: break;
            }
        }
    }
    if (size_t at = FindKey(tag, "z="); at != std::string_view::npos) {
        look.hasPicture = true;
        look.pictureNumber = NumberValue(tag, at, 3);
    }
    return look;
}

}  // namespace

std::vector<ChatPiece> ParseChatMarkup(std::string_view message, LONG maxHeight, BOOL linksEnabled)
{
    std::vector<ChatPiece> pieces;
    size_t start = 0;
    while (start < message.size()) {
        // A piece runs up to the next '<' after its own opening one.
        size_t end = message.find('<', message[start] == '<' ? start + 1 : start);
        if (end == std::string_view::npos) end = message.size();
        const std::string_view piece = message.substr(start, end - start);
        start = end;
        ChatPiece result;
        const size_t close = piece.find('>');
        if (piece[0] == '<' && close != std::string_view::npos) {
            result.look = ParseTag(piece.substr(0, close + 1), maxHeight, linksEnabled);
            result.text = piece.substr(close + 1);
        } else {
            result.text = piece;
        }
        pieces.push_back(result);
    }
    return pieces;
}
