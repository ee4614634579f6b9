// The "Convoy manifest" editor: one manifest's vehicles, speed and spacing.
// Vehicles are dragged from "Available vehicles" (the mesh records of the
// convoy classes and the walking figures) into "Vehicles in convoy", moved
// within it, or dragged back out; OK writes the list and the two trackbars
// into the manifest, Cancel leaves it as it was. Closing tells the owner
// with WM_APP_CONVOYS_CHANGED.
#pragma once

#include "platform/win/Trackbar.h"
#include "routing/ConvoyDialogWindow.h"

#include <QCursor>

class CConvoyManifest;
class CProperties;
class QLineEdit;
class QListWidget;
class QPushButton;

class CManifestEditor : public CConvoyDialogWindow {
public:
    static constexpr int kAvailableList = 1549;
    static constexpr int kConvoyList = 1546;
    static constexpr int kSpeed = 1545;
    static constexpr int kSpacing = 1553;
    static constexpr int kName = 1554;
    static constexpr int kClear = 1550;
    static constexpr int kNewManifest = 1551;
    // Animated figures of this class walk in convoys.
    static constexpr int kClassWalker = 25;
    static constexpr int kTrackbarRange = 1000;

    static void Open(CConvoyManifest* pManifest, HWND hOwner);
    static CManifestEditor* Get() { return static_cast<CManifestEditor*>(s_pInstance); }

    // Trackbar positions and the values they stand for.
    static int SpeedToPosition(float fSpeed);
    static float PositionToSpeed(int nPosition);
    static int SpacingToPosition(float fSpacing);
    static float PositionToSpacing(int nPosition);

    CConvoyManifest* GetManifest() const { return m_pManifest; }
    QListWidget* GetAvailableList() const { return m_pAvailable; }
    QListWidget* GetConvoyList() const { return m_pConvoy; }
    platform::Trackbar* GetSpeedTrackbar() const { return m_pSpeed; }
    platform::Trackbar* GetSpacingTrackbar() const { return m_pSpacing; }
    QLineEdit* GetNameBox() const { return m_pName; }
    QPushButton* GetButton(int nId) const;
    bool IsDragging() const { return m_bDragging; }

    // Fills the lists, trackbars and name from this manifest.
    void SetManifest(CConvoyManifest* pManifest);
    void OnOk();
    // A drag from item nIndex of list nSource released over pTarget at y
    // (its viewport's coordinates); a null target is anywhere else.
    void Drop(int nSource, int nIndex, QListWidget* pTarget, int y);
    // The first item whose vertical middle lies below y, else the count.
    static int DropIndex(QListWidget* pList, int y);

protected:
    void OnClosing() override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    CManifestEditor(CConvoyManifest* pManifest, HWND hOwner);
    void BuildControls();
    void FillAvailable();
    QListWidget* ListOfViewport(QObject* pViewport) const;
    QListWidget* ListAt(const QPoint& global) const;
    static void AddRecord(QListWidget* pList, int nRow, CProperties* pRecord);

    CConvoyManifest* m_pManifest;
    QListWidget* m_pAvailable = nullptr;
    QListWidget* m_pConvoy = nullptr;
    platform::Trackbar* m_pSpeed = nullptr;
    platform::Trackbar* m_pSpacing = nullptr;
    QLineEdit* m_pName = nullptr;
    // Where the trackbars showed the manifest's speed and spacing: a value
    // between two steps shows at the lower one.
    int m_nShownSpeed = 0;
    int m_nShownSpacing = 0;
    bool m_bDragging = false;
    int m_nDragSource = 0;
    int m_nDragIndex = -1;
    bool m_bCursorShown = false;
    QCursor m_dragCursor;

    static CConvoyDialogWindow* s_pInstance;
};
