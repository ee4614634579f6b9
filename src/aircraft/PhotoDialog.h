// The photo dialog: a caption-less bar, 28 pixels high, along the lower
// edge of the photo in the viewer. It tells which aircraft took the photo,
// its serial number, its place among that aircraft's photos and its time;
// it holds the three judgement lights, navigation by aircraft and by time,
// the aircraft list, "Delete" and "X". Its controls send their commands to
// CSnapshot, which owns the viewer.
#pragma once

#include <QWidget>

#include <ctime>
#include <map>
#include <string>

class QComboBox;

class CPhotoDialog : public QWidget {
public:
    static constexpr int kPreviousOfAircraft = 857;
    static constexpr int kSerial = 858;
    static constexpr int kAircraftList = 860;
    static constexpr int kNotJudgedLight = 861;
    static constexpr int kClearedLight = 862;
    static constexpr int kRedFlagLight = 863;
    static constexpr int kJustBefore = 864;
    static constexpr int kNextOfAircraft = 865;
    static constexpr int kJustAfter = 866;
    static constexpr int kDelete = 1402;
    static constexpr int kLeave = 1523;
    static constexpr int kIndex = 1563;
    static constexpr int kTimeStamp = 1568;
    static constexpr int kHeight = 28;

    explicit CPhotoDialog(QWidget* pParent);

    QWidget* Control(int nId) const;
    QComboBox* AircraftList() const { return m_pAircraftList; }
    // Places the controls from the bar's right end, as wide as it is now.
    void LayoutControls();
    void SetText(int nId, const std::string& text);
    std::string Text(int nId) const;
    // A judgement light lit or dark.
    void SetLight(int nId, bool bLit);
    bool IsLit(int nId) const;

    // The texts of the bar.
    static std::string SerialText(int nSerial);
    static std::string IndexText(int nIndex, int nCount);
    static std::string TimeText(const std::tm& stamp);
    // "Debug" for no aircraft, "UAV 07" below 100, "UAV 123" from 100 on.
    static std::string AircraftEntry(int nAircraftId);
    // The aircraft an entry names; -1 for "Debug".
    static int AircraftOfEntry(const std::string& entry);
    // Inserts the entry where the sorted list wants it.
    void AddAircraftEntry(const std::string& entry);

protected:
    void closeEvent(QCloseEvent* pEvent) override;

private:
    QWidget* AddButton(int nId, int nIcon);

    std::map<int, QWidget*> m_Controls;
    std::map<int, bool> m_Lit;
    QComboBox* m_pAircraftList = nullptr;
};
