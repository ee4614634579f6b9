// The Position page (443) of the mesh-properties dialog: the object's height
// above the ground, the record's class and terrain-follow mode (which may
// turn a vehicle into a mesh object or back), its origin mode and quarter
// turns, and the axis control that turns the object itself.
#pragma once

#include "platform/win/WinTypes.h"

#include <QWidget>

class CAxisControl;
class CMeshPropertiesDialog;
struct AXISDRAGINFO;

class CMeshPositionPage : public QWidget {
public:
    static constexpr int kAltitudeMax = 50000;

    CMeshPositionPage(QWidget* pParent, CMeshPropertiesDialog* pDialog);
    ~CMeshPositionPage() override;
    void Refresh();
    void RefreshAltitude();
    void RedrawAxes();
    CAxisControl* GetAxisControl() const { return m_pAxisControl; }

    // The page's messages: the axis control's drags.
    LRESULT OnMessage(UINT uMsg, WPARAM wParam, LPARAM lParam);
    void OnAxisDrag(const AXISDRAGINFO* pInfo);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildClassRadios();
    void BuildOrientation();
    void OnAltitude(int nPosition);
    void OnClassRadio(int nId);
    void OnOrigin(int nMode);
    void OnRotate(float ax, float ay, float az);
    void OnAlignWithWorld();
    void OnDrivingDynamics();
    void ShowAltitude(double fMetres);
    // The altitude controls and "Align with world".
    void EnableAltitude(bool bEnabled);
    // The object's type code.
    int ObjectType() const;

    CMeshPropertiesDialog* m_pDialog;
    CAxisControl* m_pAxisControl = nullptr;
};
