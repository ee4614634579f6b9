/*
 * Shows one bomb's properties in a single modeless window and writes each change straight back to
 * the bomb. All state is static: the window, its controls and the bomb they edit are set together
 * in Build and cleared together in Forget. Show closes the previous window, builds the new one
 * from the bomb's values, then connects the controls, places the window and shows it. The handlers
 * capture nothing and go through the static bomb pointer, so they follow whichever bomb is
 * current.
 */
#include "routing/RoadsideBombDialog.h"

#include "mission/PropertiesWindow.h"
#include "mission/TrackbarScroll.h"
#include "platform/win/Trackbar.h"
#include "platform/win/TrackbarPosition.h"
#include "platform/win/Window.h"
#include "routing/RoadsideBomb.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QWidget>

namespace {

// Its top is position 0, as the factor 1.0. Nothing sets its line or page
// size: the platform's own.
platform::Trackbar* Trackbar(const char* pszId, QWidget* pParent)
{
    auto* trackbar = new platform::Trackbar(Qt::Vertical, pParent);
    trackbar->setRange(0, CRoadsideBombDialog::kRange);
    trackbar->setObjectName(pszId);
    return trackbar;
}

using propertieswindow::CheckBox;
using trackbar::Acts;

} // namespace

QWidget* CRoadsideBombDialog::s_pDialog = nullptr;
CRoadsideBomb* CRoadsideBombDialog::s_pBomb = nullptr;
platform::Trackbar* CRoadsideBombDialog::s_pSize = nullptr;
platform::Trackbar* CRoadsideBombDialog::s_pAge = nullptr;
QCheckBox* CRoadsideBombDialog::s_pShowInHighRes = nullptr;
QCheckBox* CRoadsideBombDialog::s_pIgnoreThreat = nullptr;

int CRoadsideBombDialog::FactorToPosition(float fFactor)
{
    // The scale is upside down: with a range of 1000, a factor of 0.25 becomes position 750, and
    // PositionToFactor turns 750 back into 0.25.
    return platform::TrackbarPositionOf(float(kRange) - fFactor * float(kRange), 0, kRange);
}

float CRoadsideBombDialog::PositionToFactor(int nPosition) { return 1.0f - float(nPosition) / float(kRange); }

void CRoadsideBombDialog::Show(HWND hOwner, CRoadsideBomb* pBomb)
{
    // Asking again for the bomb already shown leaves its window as it is.
    if (!pBomb || (s_pDialog && s_pBomb == pBomb) || !propertieswindow::CanShow())
        return;
    // Must come before Build: deleting the old window runs Forget, which would otherwise clear the
    // new pointers.
    Close();
    Build(hOwner, pBomb);
    // Connected only after Build has set the starting values, so filling in the controls does not
    // write back to the bomb.
    ConnectControls();
    propertieswindow::PlaceInCorner(s_pDialog, platform::WidgetFromHandle(hOwner));
    s_pDialog->show();
}

void CRoadsideBombDialog::Build(HWND hOwner, CRoadsideBomb* pBomb)
{
    s_pBomb = pBomb;
    s_pDialog = propertieswindow::Create(platform::WidgetFromHandle(hOwner), "Bomb Properties", "872");
    auto* grid = new QGridLayout(s_pDialog);
    grid->addWidget(new QLabel("Size", s_pDialog), 0, 0, Qt::AlignHCenter);
    grid->addWidget(new QLabel("Age", s_pDialog), 0, 1, Qt::AlignHCenter);
    s_pSize = Trackbar("size", s_pDialog);
    s_pAge = Trackbar("age", s_pDialog);
    s_pSize->setValue(FactorToPosition(pBomb->GetSizeFactor()));
    s_pAge->setValue(FactorToPosition(pBomb->GetAgeFactor()));
    grid->addWidget(s_pSize, 1, 0, Qt::AlignHCenter);
    grid->addWidget(s_pAge, 1, 1, Qt::AlignHCenter);
    s_pShowInHighRes = CheckBox("Show in high res", "highres", s_pDialog);
    s_pShowInHighRes->setChecked(CRoadsideBomb::GetShowInHighRes());
    s_pIgnoreThreat = CheckBox("Ignore threat", "ignore", s_pDialog);
    s_pIgnoreThreat->setChecked(pBomb->GetFlags() & CRoadsideBomb::kFlagIgnoreThreat);
    grid->addWidget(s_pShowInHighRes, 2, 0, 1, 2);
    grid->addWidget(s_pIgnoreThreat, 3, 0, 1, 2);
}

void CRoadsideBombDialog::ConnectControls()
{
    s_pSize->SetNotify([](int code, int position) {
        if (Acts(code) && s_pBomb)
            s_pBomb->SetSizeFactor(PositionToFactor(position));
    }, kTrackbarPageAndThumb);
    s_pAge->SetNotify([](int code, int position) {
        if (Acts(code) && s_pBomb)
            s_pBomb->SetAgeFactor(PositionToFactor(position));
    }, kTrackbarPageAndThumb);
    QObject::connect(s_pShowInHighRes, &QCheckBox::toggled,
                     [](bool bChecked) { CRoadsideBomb::SetShowInHighRes(bChecked); });
    QObject::connect(s_pIgnoreThreat, &QCheckBox::toggled, [](bool bChecked) {
        if (!s_pBomb)
            return;
        // Only the threat bit changes; flags of 5 become 4 when the box is cleared and 5 again
        // when it is ticked.
        const int flags = s_pBomb->GetFlags() & ~CRoadsideBomb::kFlagIgnoreThreat;
        s_pBomb->SetFlags(flags | (bChecked ? CRoadsideBomb::kFlagIgnoreThreat : 0));
    });
    // Qt emits this signal however the window comes to be deleted, so the static pointers do not
    // outlive it.
    QObject::connect(s_pDialog, &QObject::destroyed, [] { Forget(); });
}

// With no window open this does nothing, as deleting null is allowed. Afterwards GetBomb returns
// null.
void CRoadsideBombDialog::Close()
{
    // At once: the bomb that closes it may be going away.
    delete s_pDialog;
}

void CRoadsideBombDialog::Forget()
{
    s_pDialog = nullptr;
    s_pBomb = nullptr;
    s_pSize = nullptr;
    s_pAge = nullptr;
    s_pShowInHighRes = nullptr;
    s_pIgnoreThreat = nullptr;
}
