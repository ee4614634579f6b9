// The "Structure" page of the building properties dialog: storeys, size
// and scale, the round and hand-edited-walls switches, the door, window
// and cornice bays with their heights, atlas entries and colours, the
// window proportions, the roof and the walls, and the triangle count.
#pragma once

#include "buildings/BuildingPage.h"

class CBuildingStructurePage : public CBuildingPage {
public:
    CBuildingStructurePage(QWidget* pParent, CBuilding* pBuilding);

private:
    QWidget* BuildSizeGroup();
    QWidget* BuildBaysGroup();
    QLayout* BuildAspectRow();
    QLayout* BuildRoofAndWalls();
    QSpinBox* CorniceCounter(int nId, int BldgDesc::*pField);

    // The factor "Scale" has applied since the page was made.
    float m_fScale = 1.0f;
};
