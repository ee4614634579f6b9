#include "app/shell/gui/TypedNumberKeys.h"

#include "platform/win/MessageBox.h"
#include "support/DialogJudges.h"

#include <QApplication>
#include <QColorDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QSpinBox>
#include <QStackedWidget>

#include <string>
#include <vector>

namespace typednumberkeys {

namespace {

enum class Outcome { kTaken, kRefused, kHeldHigh, kHeldLow };

void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {})
{
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, key, modifiers, text);
        if (QWidget* focused = QApplication::focusWidget())
            QApplication::sendEvent(focused, &event);
    }
}

// Each character as its key, to whichever widget has the keyboard.
void TypeKeys(const QString& text)
{
    for (const QChar c : text)
        Press(c.toUpper().unicode(), Qt::NoModifier, QString(c));
}

// Brings forward the pages the field lies on, and gives its window the keyboard.
void BringForward(QSpinBox* pSpin)
{
    for (QWidget* w = pSpin; w && !w->isWindow(); w = w->parentWidget()) {
        if (auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget()))
            stack->setCurrentWidget(w);
    }
    pSpin->setEnabled(true);
    QWidget* window = pSpin->window();
    window->activateWindow();
    for (int i = 0; i < 100 && QApplication::activeWindow() != window; ++i)
        QApplication::processEvents();
    // Where the user's click on it would put the keyboard.
    pSpin->setFocus(Qt::MouseFocusReason);
}

bool IsTypable(const QSpinBox* pSpin)
{
    const QLineEdit* edit = pSpin->findChild<QLineEdit*>();
    return edit && !edit->isReadOnly() && edit->isVisibleTo(pSpin) && pSpin->focusPolicy() != Qt::NoFocus &&
           !qobject_cast<const QColorDialog*>(pSpin->window());
}

struct Case {
    QString text;
    Outcome outcome;
    int leave;
};

std::vector<Case> CasesFor(const QSpinBox* pSpin)
{
    const qint64 lowest = pSpin->minimum();
    const qint64 highest = pSpin->maximum();
    const qint64 other = pSpin->value() == highest ? lowest : highest;
    std::vector<Case> cases = {
        {QStringLiteral("1,000"), Outcome::kRefused, Qt::Key_Tab},
        {QStringLiteral("1,5"), Outcome::kRefused, Qt::Key_Return},
        {QStringLiteral("12abc"), Outcome::kRefused, Qt::Key_Tab},
        {QStringLiteral("0x10"), Outcome::kRefused, Qt::Key_Return},
        {QStringLiteral("1e9"), highest < 1000000000 ? Outcome::kHeldHigh : Outcome::kTaken, Qt::Key_Tab},
        {QString::number(other), Outcome::kTaken, Qt::Key_Tab},
        {QString::number(highest + 1), Outcome::kHeldHigh, Qt::Key_Return},
        {QString::number(lowest - 1), Outcome::kHeldLow, Qt::Key_Tab},
    };
    return cases;
}

int Expected(const QSpinBox* pSpin, const Case& c, int nBefore)
{
    switch (c.outcome) {
    case Outcome::kTaken: return int(c.text.toDouble());
    case Outcome::kRefused: return nBefore;
    case Outcome::kHeldHigh: return pSpin->maximum();
    case Outcome::kHeldLow: return pSpin->minimum();
    }
    return nBefore;
}

// The boxes that told of the text: a refusal or a hold is told once, with
// the field's name before the text as typed; a number taken is not told.
std::string WordFault(const Case& c)
{
    const std::string quoted = "\"" + c.text.toStdString() + "\"";
    std::vector<std::string> told;
    for (const platform::MessageBoxRecord& box : platform::MessageBoxService::History())
        if (box.text.find(quoted) != std::string::npos)
            told.push_back(box.text);
    const size_t wanted = c.outcome == Outcome::kTaken ? 0 : 1;
    if (told.size() != wanted)
        return " was told " + std::to_string(told.size()) + " times";
    if (const size_t at = wanted ? told.front().find(": " + quoted) : 1; at == std::string::npos || at == 0)
        return " was told without the field's name: " + told.front();
    return {};
}

std::string TypeCase(QSpinBox* pSpin, const Case& c)
{
    platform::MessageBoxService::ClearHistory();
    BringForward(pSpin);
    // A page brought forward may show its values anew.
    const int before = pSpin->value();
    Press(Qt::Key_A, Qt::ControlModifier);
    TypeKeys(c.text);
    const QString shown = pSpin->findChild<QLineEdit*>()->text();
    if (shown != c.text)
        return "shows \"" + shown.toStdString() + "\" as typed";
    const QPointer<QSpinBox> spin(pSpin);
    // What the box read is the first value it gives; a window may go on from
    // there (sixty seconds carried into a minute).
    std::vector<int> given;
    const QMetaObject::Connection watch =
        QObject::connect(pSpin, &QSpinBox::valueChanged, [&given](int nValue) { given.push_back(nValue); });
    Press(c.leave);
    if (!spin)
        return "was closed by its window";
    QObject::disconnect(watch);
    const int read = given.empty() ? pSpin->value() : given.front();
    std::string fault;
    if (const int expected = Expected(pSpin, c, before); read != expected)
        fault += " read " + std::to_string(read) + ", not " + std::to_string(expected);
    if (const QString text = pSpin->findChild<QLineEdit*>()->text(); text != QString::number(pSpin->value()))
        fault += " shows \"" + text.toStdString() + "\"";
    return fault + WordFault(c);
}

} // namespace

std::vector<std::string> TypedNumberKeyFaults(QWidget* pWindow)
{
    // The words are answered, never shown: a box would wait for a user.
    platform::MessageBoxService::SetScripted(true);
    std::vector<std::string> faults;
    const QPointer<QWidget> window(pWindow);
    for (const QPointer<QSpinBox> spin : pWindow->findChildren<QSpinBox*>()) {
        if (!spin || !IsTypable(spin))
            continue;
        const std::string name = testsupport::ControlName(spin);
        for (const Case& c : CasesFor(spin)) {
            if (!spin || !window)
                return faults;
            if (std::string fault = TypeCase(spin, c); !fault.empty())
                faults.push_back(name + " typed \"" + c.text.toStdString() + "\":" + fault);
        }
    }
    return faults;
}

} // namespace typednumberkeys
