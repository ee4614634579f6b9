/*
 * Builds and places the small property windows for their callers, which fill them with controls
 * and show them. A caller asks whether a window can be shown, creates it, adds its contents and
 * then places it, since the placement depends on the finished size.
 */
#include "mission/PropertiesWindow.h"

#include "app/windows/DialogPlacement.h"
#include "platform/win/OpeningWindows.h"
#include "platform/win/PlaceKeepingWindow.h"
#include "platform/win/ShownText.h"

#include <QApplication>
#include <QCheckBox>
#include <QWidget>

namespace propertieswindow {

// The cast gives null both without an application object and with one that has no widgets.
bool CanShow() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

QWidget* Create(QWidget* pOwner, const char* pszTitle, const char* pszId)
{
    auto* dialog = new QWidget(pOwner, Qt::Tool);
    // Closing deletes the window, so a pointer kept by the caller is dead afterwards.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(platform::ShownText(pszTitle));
    dialog->setObjectName(pszId);
    return dialog;
}

void PlaceInCorner(QWidget* pDialog, const QWidget* pOwner)
{
    pDialog->adjustSize();
    platform::FitForOpening(pDialog);
    if (!pOwner)
        return;
    // By the frame the window manager will put round the dialog.
    platform::MoveToPlace(pDialog, BottomRightPlacement(pOwner, pDialog));
}

QCheckBox* CheckBox(const char* pszText, const char* pszId, QWidget* pParent)
{
    auto* box = new QCheckBox(platform::ShownText(pszText), pParent);
    box->setObjectName(pszId);
    return box;
}

} // namespace propertieswindow
