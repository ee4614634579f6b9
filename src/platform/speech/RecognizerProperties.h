// The recognizer's numeric properties, one table for the whole process:
// like a recognizer shared between programs, values set by one recognizer
// stay for the next, which is why owners put back what they found.
#pragma once

#include <string>

namespace platform::speech {

class RecognizerProperties {
public:
    static bool Get(const std::string& name, long* pValue);
    static bool Set(const std::string& name, long value);
};

} // namespace platform::speech
