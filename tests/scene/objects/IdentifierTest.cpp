/*
 * Checks how scene objects get their UUIDs and are found by them, and how a UUID is turned into
 * text and back. An object's identifier stays nil until GetUUID(true) asks for one, and FindByUUID
 * stops finding it once the object is deleted. The text tests need no scene and work on the
 * platform conversions alone.
 */
#include "SceneProbe.h"

#include <cstring>

namespace {

using namespace scenetest;

using IdentifierTest = SceneTest;

TEST_F(IdentifierTest, isMadeOnFirstRequestAndStaysTheSame)
{
    CProbe* a = Make("a");
    CProbe* b = Make("b");
    const UUID* pId = a->GetUUID(false);
    EXPECT_TRUE(platform::IsNilUuid(*pId));

    // A copy, because the id is still needed for the lookup after a is deleted.
    const UUID first = *a->GetUUID(true);
    EXPECT_FALSE(platform::IsNilUuid(first));
    EXPECT_TRUE(first == *a->GetUUID(true));
    EXPECT_TRUE(first == *a->GetUUID(false));
    EXPECT_FALSE(first == *b->GetUUID(true));

    EXPECT_EQ(a, CGameObject::FindByUUID(&first));
    EXPECT_EQ(b, CGameObject::FindByUUID(b->GetUUID(false)));
    delete a;
    EXPECT_EQ(nullptr, CGameObject::FindByUUID(&first));
}

TEST(UuidTextTest, roundTripsInTheStandardForm)
{
    UUID id;
    UuidCreate(&id);
    const std::string text = platform::UuidToText(id);
    ASSERT_EQ(36u, text.size());
    for (size_t i : {8u, 13u, 18u, 23u})
        EXPECT_EQ('-', text[i]);
    // The text is written in lower case; the upper-case copy below shows that reading takes
    // either.
    EXPECT_EQ(std::string::npos, text.find_first_not_of("0123456789abcdef-"));

    std::string upper = text;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    UUID back;
    EXPECT_TRUE(platform::UuidFromText(upper.c_str(), &back));
    EXPECT_TRUE(back == id);
}

TEST(UuidTextTest, onlyTheBareFormIsRead)
{
    const char* unreadable[] = {
        "{6f1c8a52-3b0e-4c4a-9d2e-7a3b5c1d9e0f}",
        "6f1c8a52-3b0e-4c4a-9d2e-7a3b5c1d9e0",
        "6f1c8a52-3b0e-4c4a-9d2e-7a3b5c1d9e0g",
        "",
        nullptr,
    };
    for (const char* text : unreadable) {
        SCOPED_TRACE(text ? text : "null");
        UUID id;
        // Starts from a real id, so that a failed read that wrote to its output would show.
        UuidCreate(&id);
        const UUID before = id;
        EXPECT_FALSE(platform::UuidFromText(text, &id));
        EXPECT_TRUE(before == id);
    }
    UUID zero;
    UuidCreate(&zero);
    EXPECT_TRUE(platform::UuidFromText("00000000-0000-0000-0000-000000000000", &zero));
    EXPECT_TRUE(platform::IsNilUuid(zero));
}

} // namespace
