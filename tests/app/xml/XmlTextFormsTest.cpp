/*
 * Checks the functions that turn numbers, lists, vectors, matrices and identifiers into attribute
 * text and back, with no document or file involved. Each reader takes the whole text or nothing,
 * but they report a refusal differently. The single-number readers return false and leave the
 * output alone, lists come back empty, vectors and identifiers as zero, and a matrix as the
 * identity.
 */
#include "app/xml/XmlTextForms.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>

namespace {

TEST(XmlTextFormsTest, numbersAreWrittenWithTheirFormats)
{
    EXPECT_EQ("-5", FormatXmlInt(-5));
    EXPECT_EQ("0.1", FormatXmlFloat(0.1f));
    // Floats get six significant digits, so 1234567 loses its last one and would read back as
    // 1234570.
    EXPECT_EQ("1.23457e+06", FormatXmlFloat(1234567.0f)) << "seven integer digits go to exponent form";
    EXPECT_EQ("1,-2,3", FormatXmlIntList(3, std::vector<int>{1, -2, 3}.data()));
    EXPECT_EQ("1.5,2,0", FormatXmlVector3(D3DXVECTOR3(1.5f, 2, 0)));
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    EXPECT_EQ("1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1", FormatXmlMatrix(identity));
}

TEST(XmlTextFormsTest, floatsKeepTheDecimalPointUnderACommaLocale)
{
    // The locale belongs to the whole process. If this one is not installed the call returns null
    // and changes nothing, so skipping needs no cleanup.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "no comma-decimal locale here";
    std::string written = FormatXmlFloat(2.5f);
    float read = 0;
    bool good = ReadXmlFloat("2.5", &read);
    // The locale is put back before the checks, so the tests that follow run with a decimal point
    // whatever the outcome here.
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ("2.5", written);
    EXPECT_TRUE(good);
    EXPECT_EQ(2.5f, read);
}

TEST(XmlTextFormsTest, integersAreReadOnlyWhenTheWholeTextIsOne)
{
    // A value of 99 in a refused case means that the output still holds what it was set to before
    // the call. 2147483648 is one above the largest int, and must be refused rather than wrapped
    // round or cut to the limit.
    struct Case {
        const char* text;
        bool good;
        int value;
    } cases[] = {
        {"12abc", false, 99}, {"  -7 ", true, -7},          {"+3", true, 3},        {"abc", false, 99},
        {"", false, 99},      {"-", false, 99},             {"1,5", false, 99},     {"2.5", false, 99},
        {"99999999999", false, 99}, {"-2147483648", true, INT32_MIN}, {"2147483648", false, 99},
    };
    for (const Case& c : cases) {
        int value = 99;
        EXPECT_EQ(c.good, ReadXmlInt(c.text, &value)) << c.text;
        EXPECT_EQ(c.value, value) << c.text;
    }
}

TEST(XmlTextFormsTest, floatsAreReadOnlyWhenTheWholeTextIsOne)
{
    for (const char* text : {"", " ", "1,5", "12abc", "2.5 x"}) {
        float value = 99;
        EXPECT_FALSE(ReadXmlFloat(text, &value)) << '"' << text << '"';
        EXPECT_EQ(99, value) << '"' << text << '"';
    }
    float value = 99;
    EXPECT_TRUE(ReadXmlFloat(" 2.5\t", &value));
    EXPECT_EQ(2.5f, value);
    // A negative zero is zero, and is written back as "0".
    EXPECT_TRUE(ReadXmlFloat("-0", &value));
    // Minus zero compares equal to zero, so only the sign bit can show that the sign is gone.
    EXPECT_FALSE(std::signbit(value));
    EXPECT_EQ("0", FormatXmlFloat(value));
}

TEST(XmlTextFormsTest, listsAreReadWholeOrRejected)
{
    struct Case {
        const char* text;
        std::vector<float> values;
    } cases[] = {
        {"1,2,3", {1, 2, 3}},
        {"1, 2", {1, 2}},
        {"1.5xyz,2", {}},
        {" 1.5 , 2 ", {1.5f, 2}},
        {"1,x", {}},
        {"1,2,", {}},
        {"1,,2", {}},
        {",1", {}},
        {"", {}},
        {" ", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.values, ReadXmlFloatList(c.text)) << '"' << c.text << '"';
    EXPECT_EQ(std::vector<int>({4, -5}), ReadXmlIntList("4,-5"));
    // The good 4 at the front is dropped along with the rest.
    EXPECT_TRUE(ReadXmlIntList("4,2.5x,").empty());
}

TEST(XmlTextFormsTest, vectorsAndMatricesNeedTheirExactCount)
{
    EXPECT_EQ(D3DXVECTOR3(1, 2, 3), ReadXmlVector3("1,2,3"));
    EXPECT_EQ(D3DXVECTOR2(0, 0), ReadXmlVector2("1,2,3")) << "a 3-vector text is no 2-vector";
    EXPECT_EQ(D3DXVECTOR2(1, 2), ReadXmlVector2("1, 2"));
    EXPECT_EQ(D3DXVECTOR3(0, 0, 0), ReadXmlVector3("1,2"));

    D3DXMATRIX identity, m;
    D3DXMatrixIdentity(&identity);
    EXPECT_EQ(identity, ReadXmlMatrix("1,2,3,4,5,6,7,8,9,10,11,12,13,14,15")) << "fifteen values";
    m = ReadXmlMatrix("1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16");
    // The values 1 to 16 are their own positions, so a matrix read by columns would give 5 here
    // and not 2.
    EXPECT_EQ(2.0f, m._12);
    EXPECT_EQ(13.0f, m._41) << "row order: the translation is values 13 to 15";
    D3DXMatrixTranslation(&m, 0.1f, -2.5f, 1e-7f);
    // The texts are compared, not the matrices, since writing with six digits may change the last
    // bits of a float.
    EXPECT_EQ(FormatXmlMatrix(m), FormatXmlMatrix(ReadXmlMatrix(FormatXmlMatrix(m).c_str())));
}

TEST(XmlTextFormsTest, identifiersUseThe36CharacterForm)
{
    // The eight bytes at the end make up the last two groups: two bytes give 0123 and six give
    // 456789abcdef.
    GUID id{0x01234567, 0x89ab, 0xcdef, {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef}};
    EXPECT_EQ("01234567-89ab-cdef-0123-456789abcdef", FormatXmlGuid(id));
    EXPECT_EQ(id, ReadXmlGuid("01234567-89AB-CDEF-0123-456789ABCDEF"));
    GUID zero{};
    for (const char* bad : {"", "01234567-89ab-cdef-0123-456789abcde", "01234567-89ab-cdef-0123_456789abcdef",
                            "{01234567-89ab-cdef-0123-456789abcdef}", "0123456g-89ab-cdef-0123-456789abcdef"})
        EXPECT_EQ(zero, ReadXmlGuid(bad)) << bad;
}

} // namespace
