// The mission page of the mission properties dialog: the mission of the
// edited waypoint as a whole, its type, number of aircraft and loop flag,
// hiding and showing all its waypoints (course points of the racing game),
// and saving it.
#pragma once

#include <QWidget>

class CMission;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

class CMissionPage : public QWidget {
public:
    explicit CMissionPage(QWidget* pParent);
    // Fills the page from the dialog's waypoint's mission.
    void Update();

    QRadioButton* GetTypeButton(int nType) const;
    QSpinBox* GetAircraft() const { return m_pAircraft; }
    QCheckBox* GetLoop() const { return m_pLoop; }
    QPushButton* GetHideAll() const { return m_pHideAll; }
    QPushButton* GetShowAll() const { return m_pShowAll; }
    QPushButton* GetSave() const { return m_pSave; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    static CMission* Mission();
    void OnType(int nType);
    void OnAircraft(int nCount);
    void OnLoop(bool bOn);
    void SetAllHidden(bool bHidden);

    QRadioButton* m_pUav;
    QRadioButton* m_pCas;
    QRadioButton* m_pConvoy;
    QLabel* m_pAircraftLabel;
    QSpinBox* m_pAircraft;
    QCheckBox* m_pLoop;
    QPushButton* m_pHideAll;
    QPushButton* m_pShowAll;
    QPushButton* m_pSave;
    bool m_bUpdating = false;
};
