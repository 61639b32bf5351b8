#pragma once
// The link between the client and the hall program that launched it: the window messages and the
// WM_COPYDATA records of both directions. Shared by the client and the test hall.
// All integers are 32-bit little-endian (window handles and addresses travel as their 32-bit
// values); every byte not named is 0.
#include <cstddef>
#include <cstdint>

#include "rules/protocol/HallRecords.h"

// The hall's frame window, the target of the clothing and membership messages.
constexpr char HALL_FRAME_CLASS[] = "RariVeroFrame";

// Window messages of the link, all in the application range.
constexpr unsigned WM_HALL_GAME_WINDOW = 0x9105;      // client -> hall: wParam main window, lParam own table
constexpr unsigned WM_HALL_RELAY = 0x9107;            // client -> hall: wParam main frame, lParam relayed word
constexpr unsigned WM_HALL_USER_DETAILS = 0x9108;     // client -> hall: wParam main window, lParam user id
constexpr unsigned WM_HALL_SIGN_REQUEST = 0x910C;     // client -> hall: wParam reply window, lParam SignRequest*
constexpr unsigned WM_HALL_CHANGE_CLOTHING = 0x86EF;  // client -> hall frame: wParam own user id
constexpr unsigned WM_HALL_BECOME_MEMBER = 0x86F0;    // client -> hall frame: wParam own user id

// WM_COPYDATA record types (dwData).
constexpr uint32_t COPYDATA_START_DATA = 1;       // hall -> main frame, enciphered start data
constexpr uint32_t COPYDATA_REPORT = 2;           // client -> hall, plain HallReport
constexpr uint32_t COPYDATA_LOOKER_ENTERED = 4;   // hall -> main frame, enciphered UserRecord
constexpr uint32_t COPYDATA_REPORT_DROPPED = 5;   // client -> hall, plain HallReport after a drop in a game
constexpr uint32_t COPYDATA_PLAYER_LEFT = 6;      // hall -> main frame, enciphered HallLeaveNotice
constexpr uint32_t COPYDATA_USER_DETAILS = 7;     // hall -> main frame, enciphered UserRecord
constexpr uint32_t COPYDATA_FRAME_HOOK = 13;      // hall -> main frame, enciphered, opaque
constexpr uint32_t COPYDATA_SIGN_REPLY = 14;      // hall -> communication dialog, enciphered SignReply
constexpr uint32_t COPYDATA_ROOM_SWITCH = 15;     // client -> hall, enciphered RoomSwitchRequest

// The hall cipher works on whole 16-byte blocks; its output for n bytes is n - n % 16 + 16
// bytes, and a deciphered record fills its length rounded up to whole blocks.
constexpr int HALL_CIPHER_BLOCK = 16;
constexpr uint32_t HallCipherOutputSize(uint32_t length) { return length - length % HALL_CIPHER_BLOCK + HALL_CIPHER_BLOCK; }
constexpr uint32_t HallWholeBlocks(uint32_t length) { return (length + HALL_CIPHER_BLOCK - 1) / HALL_CIPHER_BLOCK * HALL_CIPHER_BLOCK; }

#pragma pack(push, 1)

// The client's report: at a start-up failure (no sender window) and when it closes.
struct HallReport {
    uint32_t senderWnd;
    int32_t userId;
    int32_t tableNo;
    int32_t chairNo;
    int32_t requiredMajor;        // the server's major version when the client's was behind
    int32_t isLookerOn;
    int32_t droppedWhilePlaying;
    int32_t gameId;
    int32_t requiredMinor;        // the server's minor version when only the minor was behind
    int32_t roomId;
    uint8_t reserved40[148];
};
static_assert(sizeof(HallReport) == 188);
static_assert(offsetof(HallReport, requiredMajor) == 16 && offsetof(HallReport, droppedWhilePlaying) == 24);
static_assert(offsetof(HallReport, gameId) == 28 && offsetof(HallReport, requiredMinor) == 32);
static_assert(offsetof(HallReport, roomId) == 36);

// The client asks the hall to start another room; only the first ten enciphered blocks travel.
struct RoomSwitchRequest {
    int32_t roomListMode;
    int32_t userId;
    int32_t gameId;
    int32_t roomId;
    int32_t tableNo;
    int32_t chairNo;
    int32_t targetRoomId;         // -1 when there is no neighbouring room
    uint8_t reserved28[132];
};
static_assert(sizeof(RoomSwitchRequest) == 160 && sizeof(RoomSwitchRequest) % HALL_CIPHER_BLOCK == 0);
static_assert(offsetof(RoomSwitchRequest, roomId) == 12 && offsetof(RoomSwitchRequest, targetRoomId) == 24);

// The hall reports that a player left the table (deciphered; a longer record keeps this head).
struct HallLeaveNotice {
    uint32_t hallWnd;
    int32_t userId;
    int32_t tableNo;
    int32_t chairNo;
};
static_assert(sizeof(HallLeaveNotice) == 16);
static_assert(offsetof(HallLeaveNotice, userId) == 4 && offsetof(HallLeaveNotice, chairNo) == 12);

// A sign request on the client's heap; its address travels as the lParam of WM_HALL_SIGN_REQUEST
// and comes back in the reply. The hall only passes the address back; it never reads it.
constexpr int SIGN_TEXT_MAX = 255;
struct SignRequest {
    int32_t userId;
    uint32_t event;               // manual-reset event set when the reply arrived
    char answer[SIGN_TEXT_MAX + 1];
    uint8_t reserved264[16];
};
static_assert(sizeof(SignRequest) == 280);
static_assert(offsetof(SignRequest, event) == 4 && offsetof(SignRequest, answer) == 8);

// The hall's answer to a sign request (deciphered).
struct SignReply {
    int32_t userId;
    uint8_t reserved4[4];
    char answer[260];             // NUL-terminated; the client keeps at most SIGN_TEXT_MAX characters
    uint32_t request;             // the lParam of the request it answers
};
static_assert(sizeof(SignReply) == 272);
static_assert(offsetof(SignReply, answer) == 8 && offsetof(SignReply, request) == 268);

#pragma pack(pop)
