// The "Turbulence" page of the "Aircraft information" dialog. So far only
// its "Enable turbulence" check box (1464), which switches the turbulence
// hazard; the model's settings and their trackbars come with the
// turbulence model itself.
#pragma once

#include <QWidget>

class QCheckBox;

class CTurbulencePage : public QWidget {
public:
    explicit CTurbulencePage(QWidget* pParent);

    QCheckBox* GetEnableBox() const { return m_pEnable; }

private:
    QCheckBox* m_pEnable;
};
