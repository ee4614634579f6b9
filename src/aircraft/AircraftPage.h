// The "Aircraft" page of the "Aircraft information" dialog: where the
// shown aircraft is and how it flies (position, height, speed, turn radius,
// lead/lag and lane), six lamps that turn red with their violation bits,
// five buttons that choose the main camera's view, and the three failure
// check boxes. The page shows one aircraft at a time; choosing another
// aircraft retargets it.
#pragma once

#include <QWidget>

#include <string>

class CDroneAircraft;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QLabel;

class CAircraftPage : public QWidget {
public:
    // Violation bits of each lamp, by the lamp's control identifier.
    struct LampGroup {
        int nControl;
        int nBits;
    };
    static constexpr LampGroup kLampGroups[] = {
        {1091, 1 | 2}, {1090, 4 | 64}, {1092, 8}, {1094, 16 | 32}, {1095, 256}, {1122, 128}};
    static constexpr int kViewButtons[] = {1001, 1160, 1046, 1047, 1048};

    CAircraftPage(QWidget* pParent, CDroneAircraft* pAircraft);

    CDroneAircraft* GetAircraft() const { return m_pAircraft; }
    void SetAircraft(CDroneAircraft* pAircraft) { m_pAircraft = pAircraft; }

    // Unticks the five view buttons and ticks the one given.
    void CheckViewButton(int nControl);
    void SetFailureBoxes(int nFlags);
    // Writes the seven read-outs of the shown aircraft.
    void WriteTexts();
    // The lamps show the bits given; only lamps whose group changed are
    // repainted, unless forced.
    void ShowViolations(int nOldBits, int nNewBits, bool bForced);

    // The read-outs' texts.
    static std::string FormatKilometres(float fKilometres);
    static std::string FormatFeet(float fMeters);
    static std::string FormatSpeed(float fMetersPerSecond);
    static std::string FormatTurnRadius(float fMeters);
    static std::string FormatMeters(float fMeters);

    // For tests: the controls by identifier.
    QLabel* GetText(int nControl) const;
    QAbstractButton* GetButton(int nControl) const;
    bool IsLampRed(int nControl) const;
    int GetLampPaintRequests(int nControl) const;

protected:
    void wheelEvent(QWheelEvent* pEvent) override;

private:
    QWidget* BuildReadouts();
    QWidget* BuildViewButtons();
    QWidget* BuildFailureBoxes();
    void OnViewButton(int nControl);
    void OnFailureBox(int nFlag, bool bChecked);

    CDroneAircraft* m_pAircraft;
    QButtonGroup* m_pViewGroup = nullptr;
};
