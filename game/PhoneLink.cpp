#include "game/PhoneLink.h"

#include <cstring>

#include "framework/GameHallLink.h"

CPhoneLink::CPhoneLink()
{
    static_assert(sizeof DEFAULT_ADDRESS <= FIELD_SIZE);
    std::memset(m_text, 0, sizeof m_text);
    std::memcpy(m_text, DEFAULT_ADDRESS, sizeof DEFAULT_ADDRESS);
}

bool CPhoneLink::Set(const char* text, int length)
{
    if (!text || length < 1 || length >= FIELD_SIZE) return false;
    char candidate[FIELD_SIZE] = {};
    std::memcpy(candidate, text, static_cast<size_t>(length));
    // The browser is given web pages only, never a program or a file.
    if (!IsWebAddress(candidate)) return false;
    std::memcpy(m_text, candidate, sizeof m_text);
    return true;
}
