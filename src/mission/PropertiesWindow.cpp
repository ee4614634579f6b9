#include "mission/PropertiesWindow.h"

#include "app/windows/DialogPlacement.h"
#include "platform/win/OpeningWindows.h"
#include "platform/win/PlaceKeepingWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QWidget>

#include <algorithm>

namespace propertieswindow {

bool CanShow() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

QWidget* Create(QWidget* pOwner, const char* pszTitle, const char* pszId)
{
    auto* dialog = new QWidget(pOwner, Qt::Tool);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(pszTitle);
    dialog->setObjectName(pszId);
    return dialog;
}

void PlaceInCorner(QWidget* pDialog, const QWidget* pOwner)
{
    pDialog->adjustSize();
    pDialog->resize(std::max(pDialog->width(), platform::TitleFitWidth(pDialog)), pDialog->height());
    if (!pOwner)
        return;
    // By the frame the window manager puts round the shown dialog, which
    // a move would take for the client area until the manager has framed it.
    platform::MoveToPlace(pDialog, BottomRightPlacement(pOwner, pDialog));
}

QCheckBox* CheckBox(const char* pszText, const char* pszId, QWidget* pParent)
{
    auto* box = new QCheckBox(pszText, pParent);
    box->setObjectName(pszId);
    return box;
}

} // namespace propertieswindow
