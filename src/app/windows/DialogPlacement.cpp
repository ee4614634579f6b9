/*
 * Takes the parent's client area in screen pixels and the dialog's frame size, and leaves the
 * placing to InCornerClearOfMainView.
 */
#include "app/windows/DialogPlacement.h"

#include "app/windows/ClearOfReadouts.h"
#include "platform/win/FramePlace.h"

#include <QWidget>

POINT BottomRightPlacement(const QWidget* pParent, const QWidget* pDialog)
{
    const QRect client(pParent->mapToGlobal(QPoint(0, 0)), pParent->size());
    const QPoint at = readouts::InCornerClearOfMainView(client, platform::FrameSize(pDialog));
    return {at.x(), at.y()};
}
