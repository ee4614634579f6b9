// The "Layout" page of the building properties dialog: four buttons placed
// like a compass choose a side, and a black-framed area shows that side
// either in the door and window layout editor or, while the building's
// walls are hand-edited, in the wall editor.
#pragma once

#include "buildings/BuildingPage.h"

class CLayoutWindow;
class CWallControl;

class CBuildingLayoutPage : public CBuildingPage {
public:
    // The framed area, in pixels.
    static constexpr int kAreaWidth = 296;
    static constexpr int kAreaHeight = 197;

    CBuildingLayoutPage(QWidget* pParent, CBuilding* pBuilding);

    CLayoutWindow* GetLayoutWindow() const { return m_pLayoutWindow; }
    CWallControl* GetWallControl() const { return m_pWallControl; }
    // The wall editor while the walls are hand-edited, else the layout one.
    void ShowEditorFor(bool bEditWalls);
    void RepaintEditors();

private:
    CLayoutWindow* m_pLayoutWindow;
    CWallControl* m_pWallControl;
};
