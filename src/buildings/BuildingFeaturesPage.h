// The "Features" page of the building properties dialog: the dome, the
// awnings, balconies and arcades of each side, and the building's name,
// which the building takes when the dialog closes.
#pragma once

#include "buildings/BuildingPage.h"

class CBuildingFeaturesPage : public CBuildingPage {
public:
    CBuildingFeaturesPage(QWidget* pParent, CBuilding* pBuilding);

private:
    QWidget* BuildDomeGroup();
    QWidget* BuildAwningGroup();
    QWidget* BuildBalconyGroup();
    QWidget* BuildArcadeGroup();
    QLayout* BuildName();
    // Four side boxes of one feature, placed like a compass.
    QLayout* SideBoxes(const int ids[4], int nFirstBit);
};
