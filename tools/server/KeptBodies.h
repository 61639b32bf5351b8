#pragma once
// The last request body of each request id on one connection, for the test hook that reads
// them back. Bounded: at most KEPT_BODY_IDS ids and KEPT_BODY_BYTES in all; the ids least
// recently received make room (a body larger than the whole bound is kept alone). Used by the
// connection's own thread only.
#include <cstdint>
#include <list>
#include <vector>

constexpr size_t KEPT_BODY_IDS = 64;
constexpr size_t KEPT_BODY_BYTES = 1024 * 1024;

class CKeptBodies {
public:
    void Keep(uint32_t id, const std::vector<uint8_t>& body);
    // The last body of id, or nullptr when none is kept.
    const std::vector<uint8_t>* Find(uint32_t id) const;
    size_t GetBytes() const { return m_bytes; }

private:
    struct Kept {
        uint32_t id;
        std::vector<uint8_t> body;
    };
    std::list<Kept> m_kept;  // the most recent first
    size_t m_bytes = 0;
};
