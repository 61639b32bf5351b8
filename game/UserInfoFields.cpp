/*
 * Turns a user record into display texts paired with control ids. The dialog just loops over the
 * list, so a further field is added here and needs no change there.
 */
#include "game/UserInfoFields.h"

#include "framework/GameUtil.h"
#include "res/ZelkRes.h"

namespace {

CString Number(int value)
{
    CString text;
    text.Format("%d", value);
    return text;
}

// part of games as a percentage with two decimals; whenNone when no game was played.
CString Percent(int part, int games, const char* whenNone)
{
    // Tested before the division; the caller chooses the text, which is 0.00% for drops but 100%
    // for wins.
    if (games == 0) return whenNone;
    CString text;
    // The cast makes the division fractional: 3 of 8 gives 37.50%, where integers would give 0.
    text.Format("%.2f%%", static_cast<double>(part) / games * 100.0);
    return text;
}

CString Flag(int32_t value)
{
    return value ? "是" : "";
}

}  // namespace

std::vector<UserInfoField> FormatUserInfoFields(const UserRecord& user)
{
    CString wealth;
    GetWealthTitle(user.silver, wealth);
    CString silver;
    silver.Format("%d两", user.silver);
    // Wins, losses and draws make up the total that both percentages divide by.
    const int games = user.winCount + user.loseCount + user.drawCount;
    // The character fields are passed with their size, so a text filling its field needs no
    // closing zero.
    return {
        {IDC_USER_INFO_NAME, CString(user.name, sizeof user.name)},
        {IDC_USER_INFO_NICKNAME, CString(user.nickname, sizeof user.nickname)},
        {IDC_USER_INFO_WEALTH, wealth},
        {IDC_USER_INFO_SILVER, silver},
        {IDC_USER_INFO_LEVEL, CString(user.levelTitle, sizeof user.levelTitle)},
        {IDC_USER_INFO_SCORE, Number(user.score)},
        {IDC_USER_INFO_EXPERIENCE, Number(user.durationMinutes)},
        {IDC_USER_INFO_DROP_RATE, Percent(user.disconnectCount, games, "0.00%")},
        {IDC_USER_INFO_NET_SPEED, Number(user.netSpeed)},
        {IDC_USER_INFO_WINS, Number(user.winCount)},
        {IDC_USER_INFO_LOSSES, Number(user.loseCount)},
        {IDC_USER_INFO_DRAWS, Number(user.drawCount)},
        {IDC_USER_INFO_WIN_RATE, Percent(user.winCount, games, "100%")},
        {IDC_USER_INFO_FRIEND, Flag(user.isFriend)},
        {IDC_USER_INFO_UNWELCOME, Flag(user.isUnwelcome)},
        {IDC_USER_INFO_WATCHING, CString(user.watchedName, sizeof user.watchedName)},
    };
}
