/*
 * Checks the path from grammar XML to a parsed phrase: the reader turns the text into a list of
 * rules, which is then either written out as JSGF or matched against decoded words. Tests that
 * need the sample grammar read it afresh, so they share no state. Active rules are given by their
 * index in that list, which is their order in the XML (0 Turn, 1 Page, 2 Number, 3 Halt), and not
 * by their id attribute; reordering the sample therefore breaks the index lists in the tests.
 */
#include "platform/speech/GrammarReader.h"
#include "platform/speech/JsgfWriter.h"
#include "platform/speech/PhraseParser.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using namespace platform::speech;

// Words with and without properties, an optional word, a reference to a
// rule defined later, a mispronunciation (negative value), a property
// without a string and a rule that cannot be activated on its own.
const char* const kGrammar = R"(<?xml version="1.0"?>
<Grammar>
  <Rule name="Turn" id="1" top="yes">
    <Optional>please</Optional> Turn
    <OneOf>
      <Item property="1" value="1" string="Left">left</Item>
      <Item property="1" value="-2" string="Right">rite</Item>
      <Item property="1" value="2" string="Right">right</Item>
    </OneOf>
  </Rule>
  <Rule name="Page" id="3" top="yes">
    show page <RuleRef name="Number" property="5" value="0" string="Page"/>
  </Rule>
  <Rule name="Number" id="7">
    <OneOf>
      <Item property="2" value="1" string="One">one</Item>
      <Item property="2" value="3" string="Three">three</Item>
    </OneOf>
  </Rule>
  <Rule name="Halt" top="yes"><Phrase property="9" value="4">stop now</Phrase></Rule>
</Grammar>)";

Grammar ReadGrammar()
{
    Grammar grammar;
    std::string error;
    // EXPECT and not ASSERT, because the ASSERT macros return without a value and cannot stand in
    // a function that has a result. After a failure the caller goes on with whatever is in the
    // grammar.
    EXPECT_TRUE(GrammarReader::ReadBytes(kGrammar, &grammar, &error)) << error;
    return grammar;
}

// Splits at runs of whitespace, so an empty text gives an empty list of words.
std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream stream(text);
    std::string word;
    while (stream >> word)
        words.push_back(word);
    return words;
}

// Collects indices, not ids: for the sample grammar {0, 1, 3}, since Number has no top attribute.
std::vector<int> AllTopRules(const Grammar& grammar)
{
    std::vector<int> rules;
    for (size_t i = 0; i < grammar.rules.size(); ++i) {
        if (grammar.rules[i].topLevel)
            rules.push_back(static_cast<int>(i));
    }
    return rules;
}

TEST(SpeechGrammarTest, aGrammarFileReadsIntoRulesAndCompilesToJsgf)
{
    Grammar grammar = ReadGrammar();
    // Fatal, because the lines after it index into the rules.
    ASSERT_EQ(grammar.rules.size(), 4u);
    EXPECT_EQ(grammar.rules[0].name, "Turn");
    EXPECT_EQ(grammar.rules[0].id, 1);
    EXPECT_TRUE(grammar.rules[0].topLevel);
    EXPECT_FALSE(grammar.rules[2].topLevel);

    // Only the active rules and what they reach are compiled; words in lower
    // case, rules under generated names.
    std::string jsgf = JsgfWriter::Write(grammar, {1});
    // Page is index 1 and reaches Number, index 2, in agreement with the names r1 and r2. Turn,
    // index 0, is neither active nor reached, so r0 must not appear.
    EXPECT_NE(jsgf.find("public <command> = <r1>;"), std::string::npos) << jsgf;
    EXPECT_NE(jsgf.find("<r1> = ( show page <r2> );"), std::string::npos) << jsgf;
    EXPECT_NE(jsgf.find("<r2> = ( ( ( one ) | ( three ) ) );"), std::string::npos) << jsgf;
    EXPECT_EQ(jsgf.find("<r0>"), std::string::npos) << jsgf;
    EXPECT_NE(JsgfWriter::Write(grammar, {0}).find("[ ( please ) ] turn"), std::string::npos);
    // With no active rule the result is an empty string, not a grammar whose command has no
    // alternatives.
    EXPECT_EQ(JsgfWriter::Write(grammar, {}), "");
}

