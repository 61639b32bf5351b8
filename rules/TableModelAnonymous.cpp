// Anonymous seats: the players of a table shown under their chair's name with a random look.
#include "rules/TableModel.h"

#include "net/PvkTextField.h"
#include "rules/LevelTables.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t WUF_MEMBER = 0x1;
// Each made-up record carries these same two values, so neither a player's real silver nor his
// real score shows through. The level is worked out from this score too and fits it.
constexpr int ANONYMOUS_SILVER = 1000;
constexpr int ANONYMOUS_SCORE = 100;

}  // namespace

// The bound is MAX_CHAIRS and not the table's chair count, as a static method knows no table. A
// negative number or one from 8 up gets the dash.
std::string CTableModel::GetAnonymousName(int chair)
{
    static const char* const kMarks[MAX_CHAIRS] = {
        "【甲】", "【乙】", "【丙】", "【丁】", "【戊】", "【己】", "【庚】", "【辛】",
    };
    return std::string("游戏玩家") + (chair >= 0 && chair < MAX_CHAIRS ? kMarks[chair] : "【-】");
}

// Starts from a zeroed record, so id, seat words and look stay 0 until the caller fills them. Each
// call draws from m_Random and so moves the table's random sequence on.
WireUserRecord CTableModel::MakeAnonymousUser(int chair)
{
    WireUserRecord record{};
    if (m_Random.RandomBelow(100) > 89) record.userFlags = WUF_MEMBER;
    CopyTextToField(record.name, sizeof(record.name), GetAnonymousName(chair).c_str());
    record.silver = ANONYMOUS_SILVER;
    record.score = ANONYMOUS_SCORE;
    record.levelId = GetLevelIndex(ANONYMOUS_SCORE, m_LevelScale);
    return record;
}

void CTableModel::MakeAnonymousPlayers(WireUserRecord* users, int count, int skipChair)
{
    if (users == nullptr) return;
    const int listed = std::min(count, m_ChairCount);
    for (int c = 0; c < listed; ++c) {
        WireUserRecord& user = users[c];
        // The viewer at skipChair keeps his real record, and entries without a positive id stay as
        // they came.
        if (c == skipChair || user.userId <= 0) continue;
        WireUserRecord record = MakeAnonymousUser(c);
        // The user stays who and where he is; only his look is made up.
        record.userId = user.userId;
        record.status = user.status;
        record.tableNo = user.tableNo;
        record.chairNo = user.chairNo;
        record.carried68 = m_Random.RandomBelow(2);
        record.portraitId = m_Random.RandomBelow(107);
        record.netSpeed = m_Random.RandomBelow(91) + 10;
        record.clothingId = m_Random.RandomBelow(186);
        // A record with carried68 of 1 may not carry clothing 0, so a draw of 0 becomes 1.
        if (record.carried68 == 1) record.clothingId = std::max(record.clothingId, 1);
        // The whole record is replaced: a field that must survive has to be copied above, before
        // this line.
        user = record;
    }
    StoreChairRelations(users, count, skipChair);
}

void CTableModel::StoreChairRelations(const WireUserRecord* users, int count, int chair)
{
    if (users == nullptr || !IsValidChair(chair)) return;
    // Once the table of relations has its full size this changes nothing, so the rows of the other
    // chairs survive.
    m_Relations.resize(static_cast<size_t>(m_ChairCount) * m_ChairCount);
    ChairRelation* row = &m_Relations[static_cast<size_t>(chair) * m_ChairCount];
    // Chairs beyond the list then read as zeros instead of the look from an earlier call.
    std::fill(row, row + m_ChairCount, ChairRelation{});
    const int listed = std::min(count, m_ChairCount);
    for (int c = 0; c < listed; ++c) {
        if (c == chair) continue;
        row[c].Carried68 = users[c].carried68;
        row[c].PortraitId = users[c].portraitId;
        row[c].ClothingId = users[c].clothingId;
    }
}

int CTableModel::MakeAnonymousRecords(void* out, int size, int word, int tableNumber, int chair,
                                      bool noHands)
{
    const int seated = GetSeatedCount();
    const int recordsEnd =
        static_cast<int>(sizeof(AnonymousRecordsHead) + seated * sizeof(WireUserRecord));
    // The room for the game info is checked here as well, before the first write, so a refusal
    // leaves the buffer untouched.
    if (out == nullptr || size < recordsEnd + GetGameInfoSize()) return 0;
    auto* bytes = static_cast<uint8_t*>(out);

    AnonymousRecordsHead head{};
    head.Word = word;
    head.TableNumber = tableNumber;
    head.SeatedCount = seated;
    std::copy(std::begin(m_SeatFlags), std::end(m_SeatFlags), head.SeatFlags);
    std::memcpy(bytes, &head, sizeof(head));

    // The relations are empty until StoreChairRelations has run once. Without a row the three look
    // words stay 0.
    const bool hasRow = IsValidChair(chair) && !m_Relations.empty();
    int offset = sizeof(head);
    // Every chair is walked, so a gap in the seats drops no one behind it: the records
    // written are exactly the seated count of the head.
    for (int c = 0; c < m_ChairCount; ++c) {
        const CTableUser* user = m_Chairs[c];
        if (user == nullptr || user->UserId <= 0) continue;
        WireUserRecord record = MakeAnonymousUser(c);
        record.userId = user->UserId;
        record.status = static_cast<int32_t>(m_SeatFlags[c]);
        record.tableNo = tableNumber;
        record.chairNo = c;
        if (hasRow) {
            // Rows belong to the viewer: with 3 chairs, what chair 1 was shown of chair 2 is at 1
            // × 3 + 2 = 5.
            const ChairRelation& shown = m_Relations[static_cast<size_t>(chair) * m_ChairCount + c];
            record.carried68 = shown.Carried68;
            record.portraitId = shown.PortraitId;
            record.clothingId = shown.ClothingId;
        }
        record.netSpeed = m_Random.RandomBelow(91) + 10;
        std::memcpy(bytes + offset, &record, sizeof(record));
        offset += sizeof(record);
    }
    return GetGameInfo(bytes + offset, size - offset, chair, noHands);
}
