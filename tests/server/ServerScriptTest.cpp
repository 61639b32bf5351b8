/*
 * Checks the reply script in two layers. ParseScriptLine turns one text line into a request id and
 * an action, and CServerScript stores such actions and hands each out once through Take. The tests
 * go from single lines to the order of actions per request, then to the limits on the number and
 * length of lines.
 */
#include "tools/server/ServerScript.h"

#include <gtest/gtest.h>

TEST(ServerScript, LinesTable)
{
    struct Case {
        const char* line;
        bool ok;
        ScriptVerb verb;
        uint32_t value;
    };
    const Case cases[] = {
        {"201001 delay 250", true, ScriptVerb::kDelay, 250},
        {"201001 omit", true, ScriptVerb::kOmit, 0},
        {"201001 short 3", true, ScriptVerb::kShort, 3},
        {"201001 code 60031", true, ScriptVerb::kCode, 60031},
        {"201001 code 10 0a0B", true, ScriptVerb::kCode, 10},
        {"201001 badframe", true, ScriptVerb::kBadFrame, 0},
        {"201001 close", true, ScriptVerb::kClose, 0},
        {"201001 text two words", true, ScriptVerb::kText, 0},
        {"201001 code 10 0a0", false, ScriptVerb::kNone, 0},
        {"201001 code 10 zz", false, ScriptVerb::kNone, 0},
        {"201001 omit now", false, ScriptVerb::kNone, 0},
        {"delay 5", false, ScriptVerb::kNone, 0},
        {"", false, ScriptVerb::kNone, 0},
    };
    for (const Case& c : cases) {
        uint32_t id = 0;
        ScriptAction action;
        EXPECT_EQ(ParseScriptLine(c.line, id, action), c.ok) << c.line;
        // A refused line promises nothing about id and action, so they are not looked at.
        if (!c.ok) continue;
        EXPECT_EQ(id, 201001u);
        EXPECT_EQ(action.verb, c.verb) << c.line;
        EXPECT_EQ(action.value, c.value) << c.line;
    }
    uint32_t id = 0;
    ScriptAction action;
    // The table has no column for body and text, so two of its lines are parsed again. Hex digits
    // of either case pair up into bytes, 0a0B giving 0x0A and 0x0B.
    ASSERT_TRUE(ParseScriptLine("201001 code 10 0a0B", id, action));
    EXPECT_EQ(action.body, (std::vector<uint8_t>{0x0A, 0x0B}));
    ASSERT_TRUE(ParseScriptLine("201001 text two words", id, action));
    EXPECT_EQ(action.text, "two words");
}

TEST(ServerScript, ActionsQueuePerRequestAndApplyOnce)
{
    CServerScript script;
    ASSERT_TRUE(script.Add("1 delay 5"));
    ASSERT_TRUE(script.Add("1 omit"));
    ASSERT_TRUE(script.Add("2 close"));
    EXPECT_EQ(script.Take(1).verb, ScriptVerb::kDelay);
    EXPECT_EQ(script.Take(2).verb, ScriptVerb::kClose);
    EXPECT_EQ(script.Take(1).verb, ScriptVerb::kOmit);
    EXPECT_EQ(script.Take(1).verb, ScriptVerb::kNone);
    // An id without lines gets the same kNone as one whose lines are used up.
    EXPECT_EQ(script.Take(3).verb, ScriptVerb::kNone);
}

TEST(ServerScript, HoldsABoundedNumberOfLines)
{
    CServerScript script;
    // Spreading the lines over ids 0, 1 and 2 shows that the bound covers the whole script, not
    // each id.
    for (size_t i = 0; i < SCRIPT_MAX_LINES; ++i) ASSERT_TRUE(script.Add(std::to_string(i % 3) + " omit")) << i;
    EXPECT_FALSE(script.Add("7 omit"));
    EXPECT_EQ(script.Take(1).verb, ScriptVerb::kOmit);
    EXPECT_TRUE(script.Add("7 omit"));  // taking a line makes room for one
    EXPECT_FALSE(script.Add("7 omit"));

    CServerScript bodies;
    const std::string code = "1 code 10 ";
    EXPECT_TRUE(bodies.Add(code + std::string(SCRIPT_MAX_LINE - code.size(), 'a')));
    // Two digits more, not one: an odd number of hex digits would be refused for that reason
    // instead of for the length.
    EXPECT_FALSE(bodies.Add(code + std::string(SCRIPT_MAX_LINE - code.size() + 2, 'a')));
}
