#include "platform/win/KeyKeepingDialog.h"

#include <QVariant>
#include <QWidget>

namespace platform {

namespace {

constexpr char kKeepsEveryKey[] = "keepsEveryKey";

} // namespace

void KeepEveryKey(QWidget* pDialog)
{
    if (pDialog)
        pDialog->setProperty(kKeepsEveryKey, true);
}

bool KeepsEveryKey(const QWidget* pFocus)
{
    // Up to the control's own window and no further: a dialog opened from a
    // keeping one is a window of its own, with the rule of owned windows. A
    // pop-up (a list's drop-down) belongs to the control that opened it.
    for (const QWidget* w = pFocus; w; w = w->isWindow() && w->windowType() != Qt::Popup ? nullptr : w->parentWidget())
        if (w->property(kKeepsEveryKey).toBool())
            return true;
    return false;
}

} // namespace platform