TEST(SpeechGrammarTest, malformedGrammarsAreRefusedWithTheRuleNamed)
{
    // The message is only a part of the expected error, looked up with find, so the text around it
    // may change without breaking a row.
    struct Case {
        const char* xml;
        const char* message;
    } cases[] = {
        {"not xml", "not a readable XML file"},
        {"<Rules/>", "the root element is not Grammar"},
        {"<Grammar><Rule>a</Rule></Grammar>", "a rule without a name"},
        {"<Grammar><Rule name='A'>a</Rule><Rule name='A'>b</Rule></Grammar>", "used twice"},
        {"<Grammar><Rule name='A'><RuleRef name='B'/></Rule></Grammar>", "rule \"A\": a reference to the unknown rule \"B\""},
        {"<Grammar><Rule name='A'><RuleRef name='B'/></Rule><Rule name='B'>b <RuleRef name='A'/></Rule></Grammar>",
         "lead back to it"},
        {"<Grammar><Rule name='A'><RuleRef name='A'/></Rule></Grammar>", "lead back to it"},
        {"<Grammar><Rule name='A'></Rule></Grammar>", "rule \"A\": an empty Rule"},
        {"<Grammar><Rule name='A'><Optional/></Rule></Grammar>", "an empty Optional"},
        {"<Grammar><Rule name='A'><OneOf>a b</OneOf></Rule></Grammar>", "words directly inside OneOf"},
        {"<Grammar><Rule name='A'><Choice>a</Choice></Rule></Grammar>", "unknown element Choice"},
        {"<Grammar><Rule name='A'>turn; left</Rule></Grammar>", "the word \"turn;\""},
        {"<Grammar><Rule name='A'>gr\xc3\xbc\xc3\x9f</Rule></Grammar>", "has a character a word cannot have"},
        {"<Grammar><Rule name='A' id='x1'>a</Rule></Grammar>", "id \"x1\" is not an integer"},
        {"<Grammar><Rule name='A'><Item property='1' value='99999999999'>a</Item></Rule></Grammar>",
         "value \"99999999999\" is out of range"},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that rules or an error left by one row cannot decide the
        // next.
        Grammar grammar;
        std::string error;
        EXPECT_FALSE(GrammarReader::ReadBytes(c.xml, &grammar, &error)) << c.xml;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.xml << " gave: " << error;
        // A refused grammar leaves no rules behind, even where a good rule came before the bad
        // one, as with the name used twice.
        EXPECT_TRUE(grammar.rules.empty()) << c.xml;
    }
}

TEST(SpeechGrammarTest, deepReferenceChainsAreRefused)
{
    std::string xml = "<Grammar>";
    // R0 refers to R1 and so on up to R39, which refers to R40. Each reference has its target and
    // none leads back, so only the depth of the chain is left as a ground for refusal.
    for (int i = 0; i < 40; ++i)
        xml += "<Rule name='R" + std::to_string(i) + "'>w <RuleRef name='R" + std::to_string(i + 1) + "'/></Rule>";
    // Closes the chain; without R40 the last reference would be to an unknown rule, which is
    // refused for another reason.
    xml += "<Rule name='R40'>end</Rule></Grammar>";
    Grammar grammar;
    std::string error;
    EXPECT_FALSE(GrammarReader::ReadBytes(xml, &grammar, &error));
    EXPECT_NE(error.find("nest too deep"), std::string::npos) << error;
}

