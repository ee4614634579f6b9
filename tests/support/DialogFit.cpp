#include "support/DialogFit.h"

#include "support/DialogJudges.h"
#include "support/TabSwitchFit.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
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

std::string Size(const QSize& size) { return std::to_string(size.width()) + "x" + std::to_string(size.height()); }

int TitleNeeds(const QWidget* pWindow)
{
    QFont font = pWindow->font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int bar = metrics.height() + kTitleBarPadding;
    return metrics.horizontalAdvance(pWindow->windowTitle()) + kTitleBarButtons * bar + 2 * kTitleBarPadding;
}

void SqueezedControls(QWidget* pWindow, std::vector<std::string>* faults)
{
    for (QWidget* control : OwnWidgets<QWidget>(pWindow)) {
        if (!control->isVisibleTo(pWindow) || control->isWindow() || IsPartOfControl(control))
            continue;
        // A control made smaller than its wish on purpose (arrows without
        // their text) cannot grow; only room a layout withheld counts.
        const QSize wish = control->sizeHint().boundedTo(control->maximumSize());
        if (!wish.isValid() || control->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored)
            continue;
        if (control->width() < wish.width() || control->height() < wish.height())
            faults->push_back(ControlName(control) + " squeezed to " + Size(control->size()) + " of " + Size(wish));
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
    for (QAbstractSpinBox* spin : OwnWidgets<QAbstractSpinBox>(pWindow)) {
        const QLineEdit* text = spin->findChild<QLineEdit*>();
        if (!spin->isVisibleTo(pWindow) || !spin->isEnabled() || !text || !text->isVisibleTo(pWindow) ||
            HasOneValue(spin))
            continue;
        const QString before = spin->text();
        if (ShowsAfterStep(spin, 1) == before && ShowsAfterStep(spin, -1) == before)
            faults->push_back(ControlName(spin) + " reads \"" + before.toStdString() + "\" after a step");
    }
}

// At the window's smallest size, as a user may drag it down to: every
// slider still long enough to set its value, every text whole.
void CutAtSmallestSize(QWidget* pWindow, std::vector<std::string>* faults)
{
    const QSize opened = pWindow->size();
    pWindow->resize(pWindow->minimumSize().expandedTo(pWindow->minimumSizeHint()));
    QApplication::processEvents();
    for (QWidget* control : OwnWidgets<QWidget>(pWindow)) {
        if (!control->isVisibleTo(pWindow) || IsPartOfControl(control))
            continue;
        const QSize wish = control->sizeHint();
        if (const auto* slider = qobject_cast<QSlider*>(control)) {
            const bool across = slider->orientation() == Qt::Horizontal;
            const int length = across ? slider->width() : slider->height();
            const int wished = across ? wish.width() : wish.height();
            if (length < wished)
                faults->push_back(ControlName(control) + " " + std::to_string(length) + " px long of " +
                                  std::to_string(wished) + " at the smallest size");
        } else if (const auto* label = qobject_cast<QLabel*>(control); label && !label->wordWrap() &&
                                                                      label->width() < wish.width()) {
            faults->push_back(ControlName(control) + " cut to " + Size(label->size()) + " of " + Size(wish) +
                              " at the smallest size");
        }
    }
    pWindow->resize(opened);
    QApplication::processEvents();
}

using Judge = void (*)(QWidget*, std::vector<std::string>*);

// What the window shows now, as it stands.
void PageFaults(QWidget* pWindow, const std::vector<Judge>& judges, const std::string& page,
                std::vector<std::string>* faults)
{
    std::vector<std::string> found;
    for (Judge judge : judges)
        judge(pWindow, &found);
    for (const std::string& fault : found)
        faults->push_back(page.empty() ? fault : page + ": " + fault);
}

// The window's own tab rows (a tab widget's included): each page is shown
// in turn, as a user clicks through them, and judged.
std::vector<QTabBar*> TabRows(QWidget* pWindow)
{
    std::vector<QTabBar*> rows;
    for (QTabBar* tabs : OwnWidgets<QTabBar>(pWindow))
        if (tabs->isVisibleTo(pWindow) && tabs->count() > 1)
            rows.push_back(tabs);
    return rows;
}

void ShowTab(QTabBar* pTabs, int nTab)
{
    pTabs->setCurrentIndex(nTab);
    // Pages are laid out from the events their showing posts.
    QApplication::processEvents();
}

// The window as it opened, then each other page of its tab rows.
std::vector<std::string> EveryPageFaults(QWidget* pWindow, const std::vector<Judge>& judges)
{
    std::vector<std::string> faults;
    PageFaults(pWindow, judges, "", &faults);
    for (QTabBar* tabs : TabRows(pWindow)) {
        const int opened = tabs->currentIndex();
        for (int tab = 0; tab < tabs->count(); ++tab) {
            if (tab == opened || !tabs->isTabEnabled(tab))
                continue;
            ShowTab(tabs, tab);
            PageFaults(pWindow, judges, "page \"" + tabs->tabText(tab).toStdString() + "\"", &faults);
        }
        ShowTab(tabs, opened);
    }
    return faults;
}

} // namespace

std::vector<std::string> OpeningFaults(QWidget* pWindow)
{
    std::vector<std::string> faults;
    const int needs = TitleNeeds(pWindow);
    if (pWindow->width() < needs)
        faults.push_back("title \"" + pWindow->windowTitle().toStdString() + "\" cut: " +
                         std::to_string(pWindow->width()) + " px wide of " + std::to_string(needs));
    for (const std::string& fault :
         EveryPageFaults(pWindow, {SqueezedControls, SpinBoxesShowingTheirPosition, CutAtSmallestSize}))
        faults.push_back(fault);
    return faults;
}

std::vector<std::string> SizeAndLabelFaults(QWidget* pWindow)
{
    return EveryPageFaults(pWindow, {StretchedControls, WidenedControls, SpreadLayouts, UnlabelledValues});
}

std::vector<std::string> WholeWindowFaults(QWidget* pWindow)
{
    std::vector<std::string> faults = OpeningFaults(pWindow);
    for (const std::string& fault : SizeAndLabelFaults(pWindow))
        faults.push_back(fault);
    for (QTabBar* tabs : TabRows(pWindow))
        for (const std::string& fault : TabSwitchFaults(pWindow, tabs))
            faults.push_back(fault);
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

std::string ControlName(const QWidget* pWidget)
{
    const std::string kind = pWidget->metaObject()->className();
    const std::string id = pWidget->objectName().toStdString();
    if (!id.empty())
        return kind + " " + id;
    // A group is named by its title.
    for (const char* naming : {"text", "title"})
        if (const QString text = pWidget->property(naming).toString(); !text.isEmpty())
            return kind + " \"" + text.toStdString() + "\"";
    return kind;
}

bool IsPartOfControl(const QWidget* pWidget)
{
    const QWidget* parent = pWidget->parentWidget();
    return qobject_cast<const QAbstractSpinBox*>(parent) || qobject_cast<const QComboBox*>(parent) ||
           qobject_cast<const QTabBar*>(parent) || qobject_cast<const QSlider*>(parent) ||
           qobject_cast<const QAbstractScrollArea*>(parent) ||
           (parent && qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()));
}

} // namespace testsupport
