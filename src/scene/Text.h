// A line of text over the 3-D view, at a pixel position of the main
// window's client area, in one colour. Callers ask for their labels every
// frame with Print; a request repeated with the same position, colour and
// text finds the label it made before.
//
// First version: the labels and the frame they were last asked for are
// kept in the class's list; their drawing, their geometry and the clean-up
// of labels nobody asks for any more come with the text labels.
#pragma once

#include "platform/win/WinTypes.h"

#include <string>

class CText {
public:
    static CText* Print(float x, float y, DWORD color, const char* text);
    static CText* GetFirst() { return s_pFirst; }
    CText* GetNext() const { return m_pNext; }
    static int GetCount() { return s_nCount; }
    static void DeleteAll();

    float GetX() const { return m_fX; }
    float GetY() const { return m_fY; }
    DWORD GetColor() const { return m_dwColor; }
    const char* GetText() const { return m_strText.c_str(); }
    // The frame counter of the label's last request.
    int GetFrameStamp() const { return m_nFrameStamp; }

private:
    CText(float x, float y, DWORD color, const char* text);
    ~CText();
    bool Matches(float x, float y, DWORD color, const char* text) const;

    CText* m_pPrev = nullptr;
    CText* m_pNext = nullptr;
    float m_fX;
    float m_fY;
    DWORD m_dwColor;
    std::string m_strText;
    int m_nFrameStamp;

    static CText* s_pFirst;
    static CText* s_pLast;
    static int s_nCount;
};
