// One status lamp of the Aircraft page: a circle with a black rim, red
// while any violation bit of its group is set, green otherwise.
#pragma once

#include <QWidget>

class CAircraftLamp : public QWidget {
public:
    explicit CAircraftLamp(QWidget* pParent);

    bool IsRed() const { return m_bRed; }
    // Repaints the lamp in its new colour.
    void SetRed(bool bRed);
    // How often the lamp was asked to repaint: a lamp whose group kept its
    // bits is left alone.
    int GetPaintRequests() const { return m_nPaintRequests; }

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    bool m_bRed = false;
    int m_nPaintRequests = 0;
};
