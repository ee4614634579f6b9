// The Physics page (952) of the mesh-properties dialog: how objects of the
// record take part in collisions, putting the object back on the ground, and
// the object's opacity.
#pragma once

#include <QWidget>

class CMeshPropertiesDialog;

class CMeshPhysicsPage : public QWidget {
public:
    static constexpr int kAlphaMax = 100;

    CMeshPhysicsPage(QWidget* pParent, CMeshPropertiesDialog* pDialog);
    void Refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnCollisionBox(int nId, bool bChecked);
    void OnResetPhysics();
    void OnAlpha(int nPosition);

    CMeshPropertiesDialog* m_pDialog;
};
