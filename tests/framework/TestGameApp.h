#pragma once
// An application object with a guarded table-state buffer, launched for one seat.
#include "framework/GameApp.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

class CTestGameApp : public CGameApp {
public:
    static constexpr int kGameId = 7;
    static constexpr int kUserId = 5001;
    static constexpr int kChair = 1;
    static constexpr unsigned char kUnwritten = 0xEE;

    explicit CTestGameApp(int chair = kChair, int lookerOn = 0);

    void* GetGameInfoRecord() override { return m_state; }
    bool AskStartHall() override
    {
        ++m_questions;
        return false;
    }

    void PromptSilverTooLow(const uint8_t*, int length) override { m_prompts.push_back(-length); }
    void PromptSilverTooHigh(const uint8_t*, int length) override { m_prompts.push_back(length); }
    void InitTableIdleTimeout() override { ++m_idleStarts; }
    void StopTableIdleTimer() override { ++m_idleStops; }
    void AddChatLine(const char* text) override { m_chatLines.push_back(text); }

    // The buffer is followed by guard bytes that must never be written.
    unsigned char m_state[GAME_INFO_RECORD_SIZE + 16];
    int m_questions = 0;
    std::vector<int> m_prompts;  // -length for too low, length for too high
    int m_idleStarts = 0;
    int m_idleStops = 0;
    std::vector<std::string> m_chatLines;
};

// Applies hall start data that seat the own user (a member) at the own chair and user 600
// ("left") at chair 0 (at chair 2 when the own chair is 0).
void SeatFromHall(CGameApp& app, uint32_t roomFlags = 0, uint32_t roomOptions = 0);
// The same in the room given.
void SeatInRoom(CGameApp& app, const RoomInfo& room);

UserRecord MakeUser(int userId, int chair, const char* name, int status = 0, int lookerOn = 0);
WireUserRecord MakeWire(int userId, int chair, const char* name);

template <typename T>
void AppendBytes(std::vector<char>& bytes, const T& record)
{
    const size_t used = bytes.size();
    bytes.resize(used + sizeof record);
    std::memcpy(bytes.data() + used, &record, sizeof record);
}

void AppendInt(std::vector<char>& bytes, int32_t value);
