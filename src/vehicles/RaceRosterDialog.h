// The modeless dialog 353 "Configure race": the local driver's vehicle and
// a list of opponent vehicles (the same one may stand there several times;
// the list is sorted, so the opponents race in alphabetical order). The
// choice is kept in "RaceRoster.xml" in the working directory: read when
// the dialog opens, written when the race starts. A file there that is not
// a roster, or holds more opponents than the dialog takes, is reported when
// the dialog opens and copied to a new name beside it before the race's
// roster replaces it. "Start race" builds the field from the roster, which
// closes the dialog; a race that cannot start leaves it open. At most one
// exists.
#pragma once

#include "platform/win/WinTypes.h"

#include <QMetaObject>

#include <vector>

class CMeshProperties;
class QComboBox;
class QListWidget;
class QPushButton;
class QWidget;

class CRaceRosterDialog {
public:
    static constexpr int kDialogId = 353;
    static constexpr int kPlayerVehicle = 1398;
    static constexpr int kOpponents = 1399;
    static constexpr int kVehicles = 1400;
    static constexpr int kAddOpponent = 1401;
    static constexpr int kRemoveOpponent = 1402;
    static constexpr int kStartRace = 1;
    static constexpr int kCancel = 2;
    static constexpr const char* kRosterFile = "RaceRoster.xml";
    // The vehicles of a race stand side by side on one start line: more
    // opponents than this would not fit on any course, and a damaged file of
    // a hundred thousand would take minutes to list.
    static constexpr int kMaxOpponents = 63;

    CRaceRosterDialog() = default;
    // Destroys the window.
    ~CRaceRosterDialog();
    CRaceRosterDialog(const CRaceRosterDialog&) = delete;
    CRaceRosterDialog& operator=(const CRaceRosterDialog&) = delete;

    void Create(HWND hParent);
    // Destroys the window and forgets the module's instance.
    void Destroy();
    QWidget* GetWindow() const { return m_pWindow; }

    // The player's record first, then one per line of the opponent list.
    int GetRoster(std::vector<CMeshProperties*>* pRoster) const;
    // Writes "RaceRoster.xml", after keeping a copy of a file there that was
    // not read whole; a failure is shown as "Save failed".
    void SaveRoster() const;

    QComboBox* GetPlayerList() const { return m_pPlayer; }
    QListWidget* GetVehicleList() const { return m_pVehicles; }
    QListWidget* GetOpponentList() const { return m_pOpponents; }
    QPushButton* GetButton(int nId) const;

private:
    void BuildControls();
    void FillVehicles();
    void LoadRoster();
    void OnAdd();
    void OnRemove();
    void OnStartRace();
    void AddOpponent(const char* pszText, CMeshProperties* pRecord);

    QWidget* m_pWindow = nullptr;
    // The window closed by its frame deletes this object.
    QMetaObject::Connection m_closedByFrame;
    QComboBox* m_pPlayer = nullptr;
    QListWidget* m_pVehicles = nullptr;
    QListWidget* m_pOpponents = nullptr;
    QPushButton* m_pAdd = nullptr;
    QPushButton* m_pRemove = nullptr;
    QPushButton* m_pStart = nullptr;
    QPushButton* m_pCancel = nullptr;
};

// The "Race mode" command's dialog: made when none exists.
void OpenRaceRosterDialog(HWND hParent);
// Race start and clean-up.
void CloseRaceRosterDialog();
CRaceRosterDialog* GetRaceRosterDialog();
