/*
 * Keeps the bodies in a list ordered by arrival, newest in front, so that eviction takes from the
 * back; m_bytes follows each insertion and removal.
 */
#include "tools/server/KeptBodies.h"

#include <algorithm>

void CKeptBodies::Keep(uint32_t id, const std::vector<uint8_t>& body)
{
    const auto same = std::find_if(m_kept.begin(), m_kept.end(), [id](const Kept& kept) { return kept.id == id; });
    if (same != m_kept.end()) {
        m_bytes -= same->body.size();
        m_kept.erase(same);
    }
    while (!m_kept.empty() && (m_kept.size() >= KEPT_BODY_IDS || m_bytes + body.size() > KEPT_BODY_BYTES)) {
        m_bytes -= m_kept.back().body.size();
        m_kept.pop_back();
    }
    m_kept.push_front(Kept{id, body});
    m_bytes += body.size();
}

const std::vector<uint8_t>* CKeptBodies::Find(uint32_t id) const
{
    const auto found = std::find_if(m_kept.begin(), m_kept.end(), [id](const Kept& kept) { return kept.id == id; });
    // The pointer leads into the list and holds until Keep replaces or evicts this id.
    return found == m_kept.end() ? nullptr : &found->body;
}
