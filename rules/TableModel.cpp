#include "rules/TableModel.h"

CTableModel::CTableModel(const TableModelParams& params)
    : m_TableNumber(params.TableNumber),
      m_RoomId(params.RoomId),
      m_LevelScale(params.LevelScale),
      m_ChairCount(params.ChairCount),
      m_Options(params.Options),
      m_Reserved(params.Reserved),
      m_ChairRequestLimit(params.ChairRequestLimit)
{
}
