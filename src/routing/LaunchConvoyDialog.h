// "Launch convoy on mission": picks a convoy manifest and a convoy-route
// mission and launches the one on the other; while the script editor is
// open the launch becomes a script event. It refills its manifests when the
// manifest editor it opened closes (WM_APP_CONVOYS_CHANGED), and drops a
// mission that is closed or deleted while it is open.
#pragma once

#include "routing/ConvoyDialogWindow.h"
#include "scene/objects/DeletionWatch.h"

class CConvoyManifest;
class CMission;
class QListWidget;
class QPushButton;

class CLaunchConvoyDialog : public CConvoyDialogWindow {
public:
    static constexpr int kManifestList = 1726;
    static constexpr int kMissionList = 1775;
    static constexpr int kEditManifest = 1558;
    static constexpr int kLaunch = 1077;

    static void Open(HWND hOwner);
    static CLaunchConvoyDialog* Get() { return static_cast<CLaunchConvoyDialog*>(s_pInstance); }

    QListWidget* GetManifestList() const { return m_pManifests; }
    QListWidget* GetMissionList() const { return m_pMissions; }
    QPushButton* GetEditButton() const { return m_pEdit; }
    QPushButton* GetLaunchButton() const { return m_pLaunch; }

    void FillManifests();
    void FillMissions();
    void OnManifestSelected();
    void OnEditManifest();
    void OnLaunch();

private:
    explicit CLaunchConvoyDialog(HWND hOwner);
    static LRESULT StaticWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    void DropMission(const CGameObject* pDeleted);

    QListWidget* m_pManifests = nullptr;
    QListWidget* m_pMissions = nullptr;
    QPushButton* m_pEdit = nullptr;
    QPushButton* m_pLaunch = nullptr;
    CDeletionWatch m_missionsGone{[this](const CGameObject* pDeleted) { DropMission(pDeleted); }};

    static CConvoyDialogWindow* s_pInstance;
};
