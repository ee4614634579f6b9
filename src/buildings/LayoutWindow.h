// The door and window layout editor ("Layout Window"): one side of the
// building as a strip of door bays along the bottom and window columns
// along the top, each a slot that is filled when its mask bit is set. A
// left click on a slot switches its bit and rebuilds the building. The side
// is the one chosen on the Layout page. Neighbouring slots share their
// outline, and a click on the shared line belongs to the left-hand slot.
#pragma once

#include "platform/win/WinTypes.h"

#include <QWidget>

class CBuilding;
struct BldgDesc;

class CLayoutWindow : public QWidget {
public:
    static constexpr int kMaxSlots = 32;

    CLayoutWindow(QWidget* pParent, CBuilding* pBuilding);

    // The slots of the last painting, in client pixels (right and bottom
    // exclusive); n door and m window slots.
    int GetDoorSlotCount() const { return m_nDoorSlots; }
    int GetWindowSlotCount() const { return m_nWindowSlots; }
    const RECT& GetDoorSlot(int k) const { return m_DoorSlots[k]; }
    const RECT& GetWindowSlot(int k) const { return m_WindowSlots[k]; }

    // The side's fields: its bay and column counts and its two masks.
    struct Side {
        int nBays;
        int nColumns;
        int* pDoorMask;
        int* pWindowMask;
    };
    static Side SideOf(BldgDesc& desc, int nSideButton);
    // Lays out n slots across a client width W between the heights.
    static void LayOutSlots(int n, int W, int nTop, int nBottom, RECT* pSlots);

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;

private:
    void ComputeSlots(const Side& side);
    bool Toggle(int x, int y);

    CBuilding* m_pBuilding;
    int m_nDoorSlots = 0;
    int m_nWindowSlots = 0;
    RECT m_DoorSlots[kMaxSlots]{};
    RECT m_WindowSlots[kMaxSlots]{};
};
