#include "platform/win/OwnedWindows.h"

#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <utility>
#include <vector>

namespace platform {

namespace {

// Dialogs and tool windows; menus and tips come and go by themselves.
bool IsOwnedWindow(const QWidget* pWidget)
{
    if (!pWidget->isWindow())
        return false;
    const Qt::WindowType type = pWidget->windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Tool;
}

int Depth(const QWidget* pWidget, const QWidget* pOwner)
{
    int depth = 0;
    for (const QWidget* w = pWidget; w && w != pOwner; w = w->parentWidget())
        ++depth;
    return depth;
}

bool IsInside(const QWidget* pWidget, const QWidget* pOwner)
{
    for (const QWidget* w = pWidget->parentWidget(); w; w = w->parentWidget())
        if (w == pOwner)
            return true;
    return false;
}

// Owned windows without a parent, with their owners.
std::vector<std::pair<QPointer<QWidget>, QPointer<QWidget>>>& Owned()
{
    static std::vector<std::pair<QPointer<QWidget>, QPointer<QWidget>>> s_owned;
    return s_owned;
}

bool IsOwnedBy(const QWidget* pWidget, const QWidget* pOwner)
{
    for (const auto& [window, owner] : Owned())
        if (window == pWidget && owner && (owner == pOwner || IsInside(owner, pOwner)))
            return true;
    return false;
}

} // namespace

void CloseOwnedWindows(QWidget* pOwner)
{
    if (!pOwner)
        return;
    std::vector<QWidget*> found;
    for (QWidget* child : pOwner->findChildren<QWidget*>())
        if (IsOwnedWindow(child))
            found.push_back(child);
    for (const auto& [window, owner] : Owned())
        if (window && IsOwnedBy(window, pOwner))
            found.push_back(window);
    if (found.empty())
        return;
    // The windows of a window go before it: its dialog may still use them
    // in its own close.
    std::stable_sort(found.begin(), found.end(), [pOwner](const QWidget* a, const QWidget* b) {
        return Depth(a, pOwner) > Depth(b, pOwner);
    });
    // A close may delete other windows at once.
    std::vector<QPointer<QWidget>> windows(found.begin(), found.end());
    for (const QPointer<QWidget>& window : windows)
        if (window)
            window->close();
    // Whatever is left is either deleted later by its dialog, which has let
    // go of it, or still held: neither may be deleted with the owner now.
    // The outermost first: a window let go of keeps its own.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        const QPointer<QWidget>& window = *it;
        if (!window || !IsInside(window, pOwner))
            continue;
        const bool bShown = window->isVisible();
        window->setParent(nullptr, window->windowFlags());
        if (bShown)
            window->show();
    }
}

void SetOwner(QWidget* pWindow, QWidget* pOwner)
{
    auto& owned = Owned();
    owned.erase(std::remove_if(owned.begin(), owned.end(), [](const auto& entry) { return !entry.first; }),
                owned.end());
    owned.emplace_back(pWindow, pOwner);
}

} // namespace platform
