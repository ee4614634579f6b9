/*
 * Works out where a dialog goes so its frame ends exactly at its parent's bottom-right corner.
 */
#include "aircraft/DialogPlacement.h"

#include <QWidget>

POINT BottomRightPlacement(const QWidget* pParent, const QWidget* pDialog)
{
    const QPoint corner = pParent->mapToGlobal(pParent->rect().bottomRight());
    const QRect frame = pDialog->frameGeometry();
    // QRect's bottomRight() is the last pixel inside, hence the + 1.
    return {corner.x() + 1 - frame.width(), corner.y() + 1 - frame.height()};
}
