/*
 * Builds the table's request records and sends them to the server. Start, table state, own throws
 * and own passes go through Send and use its reply; the remaining requests go through Post and
 * hand back just its result. FillSeat and FillActionHead supply the sender's identity, so the
 * callers add only what is particular to a request.
 */
#include "game/ZelkConnection.h"

#include "framework/GameApp.h"
#include "game/TableView.h"
#include "net/PvkTextField.h"
#include "rules/protocol/ZelkRecords.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kThrowTimeoutSeconds = 10;

}  // namespace

CZelkConnection::~CZelkConnection() = default;

// A throw gets its own limit of 10 seconds; other requests keep the framework's.
int CZelkConnection::GetReplyTimeout(uint32_t requestId)
{
    return requestId == REQ_THROW_CARDS ? kThrowTimeoutSeconds : CGameConnection::GetReplyTimeout(requestId);
}

BOOL CZelkConnection::IsTypeChosen()
{
    const CTableView* view = CTableObject::GetTableView();
    return view && view->IsTypeChosen() ? TRUE : FALSE;
}

// Copied field by field, so the framework's address and the game's seat record need not share a
// layout.
void CZelkConnection::FillSeat(TableSeat& seat)
{
    SeatAddress own = {};
    FillSeatAddress(own);
    seat.UserId = own.userId;
    seat.RoomId = own.roomId;
    seat.TableNumber = own.tableNo;
    seat.Chair = own.chairNo;
}

// The head names two parties: the chair and user acted for, and the client that sends. If chair 2
// acts for chair 0, Chair is 0, SenderChair is 2 and OnBehalf is 1. For an own move both parties
// are the same. Room and table come from the sender, who sits at the same table.
void CZelkConnection::FillActionHead(ActionHead& head, int chair, int userId, bool onBehalf)
{
    TableSeat own = {};
    FillSeat(own);
    head.UserId = static_cast<uint32_t>(userId);
    head.RoomId = static_cast<uint32_t>(own.RoomId);
    head.TableNumber = static_cast<uint32_t>(own.TableNumber);
    head.Chair = chair;
    head.OnBehalf = onBehalf ? 1 : 0;
    head.SenderTable = static_cast<uint32_t>(own.TableNumber);
    head.SenderChair = own.Chair;
    head.SenderUserId = static_cast<uint32_t>(own.UserId);
    CopyTextToField(head.MachineId, MachineId());
}

BOOL CZelkConnection::SendStart(CString& text, const SeatAddressBody& body)
{
    text.Empty();
    Reply reply;
    Send(text, REQ_START_GAME, &body, sizeof body, false, reply);
    return reply.ok;
}

// Overwrites the application's game record as a whole, and only after the reply has proved long
// enough. On failure the old record stays as it was; bytes beyond the record are ignored.
BOOL CZelkConnection::GetGameInfo()
{
    SeatAddressBody body = {};
    FillSeatAddress(body.seat);
    CString text;
    Reply reply;
    Send(text, REQ_GET_TABLE_STATE, &body, sizeof body, true, reply);
    CGameApp* app = GetApp();
    void* record = app ? app->GetGameInfoRecord() : nullptr;
    if (!reply.ok || reply.code != RC_OK || !record || reply.length < static_cast<int>(sizeof(GameInfoRecord))) {
        return FALSE;
    }
    std::memcpy(record, reply.data, sizeof(GameInfoRecord));
    return TRUE;
}

