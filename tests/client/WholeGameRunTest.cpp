// Whole games played by the clients' automatic play, as processes: one client against the
// server's bots, game after game, and three clients at one table.
#include "rules/protocol/GameRequests.h"
#include "rules/protocol/ZelkRequests.h"
#include "tests/client/GameClientRun.h"
#include "tests/mfc/TestPump.h"

namespace {

// The part of a card face that one card of a spread hand shows: 28 pixels by about 96.
constexpr int kOneFacePixels = 28 * 90;
// A game played out: some 20 to 40 turns of the client's, each waited out by automatic play.
constexpr DWORD kWholeGameWaitMs = 240000;

}  // namespace

// The client plays each game to its end by automatic play, and the next one after it, without
// a throw or pass the server refused (a refused one makes the client fetch the table again).
TEST_F(GameClientRun, PlaysGamesInARowAgainstBotsByAutomaticPlay)
{
    StartServer("--bot-delay 20 --game-plays 15");
    StartHall();
    HWND frame = GameWindow();
    ASSERT_TRUE(PumpUntil([&] { return ServerRequests(REQ_ENTER_GAME) == 1; }, kRunWaitMs));
    for (int game = 1; game <= 2; ++game) {
        SCOPED_TRACE("game " + std::to_string(game));
        const int throws = RequestsFrom(REQ_THROW_CARDS, kOwnUser);
        ASSERT_NO_FATAL_FAILURE(PlayWholeGame({{frame, 0}}, game));
        EXPECT_GT(RequestsFrom(REQ_THROW_CARDS, kOwnUser), throws) << "the client threw nothing itself";
        // The game ended before anyone was out: the own hand lies face up, a card face's
        // worth of light pixels and more.
        EXPECT_GT(CountFacePixelsOfOwnHand(frame), kOneFacePixels) << "the own hand shows no card faces";
    }
    EXPECT_EQ(RequestsFrom(REQ_GET_TABLE_STATE, kOwnUser), 0);
}

// Without a limit on the plays the game runs until a hand is out: every card of the client's
// 36 that left its hand went by its own automatic play, none refused.
TEST_F(GameClientRun, PlaysAGameUntilAHandIsOutAgainstBots)
{
    StartServer("--bot-delay 20");
    StartHall();
    HWND frame = GameWindow();
    ASSERT_TRUE(PumpUntil([&] { return ServerRequests(REQ_ENTER_GAME) == 1; }, kRunWaitMs));
    ASSERT_NO_FATAL_FAILURE(PlayWholeGame({{frame, 0}}, 1, kWholeGameWaitMs));
    EXPECT_GT(RequestsFrom(REQ_THROW_CARDS, kOwnUser), 0) << "the client threw nothing itself";
    EXPECT_EQ(RequestsFrom(REQ_GET_TABLE_STATE, kOwnUser), 0);
}

// Three clients at one table, each from a hall of its own, play a game to its end, every one
// by its own automatic play: no bot takes part, and none of them needed the table fetched again.
TEST_F(GameClientRun, ThreeClientsPlayAGameTogetherByAutomaticPlay)
{
    StartServer("--bots 0 --game-plays 9");
    StartHall();
    std::vector<TablePlayer> players = {{GameWindow(), 0}};
    for (int chair = 1; chair <= 2; ++chair) {
        const TableClient& client = AddClient(kOwnUser + chair, "--chair " + std::to_string(chair));
        players.push_back({GameWindowOf(client.hall), chair});
    }
    ASSERT_TRUE(PumpUntil([&] { return ServerRequests(REQ_ENTER_GAME) == 3; }, kRunWaitMs));
    ASSERT_NO_FATAL_FAILURE(PlayWholeGame(players, 1));
    // The nine plays, three turns around the table, were the clients' own: none ran out for
    // another client to play it (its request would count here too).
    int plays = 0;
    for (int chair = 0; chair <= 2; ++chair) {
        const int own = RequestsFrom(REQ_THROW_CARDS, kOwnUser + chair) + RequestsFrom(REQ_PASS, kOwnUser + chair);
        EXPECT_GE(own, 1) << "chair " << chair << " did not play";
        plays += own;
        EXPECT_EQ(RequestsFrom(REQ_GET_TABLE_STATE, kOwnUser + chair), 0) << "chair " << chair;
    }
    EXPECT_EQ(plays, 9);
}
