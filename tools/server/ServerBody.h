#pragma once
// Request and reply bodies of the test server as byte vectors.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

// A record from a body; the bytes a short body lacks read as zero.
template <typename T>
T ReadBody(const std::vector<uint8_t>& data)
{
    T value = {};
    std::memcpy(&value, data.data(), std::min(data.size(), sizeof value));
    return value;
}

template <typename T>
std::vector<uint8_t> ToBody(const T& value)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
    return std::vector<uint8_t>(bytes, bytes + sizeof value);
}
