/*
 * Checks that a scene object gets its UUID on demand and can be found by it, and that UUIDs
 * survive conversion to text and back. GetUUID(false) just reports the present value,
 * GetUUID(true) creates one if needed, and FindByUUID finds the object until it is deleted.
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

    // Copied by value, because it is still needed for the lookup after a has been deleted.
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
    EXPECT_EQ(std::string::npos, text.find_first_not_of("0123456789abcdef-"));

    // The output is lower case, but reading must accept upper case too.
    std::string upper = text;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    UUID back;
    EXPECT_TRUE(platform::UuidFromText(upper.c_str(), &back));
    EXPECT_TRUE(back == id);
}

TEST(UuidTextTest, unreadableTextGivesTheZeroIdentifier)
{
    struct Case {
        const char* text;
        bool readable;
    } cases[] = {
        {"00000000-0000-0000-0000-000000000000", true},
        {"{6f1c8a52-3b0e-4c4a-9d2e-7a3b5c1d9e0f}", false},
        {"6f1c8a52-3b0e-4c4a-9d2e-7a3b5c1d9e0", false},
        {"6f1c8a52-3b0e-4c4a-9d2e-7a3b5c1d9e0g", false},
        {"", false},
        {nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "null");
        UUID id;
        // Filled with a non-zero pattern, so a zero result proves that a failed read clears the
        // output instead of leaving it untouched.
        std::memset(&id, 0xAB, sizeof(id));
        EXPECT_EQ(c.readable, platform::UuidFromText(c.text, &id));
        EXPECT_TRUE(platform::IsNilUuid(id));
    }
}

} // namespace
