// The Appearance page (270) of the mesh-properties dialog: the record's name,
// mesh statistics, scale, brightness and contrast, the low-resolution mode
// and the drawing flags. Refreshed when shown and after a scale change.
#pragma once

#include <QWidget>

class CMeshPropertiesDialog;

class CMeshAppearancePage : public QWidget {
public:
    CMeshAppearancePage(QWidget* pParent, CMeshPropertiesDialog* pDialog);
    void Refresh();

    static int ScalePosition(float fScalingFactor);
    static float ScaleFromPosition(int nPosition);
    static int BalancePosition(float fValue);
    static float BalanceFromPosition(int nPosition);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildSliders();
    void BuildFlags();
    void OnScale(int nPosition);
    void OnBalance(float* pValue, int nPosition);
    void OnResetBalance(float* pValue, int nSlider);
    void OnLoresMode(unsigned long dwBits);
    void OnFlag(int nId, unsigned long dwBit, bool bChecked);
    void RefreshFlags();

    CMeshPropertiesDialog* m_pDialog;
};
