/*
 * Exercises AI_Param, a value that can hold a number, text, vector, entity, data pointer or shared
 * list, on both valid and refused input. Tests build values, change them through public methods
 * and read them back, with Integers flattening lists for comparison. A failed check inside
 * AI_Param does not stop the test: it arrives as text in the fixture's s_reports, which has to be
 * empty after valid use and hold exactly the expected condition after misuse. Text storage passes
 * through the fixture's counting callbacks, so values that own text must be gone before teardown
 * looks for leftovers.
 */
#include "ParamFixture.h"

#include <cstring>
#include <functional>

namespace {

using testsupport::ParamFixture;

// MakeArray has to come first, since it accepts an invalid value and AddElement accepts an array.
// Returning by value loses nothing, because copies share the same list.
AI_Param ArrayOf(std::initializer_list<int> values)
{
    AI_Param array;
    array.MakeArray();
    for (int v : values)
        array.AddElement(AI_Param(v));
    return array;
}

// The integers of an array, -1 for an invalid element.
std::vector<int> Integers(const AI_Param& array)
{
    std::vector<int> values;
    // Only integer and invalid elements belong here: GetInteger on another type would add a report
    // and read as 0. A real -1 would look the same as an invalid element, so the tests store none.
    for (const AI_Param& element : *array.GetArray())
        values.push_back(element.GetType() == kAI_Invalid ? -1 : element.GetInteger());
    return values;
}

class AIParamTest : public ParamFixture {};

TEST_F(AIParamTest, settingAndInsertingBeyondTheEndGrowTheListWithInvalidValues)
{
    // Each change runs on a fresh list. InsertElement(3) on {1} fills places 1 and 2 with invalid
    // values before storing 9, while on five elements it pushes 4 and 5 back by one. EnsureSize
    // returns the size that results, so asking three elements for 2 gives 3. The last two cases
    // read from the very list they enlarge, so the source must survive that list's storage moving.
    struct Case {
        const char* name;
        std::initializer_list<int> before;
        std::function<void(AI_Param&)> change;
        std::vector<int> after;
    } cases[] = {
        {"SetElement(5) on empty", {}, [](AI_Param& a) { a.SetElement(5, AI_Param(9)); }, {-1, -1, -1, -1, -1, 9}},
        {"SetElement(1) replaces", {1, 2, 3}, [](AI_Param& a) { a.SetElement(1, AI_Param(9)); }, {1, 9, 3}},
        {"InsertElement(3) on one", {1}, [](AI_Param& a) { a.InsertElement(3, AI_Param(9)); }, {1, -1, -1, 9}},
        {"InsertElement(3) on five", {1, 2, 3, 4, 5}, [](AI_Param& a) { a.InsertElement(3, AI_Param(9)); },
         {1, 2, 3, 9, 4, 5}},
        {"RemoveElement(0)", {1, 2, 3}, [](AI_Param& a) { a.RemoveElement(0); }, {2, 3}},
        {"EnsureSize smaller keeps", {1, 2, 3}, [](AI_Param& a) { EXPECT_EQ(3, a.EnsureSize(2)); }, {1, 2, 3}},
        {"EnsureSize larger grows", {1}, [](AI_Param& a) { EXPECT_EQ(3, a.EnsureSize(3)); }, {1, -1, -1}},
        {"Resize shrinks", {1, 2, 3}, [](AI_Param& a) { a.Resize(1); }, {1}},
        {"AppendArray of itself", {1, 2}, [](AI_Param& a) { a.AppendArray(a); }, {1, 2, 1, 2}},
        {"SetElement from its own list", {1, 2}, [](AI_Param& a) { a.SetElement(4, (*a.GetArray())[0]); },
         {1, 2, -1, -1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AI_Param array = ArrayOf(c.before);
        c.change(array);
        EXPECT_EQ(c.after, Integers(array));
    }
    // Growing past the end is valid use and must report nothing. The streamed front() is evaluated
    // only when the expectation fails, which means there is an entry to read.
    EXPECT_TRUE(s_reports.empty()) << s_reports.front();
}

TEST_F(AIParamTest, copiesOfAnArrayShareOneList)
{
    // All three values see one list: it starts as {1}, copy appends 2, and assigned overwrites
    // place 0 with 7, so first reads {7, 2} without being touched itself.
    AI_Param first = ArrayOf({1});
    AI_Param copy(first);
    copy.AddElement(AI_Param(2));
    AI_Param assigned;
    assigned = first;
    assigned.SetElement(0, AI_Param(7));
    EXPECT_EQ((std::vector<int>{7, 2}), Integers(first));
    // A handle outlives the value it came from.
    AI_ArrayHandle handle = AI_Param(first).GetArray();
    // Clearing the three values leaves handle as the remaining owner, so the list read through
    // again can only be the one it kept alive.
    first = AI_Param();
    copy = AI_Param();
    assigned = AI_Param();
    AI_Param again(handle);
    EXPECT_EQ((std::vector<int>{7, 2}), Integers(again));
}

TEST_F(AIParamTest, everyTextIsFreedOnceThroughTheCallbacksAndConstantsNever)
{
    static const char kConstant[] = "borrowed";
    {
        // The inner block ends the life of every value before the counters are compared below.
        AI_Param owned("hello");
        AI_Param copy(owned);
        // Compares addresses, not characters: a copy of owned text gets storage of its own, so
        // each of the two can free its text.
        EXPECT_NE(owned.GetString(), copy.GetString());
        EXPECT_STREQ("hello", copy.GetString());
        AI_Param assigned("old");
        assigned = owned;
        // The reference makes the next line a true self-assignment, which must not free the text
        // before reading it.
        const AI_Param& itself = assigned;
        assigned = itself;
        // Its own text, which the setter must not free before copying.
        assigned.SetString(assigned.GetString());
        EXPECT_STREQ("hello", assigned.GetString());
        // Replaces owned text with a borrowed pointer: "hello" has to be freed here, and kConstant
        // must never reach the free callback.
        assigned.SetStrConst(kConstant);
        AI_Param constant;
        constant.SetStrConst(kConstant);
        AI_Param constantCopy(constant);
        // The same address is expected, as copying a constant copies the pointer and allocates
        // nothing.
        EXPECT_EQ(kConstant, constantCopy.GetString());
        AI_Param list;
        list.MakeArray();
        list.AddElement(owned);
        // Places 1 and 2 become invalid and "x" lands at 3. Shrinking to one element then drops
        // "x", whose text must be freed with it.
        list.SetElement(3, AI_Param("x"));
        list.Resize(1);
        AI_Param retyped("gone when retyped");
        // Changing the type releases the text and starts the integer at 0 instead of showing what
        // is left of the pointer.
        retyped.SetType(kAI_Integer);
        EXPECT_EQ(0, retyped.GetInteger());
    }
    EXPECT_EQ(m_callbacks.m_nAllocations, m_callbacks.m_nFrees);
    // Keeps the equality above from passing as 0 == 0. Eight are expected without extra copies:
    // owned, copy, "old", its replacement, the SetString copy, the list's "hello", "x" and the
    // retyped text. More are allowed, since storing a temporary in a list may copy it again.
    EXPECT_GE(m_callbacks.m_nAllocations, 8);
    EXPECT_TRUE(s_reports.empty());
}

TEST_F(AIParamTest, aTypeChangedToTextStartsEmptyNotFromTheOldBits)
{
    // If these bits survived the change to text, GetString would return them as an address and the
    // comparison would read arbitrary memory.
    AI_Param value(0x12345678);
    value.SetType(kAI_String);
    EXPECT_STREQ("", value.GetString());
    value.SetType(kAI_StrConst);
    EXPECT_STREQ("", value.GetString());
    // The same rule for lists: GetSize needs a real, empty list behind the value, not the bits of
    // 1.0f.
    AI_Param array(1.0f);
    array.SetType(kAI_Array);
    EXPECT_EQ(0, array.GetSize());
    EXPECT_TRUE(s_reports.empty());
}

TEST_F(AIParamTest, tablesGrowAndGiveTheirColumns)
{
    AI_Param table;
    table.MakeArray();
    // A table is a list of row lists, so with no rows there is no column to count; the answer is 0
    // and not a report.
    EXPECT_EQ(0, table.GetColumnCount());
    table.SetTableSize(2, 3);
    ASSERT_EQ(2, table.GetRowCount());
    ASSERT_EQ(3, table.GetColumnCount());
    for (int r = 0; r < 2; ++r)
        EXPECT_EQ((std::vector<int>{-1, -1, -1}), Integers(table.GetRow(r)));

    // Row 3 is past the two existing rows, so the table grows to four. Column 1 then reads invalid
    // for rows 0 to 2 and 5 for row 3.
    table.SetCell(3, 1, AI_Param(5));
    EXPECT_EQ(4, table.GetRowCount());
    EXPECT_EQ(5, table.GetCell(3, 1).GetInteger());
    EXPECT_EQ((std::vector<int>{-1, -1, -1, 5}), Integers(table.GetColumn(1)));

    // The new column brings one value for each of the four rows. Removing it again restores the
    // old width of three, which the added row matches.
    table.InsertColumn(0, ArrayOf({10, 11, 12, 13}));
    EXPECT_EQ((std::vector<int>{10, 11, 12, 13}), Integers(table.GetColumn(0)));
    table.RemoveColumn(0);
    table.AddRow(ArrayOf({1, 2, 3}));
    EXPECT_EQ(5, table.GetRowCount());
    EXPECT_EQ((std::vector<int>{1, 2, 3}), Integers(table.GetRow(4)));
    EXPECT_TRUE(s_reports.empty()) << s_reports.front();
}

TEST_F(AIParamTest, aWrongTypeIsReportedAndLeavesTheValueAlone)
{
    // A refused getter returns the zero value of its type, and a refused setter changes nothing.
    // Setters accept an invalid value as well as their own type, which is why their conditions are
    // longer. The report strings are compared character by character, spacing included, so
    // rewording a check in AI_Param means changing its row here.
    struct Case {
        AI_Param value;
        std::function<void(AI_Param&)> access;
        const char* report;
    } cases[] = {
        {AI_Param(1.5f), [](AI_Param& v) { EXPECT_EQ(0, v.GetInteger()); }, "type==kAI_Integer"},
        {AI_Param(2), [](AI_Param& v) { EXPECT_EQ(0.0f, v.GetFloat()); }, "type==kAI_Float"},
        {AI_Param(2), [](AI_Param& v) { EXPECT_FALSE(v.GetBoolean()); }, "type==kAI_Boolean"},
        {AI_Param(2), [](AI_Param& v) { EXPECT_STREQ("", v.GetString()); },
         "(type==kAI_String) || (type==kAI_StrConst)"},
        {AI_Param(2), [](AI_Param& v) { EXPECT_EQ(0, int(v.GetEntity())); }, "type==kAI_Entity"},
        {AI_Param(2), [](AI_Param& v) { EXPECT_EQ(0.0f, v.GetVector().x); }, "type==kAI_Vector"},
        {AI_Param(2), [](AI_Param& v) { EXPECT_EQ(nullptr, v.GetData()); }, "type==kAI_Data"},
        {AI_Param(2), [](AI_Param& v) { EXPECT_EQ(0u, v.GetArray()->size()); }, "type == kAI_Array"},
        {AI_Param(2), [](AI_Param& v) { *v.FloatRef() = 9.0f; }, "type==kAI_Float"},
        {AI_Param("text"), [](AI_Param& v) { v.SetFloat(1.0f); }, "(type==kAI_Float) || (type==kAI_Invalid)"},
        {AI_Param("text"), [](AI_Param& v) { v.SetInteger(1); }, "(type==kAI_Integer) || (type==kAI_Invalid)"},
        {AI_Param(2), [](AI_Param& v) { v.SetString("a"); },
         "(type==kAI_String) || (type==kAI_StrConst) || (type==kAI_Invalid)"},
        {AI_Param(2), [](AI_Param& v) { v.SetBoolean(true); }, "(type==kAI_Boolean) || (type==kAI_Invalid)"},
        {AI_Param(2), [](AI_Param& v) { v.SetVector(1, 2, 3); }, "(type==kAI_Vector) || (type==kAI_Invalid)"},
        {AI_Param(2), [](AI_Param& v) { v.SetData(nullptr); }, "(type==kAI_Data) || (type==kAI_Invalid)"},
        {AI_Param(2), [](AI_Param& v) { v.SetEntity(AI_EntityId{3}); }, "(type==kAI_Entity) || (type==kAI_Invalid)"},
        {AI_Param(2), [](AI_Param& v) { v.MakeArray(); }, "type == kAI_Invalid"},
        {AI_Param(2), [](AI_Param& v) { v.SetArray(nullptr); }, "(type == kAI_Invalid) || (type == kAI_Array)"},
        {AI_Param(2), [](AI_Param& v) { v.AddElement(AI_Param(1)); }, "type == kAI_Array"},
        {AI_Param(2), [](AI_Param& v) { EXPECT_EQ(0, v.GetSize()); }, "type == kAI_Array"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.report);
        // s_reports is shared and keeps growing, so it is emptied per case; the exact comparison
        // below then also proves that one access makes one report.
        s_reports.clear();
        const AI_ParamType type = c.value.GetType();
        c.access(c.value);
        EXPECT_EQ(std::vector<std::string>{std::string("ai_params: ") + c.report}, s_reports);
        EXPECT_EQ(type, c.value.GetType());
    }
    // Places 8 and 9 are the FloatRef and SetFloat rows, so a row added above them shifts these
    // indices. The 9.0f written through FloatRef must have landed outside the value, which still
    // holds 2.
    EXPECT_EQ(2, cases[8].value.GetInteger());
    EXPECT_STREQ("text", cases[9].value.GetString());
}

TEST_F(AIParamTest, elementAccessRefusesIndicesBeforeAndAfterTheList)
{
    // The list has two elements, so 2 is the first index past the end. Reading and removing refuse
    // it, while setting and inserting have no such upper check because they grow the list. Their
    // limit is kMaxArraySize, which turns away 1 << 30 before the list is enlarged.
    struct Case {
        std::function<void(AI_Param&)> access;
        const char* report;
    } cases[] = {
        {[](AI_Param& a) { EXPECT_EQ(kAI_Invalid, a.GetElement(-1).GetType()); }, "index >= 0"},
        {[](AI_Param& a) { EXPECT_EQ(kAI_Invalid, a.GetElement(2).GetType()); }, "index < (int) _arrayList->size()"},
        {[](AI_Param& a) { a.RemoveElement(-1); }, "index >= 0"},
        {[](AI_Param& a) { a.RemoveElement(2); }, "index < (int) _arrayList->size()"},
        {[](AI_Param& a) { a.SetElement(-3, AI_Param(9)); }, "index >= 0"},
        {[](AI_Param& a) { a.InsertElement(-1, AI_Param(9)); }, "index >= 0"},
        {[](AI_Param& a) { a.Resize(-1); }, "n >= 0"},
        {[](AI_Param& a) { a.SetElement(1 << 30, AI_Param(9)); }, "n <= kMaxArraySize"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        s_reports.clear();
        AI_Param array = ArrayOf({1, 2});
        c.access(array);
        EXPECT_EQ(std::vector<std::string>{std::string("ai_params: ") + c.report}, s_reports);
        // A refused call must leave no partial change, such as padding added before the index was
        // rejected.
        EXPECT_EQ((std::vector<int>{1, 2}), Integers(array));
    }
}

} // namespace
