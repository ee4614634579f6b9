// The application object. First version: the frame with the start-up
// steps that bring the window up (the log, the title by game mode, the
// window rectangle), a message loop that draws whenever the queue is empty,
// a cleared picture, and the close path that counts as a clean end. The
// scene, the commands and the rest of the messages come with the
// application itself.
#pragma once

#include "app/AppFramework.h"

class CTalvex : public CAppFramework {
public:
    CTalvex();

    HRESULT FrameMove() override;
    HRESULT Render() override;
    HRESULT Cleanup() override;
    INT Run() override;
    LRESULT WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;

private:
    void ReadWindowRectangle();
    void OnClose(HWND hWnd);

    bool m_bClosing = false;
    bool m_bSceneStarted = false;
};
