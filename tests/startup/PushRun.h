#pragma once
// The notifications a process test makes the test server push to a client's table: their
// bodies, and the run of them that the server's push hook takes.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// A body of length bytes (or more, to hold the text) with the text at its offset and the words
// at theirs.
inline std::vector<uint8_t> NoticeBody(size_t length, size_t textOffset, const std::string& text,
                                       std::initializer_list<std::pair<size_t, int32_t>> words = {})
{
    std::vector<uint8_t> body(std::max(length, textOffset + text.size() + 1));
    std::memcpy(body.data() + textOffset, text.c_str(), text.size());
    for (const auto& [offset, value] : words) std::memcpy(body.data() + offset, &value, sizeof value);
    return body;
}

// One more entry of the push hook's run: id, length, body.
inline void AppendPush(std::vector<uint8_t>& run, uint32_t id, const std::vector<uint8_t>& body)
{
    const uint32_t head[2] = {id, static_cast<uint32_t>(body.size())};
    const auto* bytes = reinterpret_cast<const uint8_t*>(head);
    run.insert(run.end(), bytes, bytes + sizeof head);
    run.insert(run.end(), body.begin(), body.end());
}
