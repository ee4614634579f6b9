/*
 * Builds the side buttons and two editors that lie over each other in one framed area. A side
 * button hands its id to the dialog's SelectSide, which stores the side and calls RepaintEditors
 * here. The dialog's enabling rules call ShowEditorFor to decide which of the two editors is seen.
 */
#include "buildings/BuildingLayoutPage.h"

#include "buildings/BuildingPropertiesDialog.h"
#include "buildings/LayoutWindow.h"
#include "buildings/WallControl.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QRadioButton>

using namespace buildingdialog;
using D = CBuildingPropertiesDialog;

namespace {

constexpr int kAreaId = 1488;

} // namespace

CBuildingLayoutPage::CBuildingLayoutPage(QWidget* pParent, CBuilding* pBuilding) : CBuildingPage(pParent, pBuilding)
{
    auto* area = new QFrame(this);
    area->setObjectName(QString::number(kAreaId));
    area->setFixedSize(kAreaWidth, kAreaHeight);
    // The colour shows only with auto-fill on, because a child widget does not paint its own
    // background by default.
    QPalette black = area->palette();
    black.setColor(QPalette::Window, Qt::black);
    area->setPalette(black);
    area->setAutoFillBackground(true);
    m_pLayoutWindow = new CLayoutWindow(area, pBuilding);
    m_pWallControl = new CWallControl(area, pBuilding);
    for (QWidget* editor : {static_cast<QWidget*>(m_pLayoutWindow), static_cast<QWidget*>(m_pWallControl)})
        editor->setGeometry(0, 0, kAreaWidth, kAreaHeight);
    auto* exclusive = new QButtonGroup(this);
    QRadioButton* sides[4];
    // In the order PlaceLikeCompass expects. The +Y button starts checked, which matches the side
    // the dialog selects before it makes this page.
    const int ids[4] = {D::kSidePosX, D::kSideNegX, D::kSidePosY, D::kSideNegY};
    for (int i = 0; i < 4; ++i) {
        const int id = ids[i];
        sides[i] = MakeRadio(this, id, "", id == D::kSidePosY, [id] { D::SelectSide(id); });
        exclusive->addButton(sides[i]);
    }
    setLayout(PlaceLikeCompass(sides[0], sides[1], sides[2], sides[3], area));
}

// Both editors cover the whole area, so exactly one may be visible.
void CBuildingLayoutPage::ShowEditorFor(bool bEditWalls)
{
    m_pWallControl->setVisible(bEditWalls);
    m_pLayoutWindow->setVisible(!bEditWalls);
    RepaintEditors();
}

void CBuildingLayoutPage::RepaintEditors()
{
    m_pLayoutWindow->update();
    m_pWallControl->update();
}
