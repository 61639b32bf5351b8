/*
 * Lets tests drive request code and inspect what it sent, all within the calling thread.
 * SendRequest runs the hook, files a copy of the request, then fills the caller's outputs from the
 * answer scripted for that id or from the default one. Answers must therefore be in place before
 * the request goes out, or be set by the hook. Afterwards a test counts requests by id or decodes
 * a body back into a struct.
 */
#pragma once
// The game's connection without a socket: it records every request it would send and answers
// with a scripted reply, the one scripted for the request's id when there is one.
#include "game/ZelkConnection.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

class CRecordingConnection : public CZelkConnection {
public:
    using Bytes = std::vector<uint8_t>;
    struct Answer {
        uint32_t code = RC_OK;
        Bytes data;
        BOOL ok = TRUE;
    };
    struct Sent {
        uint32_t id;
        int expect;
        Bytes body;
    };

    explicit CRecordingConnection(CGameApp* app) : m_app(app) {}
    CGameApp* GetApp() override { return m_app; }

    BOOL SendRequest(CString& text, uint32_t requestId, int& dataLength, const void* body, uint32_t& replyCode,
                     uint8_t*& replyData, int expectReply) override
    {
        // The hook sees m_sent without this request, and an answer it scripts now already applies
        // to it.
        if (m_before) m_before(requestId);
        m_id = requestId;
        m_expect = expectReply;
        const auto* p = static_cast<const uint8_t*>(body);
        // dataLength is the body's size on entry and the reply's size on return, so the body is
        // copied before it is reset.
        m_body.assign(p, p + dataLength);
        m_sent.push_back({requestId, expectReply, m_body});
        ++m_calls;
        const auto scripted = m_answers.find(requestId);
        // A scripted entry replaces the default whole; the two are not merged.
        const Answer answer = scripted != m_answers.end() ? scripted->second : Answer{m_code, m_reply, m_ok};
        replyCode = expectReply ? answer.code : 0;
        replyData = nullptr;
        dataLength = 0;
        if (!answer.ok) {
            text = "server text";
            return FALSE;
        }
        if (expectReply && !answer.data.empty()) {
            // Ownership passes to the caller, who must release it with delete[]. An empty reply
            // leaves a null pointer and length 0.
            replyData = new uint8_t[answer.data.size()];
            std::memcpy(replyData, answer.data.data(), answer.data.size());
            dataLength = static_cast<int>(answer.data.size());
        }
        return TRUE;
    }

    template <typename T>
    T Body() const
    {
        return BodyOf<T>(m_body);
    }
    // Copies the smaller of the two sizes: a 4-byte body read as an 8-byte T leaves the last 4
    // bytes zero. T must be trivially copyable.
    template <typename T>
    static T BodyOf(const Bytes& body)
    {
        T value = {};
        std::memcpy(&value, body.data(), std::min(body.size(), sizeof value));
        return value;
    }
    int Count(uint32_t id) const
    {
        return static_cast<int>(std::count_if(m_sent.begin(), m_sent.end(), [id](const Sent& s) { return s.id == id; }));
    }

    template <typename T>
    static Bytes ToBytes(const T& value)
    {
        const auto* p = reinterpret_cast<const uint8_t*>(&value);
        return Bytes(p, p + sizeof value);
    }

    CGameApp* m_app;
    BOOL m_ok = TRUE;
    uint32_t m_code = RC_OK;
    Bytes m_reply;
    std::map<uint32_t, Answer> m_answers;
    uint32_t m_id = 0;
    int m_expect = -1;
    int m_calls = 0;
    Bytes m_body;
    std::vector<Sent> m_sent;
    // Runs as each request goes out, before its answer is chosen.
    std::function<void(uint32_t)> m_before;
};
