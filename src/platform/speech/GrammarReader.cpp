/*
 * Reads a command grammar from XML into a Grammar, from a file or from bytes. Reader works in
 * three passes: it collects the heads of all rules, then reads their bodies, then follows the
 * references to find cycles. The heads come first so that a body can refer to a rule further down
 * the document. The first error ends the reading: Fail sets the message and returns false, each
 * caller passes that on, and ReadDocument hands back an empty grammar.
 */
#include "platform/speech/GrammarReader.h"

#include "platform/math/NumberText.h"
#include "platform/xml/Dom.h"

#include <climits>
#include <cstdlib>

namespace platform::speech {

namespace {

namespace xml = platform::xml;

// Serves one document: it appends to the grammar it is given, which must be empty, and its
// expansion count is never reset.
class Reader {
public:
    Reader(Grammar* pGrammar, std::string* pError) : m_pGrammar(pGrammar), m_pError(pError) {}

    bool Read(xml::Node* document)
    {
        xml::Node* root = FirstElement(document);
        if (!root || !xml::NameEquals(root, "Grammar", false))
            return Fail("the root element is not Grammar");
        return CollectRules(root) && ReadBodies(root) && CheckCycles();
    }

private:
    // Skips nodes that are no elements, such as comments before the root.
    static xml::Node* FirstElement(xml::Node* parent)
    {
        for (xml::Node* node = xml::GetFirstChild(parent); node; node = xml::GetNextSibling(node)) {
            if (xml::GetType(node) == xml::kElementNode)
                return node;
        }
        return nullptr;
    }

    // Returns false so that callers can fail in one statement. While m_rule is set the message
    // names the rule, as in: rule "move": id "x" is not an integer.
    bool Fail(const std::string& message)
    {
        *m_pError = m_rule.empty() ? message : "rule \"" + m_rule + "\": " + message;
        return false;
    }

    // Adds one rule for each element, with its body still empty. ReadBodies relies on this order
    // and on any other element being refused.
    bool CollectRules(xml::Node* root)
    {
        for (xml::Node* node = xml::GetFirstChild(root); node; node = xml::GetNextSibling(node)) {
            if (xml::GetType(node) != xml::kElementNode)
                continue;
            if (!xml::NameEquals(node, "Rule", false))
                return Fail("unknown element " + xml::GetName(node) + " in Grammar");
            GrammarRule rule;
            rule.name = xml::GetAttribute(node, "name").value_or("");
            if (rule.name.empty())
                return Fail("a rule without a name");
            if (m_pGrammar->FindRule(rule.name) >= 0)
                return Fail("the rule name \"" + rule.name + "\" is used twice");
            // Set only while the id is read; left set, it would blame this rule for an error in
            // the next one's head.
            m_rule = rule.name;
            if (!ReadInteger(node, "id", &rule.id))
                return false;
            // Only the exact text "yes" makes a rule top-level; a missing attribute or "Yes" does
            // not.
            rule.topLevel = xml::GetAttribute(node, "top").value_or("") == "yes";
            m_rule.clear();
            m_pGrammar->rules.push_back(rule);
        }
        return true;
    }

    bool ReadBodies(xml::Node* root)
    {
        size_t index = 0;
        for (xml::Node* node = xml::GetFirstChild(root); node; node = xml::GetNextSibling(node)) {
            if (xml::GetType(node) != xml::kElementNode)
                continue;
            // The index matches because CollectRules walked the same elements in the same order.
            // The reference stays valid since no rule is added during this pass.
            GrammarRule& rule = m_pGrammar->rules[index++];
            m_rule = rule.name;
            if (!ReadSequence(node, &rule.body))
                return false;
        }
        m_rule.clear();
        return true;
    }

    // A missing attribute is no error and leaves *pValue as it was, so the default of 0 stands.
    // Text such as "12a" fails, and so does 2147483648, one above INT_MAX.
    bool ReadInteger(xml::Node* element, const char* name, int* pValue)
    {
        std::optional<std::string> text = xml::GetAttribute(element, name);
        if (!text)
            return true;
        long long value = 0;
        const WholeDecimal read = ParseWholeDecimalInteger(text->c_str(), INT_MIN, INT_MAX, &value);
        if (read == WholeDecimal::kOutOfRange)
            return Fail(std::string(name) + " \"" + *text + "\" is out of range");
        if (read != WholeDecimal::kNumber)
            return Fail(std::string(name) + " \"" + *text + "\" is not an integer");
        *pValue = static_cast<int>(value);
        return true;
    }

