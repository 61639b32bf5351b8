#pragma once
// The phone link the table's phone button opens: the platform's phone-app page until the server
// names another. User-interface thread only.
class CPhoneLink {
public:
    static constexpr int FIELD_SIZE = 500;  // the text and its terminator
    static constexpr char DEFAULT_ADDRESS[] = "https://www.rarivero.com/mobile/";

    CPhoneLink();

    // The server's link: length bytes of text. Taken when it is 1..499 bytes long and an http or
    // https address (up to a terminator within the bytes); otherwise the link stays as it was.
    bool Set(const char* text, int length);
    const char* Get() const { return m_text; }

private:
    char m_text[FIELD_SIZE];
};
