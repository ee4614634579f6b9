// The "Intelligence" page of the building properties dialog: the threat
// status chosen by the analyst, and which faces carry a photo-op. The page
// follows the building: it is filled again whenever the status or the
// faces change from elsewhere (a red flag, a click on a face).
#pragma once

#include "buildings/BuildingPage.h"

class CBuildingIntelligencePage : public CBuildingPage {
public:
    CBuildingIntelligencePage(QWidget* pParent, CBuilding* pBuilding);

    // Sets the radio buttons and the face boxes from the building's flags.
    void Fill();

private:
    void SetThreat(int nBits);
    void SetFacePhotoOp(int nBit, bool bOn);
};
