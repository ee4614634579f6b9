/*
 * Ties a column of radio buttons and five check boxes to bits in the building's Flags. The
 * constructor makes the controls from two tables and ends with Fill, which reads the flags back
 * into them. A click goes the other way, through SetThreat or SetFacePhotoOp, which write Flags.
 * The page keeps no copy of its own, so Fill can be called again whenever the flags have changed
 * elsewhere.
 */
#include "buildings/BuildingIntelligencePage.h"

#include "buildings/Building.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace buildingdialog;

namespace {

// The threat status takes two bits but has three values, so both bits are compared and replaced
// together.
constexpr int kThreatBits = BldgDesc::kKnownThreat | BldgDesc::kPotentialThreat;

struct Threat {
    int nId;
    const char* pszText;
    int nBits;
};
constexpr Threat kThreats[] = {
    {1509, "No threat", 0},
    {1510, "Potential threat", BldgDesc::kPotentialThreat},
    {1511, "Known threat", BldgDesc::kKnownThreat},
};

// Pairs a check box's control id with the flag it shows, so that the constructor and Fill walk the
// same table.
struct IntelligenceFace {
    int nId;
    int nBit;
};
// In the side order +X, -X, +Y, -Y, then the roof in the centre.
constexpr IntelligenceFace kFaces[] = {{1516, BldgDesc::kPhotoOpPosX}, {1515, BldgDesc::kPhotoOpNegX},
                                       {1513, BldgDesc::kPhotoOpPosY}, {1514, BldgDesc::kPhotoOpNegY},
                                       {941, BldgDesc::kPhotoOpRoof}};

} // namespace

CBuildingIntelligencePage::CBuildingIntelligencePage(QWidget* pParent, CBuilding* pBuilding)
    : CBuildingPage(pParent, pBuilding)
{
    auto* layout = new QHBoxLayout(this);
    auto* threat = new QGroupBox("Threat", this);
    auto* radios = new QVBoxLayout(threat);
    auto* exclusive = new QButtonGroup(threat);
    for (const Threat& t : kThreats) {
        QRadioButton* radio = MakeRadio(this, t.nId, t.pszText, false, [this, bits = t.nBits] { SetThreat(bits); });
        exclusive->addButton(radio);
        radios->addWidget(radio);
    }
    layout->addWidget(threat);
    auto* placement = new QGroupBox("Photo-Op placement", this);
    // Filled in the order of kFaces, since PlaceLikeCompass takes the boxes by position.
    QCheckBox* boxes[5];
    for (int i = 0; i < 5; ++i)
        boxes[i] = MakeCheck(this, kFaces[i].nId, "", false,
                             [this, bit = kFaces[i].nBit](bool bOn) { SetFacePhotoOp(bit, bOn); });
    placement->setLayout(PlaceLikeCompass(boxes[0], boxes[1], boxes[2], boxes[3], boxes[4]));
    layout->addWidget(placement);
    // The controls are all made unchecked; this gives them their real state.
    Fill();
}

void CBuildingIntelligencePage::Fill()
{
    const int nFlags = Desc().Flags;
    for (const Threat& t : kThreats) {
        auto* radio = Control<QRadioButton>(this, t.nId);
        // Holds back the control's own signals while it is set from the flags, so that filling
        // does not pass for a click.
        const QSignalBlocker quiet(radio);
        radio->setChecked((nFlags & kThreatBits) == t.nBits);
    }
    for (const IntelligenceFace& f : kFaces) {
        auto* box = Control<QCheckBox>(this, f.nId);
        const QSignalBlocker quiet(box);
        box->setChecked(nFlags & f.nBit);
    }
}

// Clears both bits before setting the new ones: going from known to potential leaves only
// kPotentialThreat, where a plain OR would leave both.
void CBuildingIntelligencePage::SetThreat(int nBits) { Desc().Flags = (Desc().Flags & ~kThreatBits) | nBits; }

void CBuildingIntelligencePage::SetFacePhotoOp(int nBit, bool bOn)
{
    // The bit is written first, so that UpdateFacePhotoOps finds the new set of faces.
    Desc().Flags = bOn ? Desc().Flags | nBit : Desc().Flags & ~nBit;
    // Also settles the threat status, which fills this page again.
    m_pBuilding->UpdateFacePhotoOps();
}
