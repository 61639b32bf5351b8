#pragma once
// A game connection that records the one request it would send last and answers with a
// scripted reply, for tests of what a pane or dialog sends.
#include "game/ZelkConnection.h"

#include <algorithm>
#include <cstring>
#include <vector>

class CRecordingConnection : public CZelkConnection {
public:
    explicit CRecordingConnection(CGameApp* app) : m_app(app) {}
    CGameApp* GetApp() override { return m_app; }
    BOOL IsTypeChosen() override { return m_chosen; }

    BOOL SendRequest(CString& text, uint32_t requestId, int& dataLength, const void* body, uint32_t& replyCode,
                     uint8_t*& replyData, int expectReply) override
    {
        m_id = requestId;
        m_expect = expectReply;
        const auto* p = static_cast<const uint8_t*>(body);
        m_body.assign(p, p + dataLength);
        ++m_calls;
        replyCode = expectReply ? m_code : 0;
        replyData = nullptr;
        dataLength = 0;
        if (!m_ok) {
            text = "server text";
            return FALSE;
        }
        if (expectReply && !m_reply.empty()) {
            replyData = new uint8_t[m_reply.size()];
            std::memcpy(replyData, m_reply.data(), m_reply.size());
            dataLength = static_cast<int>(m_reply.size());
        }
        return TRUE;
    }

    template <typename T>
    T Body() const
    {
        T value = {};
        std::memcpy(&value, m_body.data(), std::min(m_body.size(), sizeof value));
        return value;
    }

    CGameApp* m_app;
    BOOL m_chosen = FALSE;
    BOOL m_ok = TRUE;
    uint32_t m_code = RC_OK;
    std::vector<uint8_t> m_reply;
    uint32_t m_id = 0;
    int m_expect = -1;
    int m_calls = 0;
    std::vector<uint8_t> m_body;
};
