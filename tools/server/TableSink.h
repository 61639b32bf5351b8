#pragma once
// Where a table of the test server sends what it pushes: to a chair's player, or to the
// looker-ons of a chair. Called with the server's lock held, so it must not block.
#include <cstdint>
#include <set>

class ITableSink {
public:
    virtual ~ITableSink() = default;
    // To the client of the player at chair (nothing for a bot or an absent player).
    virtual void ToPlayer(int table, int chair, uint32_t id, const void* data, uint32_t length) = 0;
    // To the looker-ons of chair; with allowed, only those whose user id it holds.
    virtual void ToLookers(int table, int chair, uint32_t id, const void* data, uint32_t length,
                           const std::set<int>* allowed) = 0;
};
