// The lighting manager: the one modeless dialog ("Lighting manager") that
// edits the lighting model, the placed lights and the terrain's render
// switches and layer profile, on three pages: "Universal", "Light" and
// "Layers". There is at most one; everything here is main thread only.
#pragma once

#include "platform/win/WinTypes.h"

class CLight;
class CLightingLayersPage;
class CLightingLightPage;
class CLightingUniversalPage;
class QDialog;
class QStackedLayout;
class QTabBar;
class QWidget;

int IsLightingManagerOpen();
// Opens the dialog (or takes the open one) on pLight's page, or on the
// Universal page without a light.
void OpenLightingManager(HWND hParent, CLight* pLight);
void CloseLightingManager();
// Re-reads the Universal page's check boxes and their enabling.
void RefreshLightingUniversalPage();
// A light going away: the dialog forgets it and shows the Universal page.
void DetachLightFromLightingManager(CLight* pLight);
// A light turned by the editors: its direction control is repainted.
void RefreshLightingDirectionControl(CLight* pLight);

class CLightingManager {
public:
    static constexpr int kTabUniversal = 0;
    static constexpr int kTabLight = 1;
    static constexpr int kTabLayers = 2;

    // The open dialog, or null.
    static CLightingManager* Get() { return s_pOpen; }
    QDialog* GetWindow() const { return m_pDialog; }
    QTabBar* GetTabs() const { return m_pTabs; }
    CLightingUniversalPage* GetUniversalPage() const { return m_pUniversal; }
    CLightingLightPage* GetLightPage() const { return m_pLightPage; }
    CLightingLayersPage* GetLayersPage() const { return m_pLayers; }
    // The page on view: 0 Universal, 1 Light, 2 Layers.
    int GetShownPage() const;
    HWND GetParent() const { return m_hParent; }

private:
    friend void OpenLightingManager(HWND, CLight*);
    friend void CloseLightingManager();
    friend void DetachLightFromLightingManager(CLight*);
    class Dialog;

    explicit CLightingManager(HWND hParent);
    ~CLightingManager();
    void Show(int nPage);
    void OnTabChanged(int nTab);
    void SelectTab(int nTab);
    static LRESULT PageProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    QDialog* m_pDialog = nullptr;
    QTabBar* m_pTabs = nullptr;
    QStackedLayout* m_pStack = nullptr;
    CLightingUniversalPage* m_pUniversal = nullptr;
    CLightingLightPage* m_pLightPage = nullptr;
    CLightingLayersPage* m_pLayers = nullptr;
    HWND m_hParent = nullptr;
    int m_nLastOtherTab = kTabUniversal;
    bool m_bSelecting = false;

    static CLightingManager* s_pOpen;
};
