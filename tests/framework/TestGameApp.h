#pragma once
// An application object with a guarded table-state buffer, launched for one seat.
#include "framework/GameApp.h"

#include <cstdint>
#include <cstring>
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

    // The buffer is followed by guard bytes that must never be written.
    unsigned char m_state[GAME_INFO_RECORD_SIZE + 16];
    int m_questions = 0;
};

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
