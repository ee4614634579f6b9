/*
 * Registers the latest controls object for Get and answers each poll with zero axes and no flags.
 */
#include "app/UserControls.h"

CUserControls* CUserControls::s_pUserControls = nullptr;

CUserControls::CUserControls(HWND hWnd) : m_hWnd(hWnd)
{
    s_pUserControls = this;
}

CUserControls::~CUserControls()
{
    // A newer object may have replaced this one and must stay registered.
    if (s_pUserControls == this)
        s_pUserControls = nullptr;
}

INPUTFLAGS CUserControls::Poll(float* pfAxes, float)
{
    for (int i = 0; i < kAxisCount; ++i)
        pfAxes[i] = 0.0f;
    return 0;
}

LRESULT CUserControls::OnMouseMessage(HWND, UINT, WPARAM, LPARAM)
{
    return 0;
}
