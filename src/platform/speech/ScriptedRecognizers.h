// The open recognizers that take the scripted input (see SayScripted).
#pragma once

namespace platform::speech {

class CommandRecognizer;

class ScriptedRecognizers {
public:
    static void Add(CommandRecognizer* pRecognizer);
    static void Remove(CommandRecognizer* pRecognizer);
};

} // namespace platform::speech
