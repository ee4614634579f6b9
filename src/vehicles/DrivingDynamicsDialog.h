// The "Driving Dynamics" editor (299) of a mesh-properties record's vehicle
// tuning, a child of the mesh-properties dialog.
//
// First version: the window with its caption and a "Close" button, which
// closes it; it edits nothing yet. The object lives as long as its window,
// which dies with its parent.
#pragma once

#include "platform/win/WinTypes.h"

class CMesh;
class QWidget;
struct DRIVINGDYNAMICS;

class CDrivingDynamicsDialog {
public:
    CDrivingDynamicsDialog(HWND hParent, DRIVINGDYNAMICS* pDynamics, CMesh* pMesh);
    CDrivingDynamicsDialog(const CDrivingDynamicsDialog&) = delete;
    CDrivingDynamicsDialog& operator=(const CDrivingDynamicsDialog&) = delete;

    HWND GetWindow() const;
    DRIVINGDYNAMICS* GetDynamics() const { return m_pDynamics; }
    CMesh* GetMesh() const { return m_pMesh; }

private:
    ~CDrivingDynamicsDialog() = default;

    QWidget* m_pWindow = nullptr;
    DRIVINGDYNAMICS* m_pDynamics;
    CMesh* m_pMesh;
};
