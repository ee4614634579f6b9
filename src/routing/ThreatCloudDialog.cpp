/*
 * Asks for a speed and starts a threat cloud from one intersection of a street. Open stores the
 * street and index in static members and builds the window; Accept reads the radio buttons, makes
 * the cloud or script event and then calls Close, which clears that state. The dialog pointer
 * doubles as the open flag, so a second Open, or a Close with nothing open, does nothing.
 */
#include "routing/ThreatCloudDialog.h"

#include "app/script/Scenario.h"
#include "app/windows/SingleDialogWindow.h"
#include "platform/win/FramePlace.h"
#include "platform/win/ShownText.h"
#include "platform/win/Window.h"
#include "routing/DijkstraNetwork.h"
#include "routing/Street.h"
#include "scene/objects/DeletionWatch.h"
#include "scene/objects/GameObject.h"

#include <QCursor>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

QDialog* CThreatCloudDialog::s_pDialog = nullptr;
CStreet* CThreatCloudDialog::s_pStreet = nullptr;
int CThreatCloudDialog::s_nIndex = -1;
std::unique_ptr<CDeletionWatch> CThreatCloudDialog::s_pStreetGone;

namespace {

// Finds a button by its object name, so it may be called only while the dialog exists.
QRadioButton* Radio(const char* pszId) { return CThreatCloudDialog::GetDialog()->findChild<QRadioButton*>(platform::ShownText(pszId)); }

} // namespace

void CThreatCloudDialog::Open(CStreet* pStreet, int nIndex)
{
    if (s_pDialog)
        return;
    s_pStreet = pStreet;
    s_nIndex = nIndex;
    // "OK" would start a cloud on a street that is gone.
    s_pStreetGone = std::make_unique<CDeletionWatch>([](const CGameObject* pDeleted) {
        if (pDeleted == s_pStreet)
            Close();
    });
    s_pDialog = new SingleDialogWindow(platform::WidgetFromHandle(CGameObject::GetMainWindow()), [] { Close(); });
    s_pDialog->setObjectName("602");
    s_pDialog->setWindowTitle("Threat cloud properties");
    s_pDialog->setModal(false);
    auto* layout = new QVBoxLayout(s_pDialog);
    auto* speed = new QGroupBox("Speed", s_pDialog);
    auto* choices = new QVBoxLayout(speed);
    const struct {
        const char* id;
        const char* text;
    } radios[] = {{"1051", "Walking"}, {"1052", "Running"}, {"1053", "Driving"}};
    for (const auto& r : radios) {
        auto* button = new QRadioButton(platform::ShownText(r.text), speed);
        button->setObjectName(r.id);
        choices->addWidget(button);
    }
    Radio("1051")->setChecked(true);
    layout->addWidget(speed);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton("OK", s_pDialog);
    ok->setObjectName("1");
    ok->setDefault(true);
    auto* cancel = new QPushButton("Cancel", s_pDialog);
    cancel->setObjectName("2");
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    QObject::connect(ok, &QPushButton::clicked, s_pDialog, [] { Accept(); });
    QObject::connect(cancel, &QPushButton::clicked, s_pDialog, [] { Close(); });
    s_pDialog->adjustSize();
    // Centres the dialog on the pointer, which needs the size settled by adjustSize. With the
    // pointer at (500, 400) and a 200 by 160 dialog, the corner goes to (400, 320).
    const QPoint pointer = QCursor::pos();
    platform::PlaceFrameTopLeft(s_pDialog,
                                QPoint(pointer.x() - s_pDialog->width() / 2, pointer.y() - s_pDialog->height() / 2));
    s_pDialog->show();
}

void CThreatCloudDialog::Accept()
{
    if (!s_pDialog)
        return;
    // Driving is what remains when neither of the other two buttons is checked.
    float fSpeed = kDriving;
    if (Radio("1051")->isChecked())
        fSpeed = kWalking;
    else if (Radio("1052")->isChecked())
        fSpeed = kRunning;
    if (CScenario::GetScriptState() == 2)
        CScenario::AddThreatCloudEvent(s_pStreet, s_nIndex, fSpeed);
    else
        new CDijkstraNetwork(s_pStreet, s_nIndex, fSpeed);
    // Comes last because Close clears the street and index used above.
    Close();
}

void CThreatCloudDialog::Close()
{
    if (!s_pDialog)
        return;
    // The static pointer is cleared before the window is hidden, so a nested call to Close returns
    // at once.
    QDialog* pDialog = s_pDialog;
    s_pDialog = nullptr;
    s_pStreet = nullptr;
    s_nIndex = -1;
    s_pStreetGone.reset();
    pDialog->hide();
    // Close can run inside a click handler of one of the dialog's own buttons, so the deletion
    // waits for the event loop.
    pDialog->deleteLater();
}