    // Counts each word and each element inside a rule over the whole document, not per rule; the
    // Rule elements themselves are not counted.
    bool Count()
    {
        if (++m_expansions > GrammarReader::kMaxExpansions)
            return Fail("the grammar is too large");
        return true;
    }

    bool ReadProperty(xml::Node* element, Expansion* pExpansion)
    {
        // Without a "property" attribute, "value" and "string" are not looked at.
        if (!xml::GetAttribute(element, "property"))
            return true;
        GrammarProperty property;
        if (!ReadInteger(element, "property", &property.id) || !ReadInteger(element, "value", &property.value))
            return false;
        property.string = xml::GetAttribute(element, "string");
        pExpansion->property = property;
        return true;
    }

    // The children of a sequence element: words and expansion elements.
    bool ReadSequence(xml::Node* element, Expansion* pSequence)
    {
        pSequence->kind = Expansion::Kind::Sequence;
        for (xml::Node* node = xml::GetFirstChild(element); node; node = xml::GetNextSibling(node)) {
            // Comments and other kinds of node match neither branch and are passed over.
            int type = xml::GetType(node);
            if (type == xml::kTextNode || type == xml::kCDataSectionNode) {
                if (!ReadWords(xml::GetValue(node).value_or(""), pSequence))
                    return false;
            } else if (type == xml::kElementNode) {
                Expansion child;
                if (!ReadElement(node, &child))
                    return false;
                pSequence->children.push_back(std::move(child));
            }
        }
        // Text of white space alone adds no child, so a rule holding nothing else fails here too.
        if (pSequence->children.empty())
            return Fail("an empty " + xml::GetName(element));
        return true;
    }

    // Adds one Word for each run of other characters. In " go  north" the first round finds start
    // 1 and end 3, giving "go"; the next begins at 3, finds start 5 and, with no space after it,
    // ends at the text's size, giving "north".
    bool ReadWords(const std::string& text, Expansion* pSequence)
    {
        size_t pos = 0;
        while (pos < text.size()) {
            size_t start = text.find_first_not_of(" \t\r\n", pos);
            if (start == std::string::npos)
                break;
            size_t end = text.find_first_of(" \t\r\n", start);
            if (end == std::string::npos)
                end = text.size();
            Expansion word;
            word.kind = Expansion::Kind::Word;
            word.word = text.substr(start, end - start);
            if (!NormaliseWord(&word.word) || !Count())
                return false;
            pSequence->children.push_back(std::move(word));
            pos = end;
        }
        return true;
    }

    // Lowers ASCII letters in place, matching the lower case that recognised words are given.
    // Letters beyond ASCII are refused, as is punctuation with a meaning in JSGF, such as "|" or
    // "<". As the change is made while checking, the message for "Go!" shows "go!".
    bool NormaliseWord(std::string* pWord)
    {
        for (char& c : *pWord) {
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
            bool allowed = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '\'' || c == '.'
                           || c == '-' || c == '_';
            if (!allowed)
                return Fail("the word \"" + *pWord + "\" has a character a word cannot have");
        }
        return true;
    }

    // The property is read before the kind is known, so every kind of element can carry one.
    bool ReadElement(xml::Node* element, Expansion* pExpansion)
    {
        if (!Count() || !ReadProperty(element, pExpansion))
            return false;
        if (xml::NameEquals(element, "Item", false) || xml::NameEquals(element, "Phrase", false))
            return ReadSequence(element, pExpansion);
        if (xml::NameEquals(element, "Optional", false)) {
            // The contents go into a sequence of their own, so an Optional has exactly one child
            // however many words it holds, and its property stays on the outer node.
            Expansion sequence;
            if (!ReadSequence(element, &sequence))
                return false;
            pExpansion->kind = Expansion::Kind::Optional;
            pExpansion->children.push_back(std::move(sequence));
            return true;
        }
        if (xml::NameEquals(element, "OneOf", false))
            return ReadAlternatives(element, pExpansion);
        if (xml::NameEquals(element, "RuleRef", false)) {
            std::string name = xml::GetAttribute(element, "name").value_or("");
            pExpansion->kind = Expansion::Kind::RuleRef;
            // The index is final, because all rules were collected before any body is read.
            pExpansion->rule = m_pGrammar->FindRule(name);
            if (pExpansion->rule < 0)
                return Fail("a reference to the unknown rule \"" + name + "\"");
            return true;
        }
        return Fail("unknown element " + xml::GetName(element));
    }

