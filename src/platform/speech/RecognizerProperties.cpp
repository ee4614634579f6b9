/*
 * Reads and writes numeric settings in one map that lives as long as the process. Get and Set both
 * reach it through GetTable and hold its mutex for the whole lookup, so threads take turns.
 */
#include "platform/speech/RecognizerProperties.h"

#include <map>
#include <mutex>

namespace platform::speech {

namespace {

struct Table {
    std::mutex mutex;
    // The values a fresh recognizer starts with.
    std::map<std::string, long> values = {
        {"LowConfidenceThreshold", 20},
        {"NormalConfidenceThreshold", 50},
        {"HighConfidenceThreshold", 80},
        {"ResponseSpeed", 500},
        {"ComplexResponseSpeed", 500},
        {"ResourceUsage", 50},
    };
};

Table& GetTable()
{
    // Built on the first call, and only once even when threads race for it.
    static Table table;
    return table;
}

} // namespace

bool RecognizerProperties::Get(const std::string& name, long* pValue)
{
    Table& table = GetTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    auto found = table.values.find(name);
    if (found == table.values.end())
        return false;
    *pValue = found->second;
    return true;
}

bool RecognizerProperties::Set(const std::string& name, long value)
{
    Table& table = GetTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    auto found = table.values.find(name);
    // Set changes only names already in the table; operator[] would add a misspelt one.
    if (found == table.values.end())
        return false;
    found->second = value;
    return true;
}

} // namespace platform::speech
