// The spoken dialogue of game modes 1 to 3: recognition over a command
// grammar and a dialogue state machine.
//
// First version: the object the application makes at the first frame and
// asks whether recognition started, which it never does yet, so the
// program runs without speech; the recogniser comes with the speech work.
#pragma once

#include "platform/win/WinTypes.h"

class CSpeechDialogue {
public:
    explicit CSpeechDialogue(HWND hWnd) : m_hWnd(hWnd) {}

    bool IsInitialized() const { return false; }
    void PollPushToTalk() {}
    void OnSpeechEvent() {}

private:
    HWND m_hWnd;
};

// The program-wide switch for recognition; off until speech exists.
bool GetSpeechEnabled();

// The console's "sapi" command: the tokens with "sapi" first and their
// count. First version: without a recogniser it only says so in the log,
// naming what it was given.
void SpeechConsoleCommand(char** ppszTokens, int nCount);