    bool ReadAlternatives(xml::Node* element, Expansion* pExpansion)
    {
        pExpansion->kind = Expansion::Kind::Alternatives;
        for (xml::Node* node = xml::GetFirstChild(element); node; node = xml::GetNextSibling(node)) {
            int type = xml::GetType(node);
            // Words such as "go north" would leave open whether they are one alternative or two.
            if (type == xml::kTextNode || type == xml::kCDataSectionNode)
                return Fail("words directly inside OneOf; put each alternative in an Item");
            if (type != xml::kElementNode)
                continue;
            Expansion alternative;
            if (!ReadElement(node, &alternative))
                return false;
            pExpansion->children.push_back(std::move(alternative));
        }
        if (pExpansion->children.empty())
            return Fail("an empty OneOf");
        return true;
    }

    // A rule that reaches itself through references would make matching
    // spoken words against it endless.
    bool CheckCycles()
    {
        // One state for each rule: 0 not visited, 1 on the path being followed, 2 finished.
        std::vector<int> state(m_pGrammar->rules.size(), 0);
        // Starts from every rule, so a cycle that no top-level rule reaches is found as well.
        for (size_t i = 0; i < m_pGrammar->rules.size(); ++i) {
            if (!Visit(static_cast<int>(i), 0, &state))
                return false;
        }
        return true;
    }

    bool Visit(int rule, int depth, std::vector<int>* pState)
    {
        // The reference survives the recursion below because the vector is never resized.
        int& state = (*pState)[static_cast<size_t>(rule)];
        // A rule used in several places is walked only once.
        if (state == 2)
            return true;
        m_rule = m_pGrammar->rules[static_cast<size_t>(rule)].name;
        // If A refers to B and B to A, the visit to A marks it 1, B is marked 1, and the second
        // visit to A finds the 1 and fails, naming A.
        if (state == 1)
            return Fail("its references lead back to it");
        if (depth > GrammarReader::kMaxReferenceDepth)
            return Fail("its references nest too deep");
        // Cleared before going deeper; each visit sets its own name for its own errors.
        m_rule.clear();
        state = 1;
        std::vector<int> references;
        CollectReferences(m_pGrammar->rules[static_cast<size_t>(rule)].body, &references);
        for (int reference : references) {
            if (!Visit(reference, depth + 1, pState))
                return false;
        }
        (*pState)[static_cast<size_t>(rule)] = 2;
        return true;
    }

    // Gathers the references in the whole body, optional parts and alternatives included, without
    // entering the rules they name. A rule referred to twice is listed twice, which Visit
    // tolerates.
    static void CollectReferences(const Expansion& expansion, std::vector<int>* pReferences)
    {
        if (expansion.kind == Expansion::Kind::RuleRef)
            pReferences->push_back(expansion.rule);
        for (const Expansion& child : expansion.children)
            CollectReferences(child, pReferences);
    }

    Grammar* m_pGrammar;
    std::string* m_pError;
    // The rule that errors are blamed on; empty when none is being read.
    std::string m_rule;
    int m_expansions = 0;
};

// The grammar is emptied first because Reader appends to it, and again after a failure, so the
// caller never receives half a grammar. *pError is written only on failure.
bool ReadDocument(xml::DomDocument& document, bool loaded, Grammar* pGrammar, std::string* pError)
{
    *pGrammar = Grammar();
    if (!loaded) {
        *pError = "not a readable XML file";
        return false;
    }
    Reader reader(pGrammar, pError);
    if (reader.Read(document.GetDocumentNode()))
        return true;
    *pGrammar = Grammar();
    return false;
}

} // namespace

// A failed load is passed on instead of returned here, so that the grammar is emptied and the
// error set in one place.
bool GrammarReader::ReadFile(const std::string& nativePath, Grammar* pGrammar, std::string* pError)
{
    xml::DomDocument document;
    bool loaded = document.LoadFile(nativePath);
    return ReadDocument(document, loaded, pGrammar, pError);
}

// Differs from ReadFile only in where the XML comes from; the checks and messages are the same.
bool GrammarReader::ReadBytes(std::string_view bytes, Grammar* pGrammar, std::string* pError)
{
    xml::DomDocument document;
    bool loaded = document.LoadBytes(bytes);
    return ReadDocument(document, loaded, pGrammar, pError);
}

} // namespace platform::speech