// TRUE means the throw was accepted and reply is filled. FALSE leaves reply alone and may fill
// correction with the server's cards. Only the ids received are written there, so the caller must
// fill correction with NO_CARD beforehand to tell the two refusals apart.
BOOL CZelkConnection::SendThrow(const CardId* cards, CardId* correction, ThrowReply& reply, uint32_t typeBits)
{
    ThrowRequest request = {};
    TableSeat own = {};
    FillSeat(own);
    FillActionHead(request.Head, own.Chair, own.UserId, false);
    request.Type = typeBits;
    for (int i = 0; i < HAND_SLOTS; ++i) {
        // Packs the cards to the front: slots 5, NO_CARD, 9 become 5, 9 with a count of 2. The
        // size sent is then worked out from that count.
        if (cards[i] != NO_CARD) request.Cards[request.CardCount++] = cards[i];
    }
    request.ChosenType = IsTypeChosen() ? 1 : 0;
    CString text;
    Reply answer;
    Send(text, REQ_THROW_CARDS, &request, static_cast<int>(ThrowRequestSize(request.CardCount)), true, answer);
    if (!answer.ok) return FALSE;
    if (answer.code == RC_OK && answer.length >= THROW_REPLY_MIN_SIZE) {
        reply = ThrowReply{};
        // A reply may be shorter than the structure, in which case the reset above supplies the
        // missing tail; a longer one is cut to fit.
        std::memcpy(&reply, answer.data, std::min<size_t>(answer.length, sizeof reply));
        return TRUE;
    }
    if (answer.code == RC_THROW_CORRECTED && answer.length >= CORRECTION_HEAD_SIZE &&
        answer.length <= static_cast<int>(sizeof(ThrowCorrection))) {
        ThrowCorrection server = {};
        std::memcpy(&server, answer.data, answer.length);
        // No more ids than counted, than a hand holds or than the data carries.
        const uint32_t held = static_cast<uint32_t>(answer.length - CORRECTION_HEAD_SIZE) / 4;
        // With 14 bytes after the head, held is 3 whole ids, so a stated count of 5 still copies
        // 3.
        const uint32_t count = std::min({server.CardCount, static_cast<uint32_t>(CORRECTION_MAX_CARDS), held});
        std::copy(server.Cards, server.Cards + count, correction);
    }
    return FALSE;
}

// Both outputs are written only on success, so a caller must not read them after FALSE.
BOOL CZelkConnection::SendPass(int& nextChair, int& newRound)
{
    PassRequest request = {};
    TableSeat own = {};
    FillSeat(own);
    FillActionHead(request.Head, own.Chair, own.UserId, false);
    CString text;
    Reply reply;
    Send(text, REQ_PASS, &request, sizeof request, true, reply);
    if (!reply.ok || reply.code != RC_OK || reply.length < static_cast<int>(sizeof(PassReply))) return FALSE;
    nextChair = reply.Word(0);
    newRound = reply.Word(4);
    return TRUE;
}

// Carries no cards, only the head with the absent player's chair and user id. It does not wait for
// a reply, so the view's turn does not change here. Without an application the user id is 0.
BOOL CZelkConnection::SendThrowFor(int chair)
{
    CGameApp* app = GetApp();
    ThrowRequest request = {};
    FillActionHead(request.Head, chair, app ? app->GetSeatUserId(chair) : 0, true);
    return Post(REQ_THROW_CARDS, &request, static_cast<int>(ThrowRequestSize(0)));
}

// The pass counterpart of SendThrowFor, likewise posted on behalf of the given chair.
BOOL CZelkConnection::SendPassFor(int chair)
{
    CGameApp* app = GetApp();
    PassRequest request = {};
    FillActionHead(request.Head, chair, app ? app->GetSeatUserId(chair) : 0, true);
    return Post(REQ_PASS, &request, sizeof request);
}

BOOL CZelkConnection::SendLookAsk()
{
    SeatAddressBody body = {};
    FillSeatAddress(body.seat);
    return Post(REQ_LOOK_ASK, &body, sizeof body);
}

BOOL CZelkConnection::SendLookPermission(int lookerUserId, BOOL allow)
{
    LookPermissionBody body = {};
    FillSeat(body.Seat);
    body.LookerUserId = lookerUserId;
    // Any nonzero BOOL is sent as 1, so the record carries just 0 or 1.
    body.Allow = allow ? 1 : 0;
    return Post(REQ_LOOK_PERMISSION, &body, sizeof body);
}

BOOL CZelkConnection::SendGiveUpJokers()
{
    GiveUpJokersBody body = {};
    FillSeat(body.Seat);
    return Post(REQ_GIVE_UP_JOKERS, &body, sizeof body);
}

BOOL CZelkConnection::SendExitRequest(const char* reason)
{
    ExitRequestBody body = {};
    FillSeat(body.Seat);
    CopyTextToField(body.Reason, sizeof body.Reason, reason);
    return Post(REQ_EXIT_REQUEST, &body, sizeof body);
}

BOOL CZelkConnection::SendExitAnswer(int requesterUserId, BOOL agree)
{
    ExitAnswerBody body = {};
    FillSeat(body.Seat);
    body.RequesterUserId = requesterUserId;
    body.Agree = agree ? 1 : 0;
    return Post(REQ_EXIT_ANSWER, &body, sizeof body);
}

BOOL CZelkConnection::AskPhoneLink()
{
    TableSeat seat = {};
    FillSeat(seat);
    // The seat record itself is the whole body here, with no further fields around it.
    return Post(REQ_PHONE_LINK, &seat, sizeof seat);
}
