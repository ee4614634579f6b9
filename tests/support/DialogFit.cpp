#include "support/DialogFit.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QWidget>

namespace testsupport {

namespace {

// A title bar holds, besides the title, the window's icon and its minimise,
// maximise and close buttons, each about as wide as the bar is high.
constexpr int kTitleBarButtons = 4;
constexpr int kTitleBarPadding = 6;

std::string Name(const QWidget* pWidget)
{
    const std::string kind = pWidget->metaObject()->className();
    const std::string id = pWidget->objectName().toStdString();
    if (!id.empty())
        return kind + " " + id;
    if (const QString text = pWidget->property("text").toString(); !text.isEmpty())
        return kind + " \"" + text.toStdString() + "\"";
    return kind;
}

std::string Size(const QSize& size) { return std::to_string(size.width()) + "x" + std::to_string(size.height()); }

int TitleNeeds(const QWidget* pWindow)
{
    QFont font = pWindow->font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int bar = metrics.height() + kTitleBarPadding;
    return metrics.horizontalAdvance(pWindow->windowTitle()) + kTitleBarButtons * bar + 2 * kTitleBarPadding;
}

// Parts of a control that it sizes itself (a spin box's text, a tab bar's
// scroll buttons) are judged with their control.
bool IsPartOfControl(const QWidget* pWidget)
{
    const QWidget* parent = pWidget->parentWidget();
    return qobject_cast<const QAbstractSpinBox*>(parent) || qobject_cast<const QComboBox*>(parent) ||
           qobject_cast<const QTabBar*>(parent) || qobject_cast<const QSlider*>(parent) ||
           qobject_cast<const QAbstractScrollArea*>(parent) ||
           (parent && qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()));
}

void SqueezedControls(QWidget* pWindow, std::vector<std::string>* faults)
{
    for (QWidget* control : pWindow->findChildren<QWidget*>()) {
        if (!control->isVisibleTo(pWindow) || control->isWindow() || IsPartOfControl(control))
            continue;
        // A control made smaller than its wish on purpose (arrows without
        // their text) cannot grow; only room a layout withheld counts.
        const QSize wish = control->sizeHint().boundedTo(control->maximumSize());
        if (!wish.isValid() || control->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored)
            continue;
        if (control->width() < wish.width() || control->height() < wish.height())
            faults->push_back(Name(control) + " squeezed to " + Size(control->size()) + " of " + Size(wish));
    }
}

// What the spin box shows after a step, which is then taken back.
QString ShowsAfterStep(QAbstractSpinBox* pSpin, int nDirection)
{
    pSpin->stepBy(nDirection);
    const QString shown = pSpin->text();
    pSpin->stepBy(-nDirection);
    return shown;
}

// A spin box whose range is one value (an index into an empty group) has
// nowhere to step to.
bool HasOneValue(const QAbstractSpinBox* pSpin)
{
    if (const auto* whole = qobject_cast<const QSpinBox*>(pSpin))
        return whole->minimum() == whole->maximum();
    if (const auto* real = qobject_cast<const QDoubleSpinBox*>(pSpin))
        return real->minimum() == real->maximum();
    return false;
}

// A spin box that shows what it changes shows something else after a step
// (one way, at least: the other may be at its end).
void SpinBoxesShowingTheirPosition(QWidget* pWindow, std::vector<std::string>* faults)
{
    for (QAbstractSpinBox* spin : pWindow->findChildren<QAbstractSpinBox*>()) {
        const QLineEdit* text = spin->findChild<QLineEdit*>();
        if (!spin->isVisibleTo(pWindow) || !spin->isEnabled() || !text || !text->isVisibleTo(pWindow) ||
            HasOneValue(spin))
            continue;
        const QString before = spin->text();
        if (ShowsAfterStep(spin, 1) == before && ShowsAfterStep(spin, -1) == before)
            faults->push_back(Name(spin) + " reads \"" + before.toStdString() + "\" after a step");
    }
}

} // namespace

std::vector<std::string> OpeningFaults(QWidget* pWindow)
{
    std::vector<std::string> faults;
    const int needs = TitleNeeds(pWindow);
    if (pWindow->width() < needs)
        faults.push_back("title \"" + pWindow->windowTitle().toStdString() + "\" cut: " +
                         std::to_string(pWindow->width()) + " px wide of " + std::to_string(needs));
    SqueezedControls(pWindow, &faults);
    SpinBoxesShowingTheirPosition(pWindow, &faults);
    return faults;
}

std::vector<QWidget*> ShownFramedWindows()
{
    std::vector<QWidget*> windows;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = window->windowType();
        const bool framed = (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool) &&
                            !(window->windowFlags() & Qt::FramelessWindowHint);
        if (framed && window->isVisible())
            windows.push_back(window);
    }
    return windows;
}

} // namespace testsupport
