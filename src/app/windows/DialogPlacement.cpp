#include "app/windows/DialogPlacement.h"

#include "app/windows/ClearOfReadouts.h"
#include "platform/win/FramePlace.h"

#include <QWidget>

POINT BottomRightPlacement(const QWidget* pParent, const QWidget* pDialog)
{
    const QPoint corner = pParent->mapToGlobal(pParent->rect().bottomRight());
    const QSize frame = platform::FrameSize(pDialog);
    const QPoint at = readouts::ClearOfMainView(QPoint(corner.x() + 1 - frame.width(), corner.y() + 1 - frame.height()),
                                                frame);
    return {at.x(), at.y()};
}
