/*
 * Builds the mission analysis dialog on demand and turns its boxes into a bit mask that outlives
 * the window. Open creates the window from the stored mask, each click updates the mask at once,
 * and both buttons, Esc and closing the window end in Destroy; Start then goes on to
 * CFlight::AnalyzeMission. The window pointer and the mask are static, so the program has one of
 * each.
 */
#include "aircraft/AnalyzeMissionDialog.h"

#include "aircraft/Flight.h"
#include "platform/win/FramePlace.h"
#include "platform/win/KeyKeepingDialog.h"
#include "platform/win/ShownText.h"
#include "platform/win/Window.h"
#include "scene/objects/GameObject.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace {

constexpr int kStartButton = 1105;
constexpr int kCancelButton = 1106;

// Closing the window, or Esc, is cancelling; Enter starts.
class AnalyzeMissionWindow : public QDialog {
public:
    explicit AnalyzeMissionWindow(QWidget* pParent) : QDialog(pParent) { setModal(false); }

protected:
    void closeEvent(QCloseEvent* pEvent) override
    {
        // Ignoring the event keeps Qt from closing the window itself; Destroy hides it and
        // schedules its deletion.
        pEvent->ignore();
        CAnalyzeMissionDialog::Cancel();
    }
    void reject() override { CAnalyzeMissionDialog::Cancel(); }
};

} // namespace

QWidget* CAnalyzeMissionDialog::s_pDialog = nullptr;
int CAnalyzeMissionDialog::s_nMask = CAnalyzeMissionDialog::kDefaultMask;

void CAnalyzeMissionDialog::Open()
{
    QWidget* parent = platform::WidgetFromHandle(CGameObject::GetMainWindow());
    s_pDialog = new AnalyzeMissionWindow(parent);
    platform::KeepEveryKey(s_pDialog);
    s_pDialog->setWindowTitle("Analyze mission");
    auto* layout = new QVBoxLayout(s_pDialog);
    for (const MaskBox& box : kMaskBoxes) {
        auto* check = new QCheckBox(platform::ShownText(box.pszText), s_pDialog);
        check->setObjectName(QString::number(box.nControl));
        // Either bit of a pair ticks its box.
        check->setChecked((s_nMask & box.nBits) != 0);
        const int bits = box.nBits;
        // The clicked signal comes from the user and not from setChecked, so filling in the boxes
        // does not write the mask.
        QObject::connect(check, &QCheckBox::clicked, s_pDialog, [bits](bool on) { OnMaskBox(bits, on); });
        layout->addWidget(check);
    }
    auto* buttons = new QHBoxLayout;
    auto* start = new QPushButton("Start analysis", s_pDialog);
    start->setObjectName(QString::number(kStartButton));
    start->setEnabled(s_nMask != 0);
    start->setDefault(true);
    auto* cancel = new QPushButton("Cancel", s_pDialog);
    cancel->setObjectName(QString::number(kCancelButton));
    buttons->addWidget(start);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    QObject::connect(start, &QPushButton::clicked, s_pDialog, [] { Start(); });
    QObject::connect(cancel, &QPushButton::clicked, s_pDialog, [] { Cancel(); });
    // The centring below uses the dialog's size, so the layout has to settle it first.
    s_pDialog->adjustSize();
    if (parent)
        platform::PlaceFrameTopLeft(s_pDialog,
                                    parent->mapToGlobal(parent->rect().center()) - s_pDialog->rect().center());
    s_pDialog->show();
}

QAbstractButton* CAnalyzeMissionDialog::GetButton(int nControl)
{
    return s_pDialog ? s_pDialog->findChild<QAbstractButton*>(QString::number(nControl)) : nullptr;
}

void CAnalyzeMissionDialog::OnMaskBox(int nBits, bool bChecked)
{
    // Both bits of a pair change together: clearing 0x1 | 0x2 from 0x4F leaves 0x4C.
    s_nMask = bChecked ? s_nMask | nBits : s_nMask & ~nBits;
    // With an empty mask the analysis would have nothing to count, so the start button needs at
    // least one bit.
    GetButton(kStartButton)->setEnabled(s_nMask != 0);
}

void CAnalyzeMissionDialog::Start()
{
    Destroy();
    CFlight::AnalyzeMission();
}

void CAnalyzeMissionDialog::Cancel() { Destroy(); }

void CAnalyzeMissionDialog::Destroy()
{
    if (!s_pDialog)
        return;
    QWidget* dialog = s_pDialog;
    // Cleared before the deferred deletion, so that GetButton returns null and a second Destroy
    // returns early while the old window still exists.
    s_pDialog = nullptr;
    // The dialog may be closing from one of its own buttons.
    dialog->hide();
    dialog->deleteLater();
}
