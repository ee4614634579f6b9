#include "speech/SpeechDialogue.h"

bool GetSpeechEnabled() { return false; }
