#pragma once
// The game-independent base of the rules engine: one table and its chairs.
#include "rules/TableModelParams.h"

#include <cstdint>

class CTableModel {
public:
    explicit CTableModel(const TableModelParams& params);
    virtual ~CTableModel() = default;
    CTableModel(const CTableModel&) = delete;
    CTableModel& operator=(const CTableModel&) = delete;

    // full: a new table; otherwise the reset between two games.
    virtual void Reset(bool full) = 0;

    int GetChairCount() const { return m_ChairCount; }
    uint32_t GetOptions() const { return m_Options; }

protected:
    int m_TableNumber;
    int m_RoomId;
    int m_LevelScale;
    int m_ChairCount;
    uint32_t m_Options;
    int m_Reserved;
    int m_ChairRequestLimit;
};
