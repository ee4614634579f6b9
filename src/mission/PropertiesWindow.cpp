#include "mission/PropertiesWindow.h"

#include "aircraft/DialogPlacement.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QWidget>

#include <algorithm>

namespace propertieswindow {

namespace {

// Window managers draw the title in a bold face beside the frame's icon and
// buttons (each about as wide as the title bar is high) and cut a title that
// does not fit; eight line heights leave room for four of them and padding.
int TitleFitWidth(const QWidget* pDialog)
{
    QFont font = pDialog->font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(pDialog->windowTitle()) + 8 * metrics.height();
}

} // namespace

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
    pDialog->resize(std::max(pDialog->width(), TitleFitWidth(pDialog)), pDialog->height());
    if (!pOwner)
        return;
    const POINT at = BottomRightPlacement(pOwner, pDialog);
    pDialog->move(at.x, at.y);
}

QCheckBox* CheckBox(const char* pszText, const char* pszId, QWidget* pParent)
{
    auto* box = new QCheckBox(pszText, pParent);
    box->setObjectName(pszId);
    return box;
}

} // namespace propertieswindow