TEST(SpeechGrammarTest, decodedWordsGiveTheRuleTreeAndProperties)
{
    Grammar grammar = ReadGrammar();
    std::optional<ParsedPhrase> phrase = PhraseParser::Parse(grammar, AllTopRules(grammar), Words("show page three"));
    ASSERT_TRUE(phrase);
    EXPECT_EQ(phrase->topRule.name, "Page");
    EXPECT_EQ(phrase->topRule.id, 3);
    // The words are numbered from 0: show 0, page 1, three 2. The span of Page takes in the word
    // matched by its child, so it starts at 0 with 3 words, while Number starts at 2 with 1.
    EXPECT_EQ(phrase->topRule.firstElement, 0);
    EXPECT_EQ(phrase->topRule.elementCount, 3);
    ASSERT_EQ(phrase->topRule.children.size(), 1u);
    const PhraseRule& child = phrase->topRule.children[0];
    EXPECT_EQ(child.name, "Number");
    EXPECT_EQ(child.id, 7);
    EXPECT_EQ(child.firstElement, 2);
    EXPECT_EQ(child.elementCount, 1);
    // The property on the reference and the one inside the referenced rule
    // start together: the wider comes first.
    ASSERT_EQ(phrase->properties.size(), 2u);
    // Id 5 sits on the reference in Page and id 2 on the item in Number. Value 3 shows that the
    // second item was the one chosen.
    EXPECT_EQ(phrase->properties[0].id, 5);
    EXPECT_EQ(phrase->properties[0].string, "Page");
    EXPECT_EQ(phrase->properties[1].id, 2);
    EXPECT_EQ(phrase->properties[1].value, 3);
    EXPECT_EQ(phrase->properties[1].string, "Three");
    EXPECT_EQ(phrase->properties[1].firstElement, 2);
    EXPECT_EQ(phrase->properties[1].elementCount, 1);
}

TEST(SpeechGrammarTest, phrasesMatchOnlyWholeAndOnlyActiveRules)
{
    Grammar grammar = ReadGrammar();
    // The last column is the index of the word where the property starts: left is word 1 in "turn
    // left" but word 2 once "please" stands before it. The rows without a rule cover an inactive
    // rule, a phrase cut short, a word too many, an optional word said twice and no words at all.
    struct Case {
        const char* words;
        std::vector<int> active;
        const char* rule; // null: no match
        int propertyValue;
        int propertyFirst;
    } cases[] = {
        {"turn left", {0}, "Turn", 1, 1},
        {"please turn left", {0}, "Turn", 1, 2},
        {"turn rite", {0}, "Turn", -2, 1},
        {"stop now", {0, 3}, "Halt", 4, 0},
        {"turn left", {1, 3}, nullptr, 0, 0},
        {"turn", {0}, nullptr, 0, 0},
        {"turn left now", {0}, nullptr, 0, 0},
        {"please please turn left", {0}, nullptr, 0, 0},
        {"", {0, 1, 3}, nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        std::optional<ParsedPhrase> phrase = PhraseParser::Parse(grammar, c.active, Words(c.words));
        if (!c.rule) {
            EXPECT_FALSE(phrase) << c.words;
            // There is no phrase to look into, and the checks below dereference it.
            continue;
        }
        ASSERT_TRUE(phrase) << c.words;
        EXPECT_EQ(phrase->topRule.name, c.rule) << c.words;
        ASSERT_EQ(phrase->properties.size(), 1u) << c.words;
        EXPECT_EQ(phrase->properties[0].value, c.propertyValue) << c.words;
        EXPECT_EQ(phrase->properties[0].firstElement, c.propertyFirst) << c.words;
    }
}

TEST(SpeechGrammarTest, aPropertyWithoutStringKeepsItsValue)
{
    Grammar grammar = ReadGrammar();
    std::optional<ParsedPhrase> phrase = PhraseParser::Parse(grammar, {3}, Words("stop now"));
    ASSERT_TRUE(phrase);
    ASSERT_EQ(phrase->properties.size(), 1u);
    // Tests whether a string is present at all, so an attribute left out differs from one that is
    // empty.
    EXPECT_FALSE(phrase->properties[0].string);
    // The property sits on the Phrase element and so covers both of its words.
    EXPECT_EQ(phrase->properties[0].elementCount, 2);
}

} // namespace
