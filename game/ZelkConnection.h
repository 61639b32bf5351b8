#pragma once
// The game's connection: the framework's connection with the game's own requests (start,
// table state, throw and pass for the own chair or an absent one, looking on, giving up with
// jokers, leave requests and answers, the phone link).
#include "framework/GameConnection.h"
#include "rules/CardTypes.h"
#include "rules/protocol/ZelkRequests.h"

class CZelkConnection : public CGameConnection {
public:
    ~CZelkConnection() override;

    int GetReplyTimeout(uint32_t requestId) override;

    // Sends the caller's body without awaiting a reply; text holds the failure message.
    BOOL SendStart(CString& text, const SeatAddressBody& body);
    // The server's table state into the application's table-state record; a reply shorter
    // than the record is a refusal.
    BOOL GetGameInfo();
    // The own throw of the cards among the 36 entries (-1 entries skipped). 1 only for RC_OK
    // with the reply in reply; a correction by the server fills correction (36 entries) with
    // at most 36 of its cards, no more than it counts and carries, and answers 0; a correction
    // shorter than its head or longer than the record changes nothing.
    BOOL SendThrow(const CardId* cards, CardId* correction, ThrowReply& reply, uint32_t typeBits);
    // The own pass; on success the reply's next chair and new-round flag.
    BOOL SendPass(int& nextChair, int& newRound);
    // A throw without cards or a pass for an absent chair; no reply awaited.
    BOOL SendThrowFor(int chair);
    BOOL SendPassFor(int chair);
    BOOL SendLookAsk();
    BOOL SendLookPermission(int lookerUserId, BOOL allow);
    BOOL SendGiveUpJokers();
    // The reason is cut to 63 bytes on a character boundary.
    BOOL SendExitRequest(const char* reason);
    BOOL SendExitAnswer(int requesterUserId, BOOL agree);
    BOOL AskPhoneLink();

protected:
    // Whether the combination of the throw was picked from the table view's chooser.
    virtual BOOL IsTypeChosen();

private:
    void FillSeat(TableSeat& seat);
    // The head of a throw or pass: acting chair and user, the sender's own fields.
    void FillActionHead(ActionHead& head, int chair, int userId, bool onBehalf);
};
