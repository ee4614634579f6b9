/*
 * Turns a project's text into a list of behaviours with their steps. LoadFile reads the file whole
 * and hands it to Parse, which feeds it line by line to ParseLine; that splits the line into words
 * and opens a behaviour, adds a step to the open one or closes it. The open behaviour is carried
 * from line to line as a pointer. A fault empties the list, so a half-read project is never left
 * behind.
 */
#include "SimbionProject.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// The next blank-separated word from *pos, or a double-quoted text without
// its quotes. False at the end of the line or on an unclosed quote.
bool NextToken(const std::string& line, size_t* pos, std::string* token, bool* pbQuoted)
{
    // The carriage return counts as a blank, so text with Windows line ends reads the same.
    size_t p = line.find_first_not_of(" \t\r", *pos);
    if (p == std::string::npos)
        return false;
    *pbQuoted = line[p] == '"';
    if (*pbQuoted) {
        const size_t close = line.find('"', p + 1);
        if (close == std::string::npos)
            return false;
        *token = line.substr(p + 1, close - p - 1);
        *pos = close + 1;
        return true;
    }
    // A bare word ends at a quote as well as at a blank: 5"Hi" gives the word 5 and then the
    // quoted text Hi.
    const size_t end = line.find_first_of(" \t\r\"", p);
    *token = line.substr(p, end == std::string::npos ? std::string::npos : end - p);
    *pos = end == std::string::npos ? line.size() : end;
    return true;
}

bool ReadNumber(const std::string& token, int lowest, int highest, int* pnValue)
{
    // An empty token, which a pair of quotes can yield, has to go first: strtol would read it as 0
    // with nothing left over.
    if (token.empty() || token.size() > 12)
        return false;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(token.c_str(), &end, 10);
    // The whole token must be a number, so "10x" fails at the x. The range is checked before the
    // value is narrowed to int: 2147483648 is refused, not wrapped.
    if (errno || *end || value < lowest || value > highest)
        return false;
    *pnValue = int(value);
    return true;
}

struct Tokens {
    std::vector<std::string> words;
    std::vector<bool> quoted;
};

bool Split(const std::string& line, Tokens* pTokens)
{
    size_t pos = 0;
    std::string token;
    bool quoted = false;
    // On failure NextToken leaves pos where it was, so the rest of the line tells the two endings
    // apart: blanks alone mean that it was read whole.
    while (NextToken(line, &pos, &token, &quoted)) {
        pTokens->words.push_back(token);
        pTokens->quoted.push_back(quoted);
    }
    // NextToken stops early only at an unclosed quote.
    return line.find_first_not_of(" \t\r", pos) == std::string::npos;
}

} // namespace

bool CSimbionProject::Parse(const std::string& strText, std::string* pstrError)
{
    m_behaviors.clear();
    // Points into m_behaviors. It stays valid because ParseLine refuses a second behaviour while
    // one is open, so the vector cannot grow and move its elements meanwhile.
    SimbionBehavior* open = nullptr;
    std::istringstream lines(strText);
    std::string line;
    int number = 0;
    std::string fault;
    while (std::getline(lines, line)) {
        ++number;
        if (!ParseLine(line, &open, &fault)) {
            if (pstrError)
                *pstrError = "line " + std::to_string(number) + ": " + fault;
            m_behaviors.clear();
            return false;
        }
    }
    // The text ended inside a behaviour. The message is built before the list is cleared, since
    // open points into it.
    if (open) {
        if (pstrError)
            *pstrError = "behavior \"" + open->strName + "\" has no end";
        m_behaviors.clear();
        return false;
    }
    return true;
}

bool CSimbionProject::ParseLine(const std::string& strLine, SimbionBehavior** ppOpen, std::string* pstrFault)
{
    const size_t first = strLine.find_first_not_of(" \t\r");
    if (first == std::string::npos || strLine[first] == '#')
        return true;
    // Names are looked up as C texts: one with a zero byte could never be found.
    if (strLine.find('\0') != std::string::npos) {
        *pstrFault = "zero byte";
        return false;
    }
    Tokens t;
    if (!Split(strLine, &t)) {
        *pstrFault = "unclosed quote";
        return false;
    }
    // There is at least one word: the test at the top found a character that is not blank.
    const std::string& keyword = t.words[0];
    const size_t count = t.words.size();
    if (keyword == "behavior") {
        // The count is tested before the second word is touched. Find makes a repeated name a
        // fault.
        if (*ppOpen || count != 2 || t.quoted[1] || Find(t.words[1].c_str())) {
            *pstrFault = "a behavior needs a new name, outside any other";
            return false;
        }
        if (m_behaviors.size() >= size_t(kMaxBehaviors)) {
            *pstrFault = "more than " + std::to_string(kMaxBehaviors) + " behaviors";
            return false;
        }
        m_behaviors.push_back({t.words[1], {}});
        *ppOpen = &m_behaviors.back();
        return true;
    }
    if (!*ppOpen) {
        *pstrFault = "\"" + keyword + "\" outside a behavior";
        return false;
    }
    // An "end" with more words after it is not taken here and is refused as a step below.
    if (keyword == "end" && count == 1) {
        *ppOpen = nullptr;
        return true;
    }
    if ((*ppOpen)->steps.size() >= size_t(kMaxSteps)) {
        *pstrFault = "too many steps";
        return false;
    }
    SimbionStep step;
    bool ok = false;
    if (keyword == "action" && count == 3 && t.quoted[2]) {
        step.kind = SimbionStep::kAction;
        step.strText = t.words[2];
        ok = ReadNumber(t.words[1], 0, INT_MAX, &step.nValue);
    } else if (keyword == "predicate" && count == 2) {
        step.kind = SimbionStep::kPredicate;
        ok = ReadNumber(t.words[1], 0, INT_MAX, &step.nValue);
    } else if (keyword == "wait" && count == 2) {
        step.kind = SimbionStep::kWait;
        ok = ReadNumber(t.words[1], 1, kMaxWait, &step.nValue);
    }
    if (!ok) {
        *pstrFault = "cannot read \"" + strLine.substr(first) + "\"";
        return false;
    }
    (*ppOpen)->steps.push_back(step);
    return true;
}

bool CSimbionProject::LoadFile(const char* pszPath, std::string* pstrError)
{
    std::ifstream file(pszPath ? pszPath : "", std::ios::binary);
    if (!file) {
        if (pstrError)
            *pstrError = std::string("cannot open ") + (pszPath ? pszPath : "");
        m_behaviors.clear();
        return false;
    }
    std::ostringstream text;
    // An empty file gives an empty text, which Parse accepts as a project without behaviours.
    text << file.rdbuf();
    return Parse(text.str(), pstrError);
}

const SimbionBehavior* CSimbionProject::Find(const char* pszName) const
{
    if (!pszName)
        return nullptr;
    for (const SimbionBehavior& behavior : m_behaviors)
        if (behavior.strName == pszName)
            return &behavior;
    return nullptr;
}
