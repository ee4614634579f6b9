// A fixture for the tests that take every window of the table of openers in
// turn: the window opened as the program opens it, over the main window, so
// that keys typed into it pass the main window's own handling of its tool
// windows' keys; and keys typed as the keyboard delivers them.
#pragma once

#include "TalvexFixture.h"

#include "app/shell/gui/DialogOpeners.h"
#include "platform/win/Window.h"
#include "support/DialogFit.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace dialogopening {

inline const DialogCase& Opener(const std::string& name)
{
    for (const auto* table : {&DialogsOfCommands(), &DialogsOfSceneObjects(), &DialogsOfDialogs()})
        for (const DialogCase& dialog : *table)
            if (name == dialog.name)
                return dialog;
    throw std::invalid_argument("no opener " + name);
}

// Pressed and let go, as the keyboard delivers it: to the control, and up to
// its window when the control leaves it.
inline void TypeKey(QWidget* pControl, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                    const QString& text = QString())
{
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, key, modifiers, text);
        QApplication::sendEvent(pControl, &event);
    }
}

// The page of the window's tabs that holds the control, shown as a click on
// its tab shows it.
inline void ShowPageOf(QWidget* pControl)
{
    for (QWidget* w = pControl; w && !w->isWindow(); w = w->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget());
        if (!stack)
            continue;
        if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
            tabs->setCurrentWidget(w);
        else
            stack->setCurrentWidget(w);
    }
    QApplication::processEvents();
}

// The keyboard on the control, as a click on it puts it there: its window
// active and its page of tabs shown. A list's pop-up that a key left open
// is closed first.
inline bool GiveKeyboard(QWidget* pControl)
{
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    QWidget* window = pControl->window();
    if (!window->isActiveWindow()) {
        window->activateWindow();
        QApplication::processEvents();
    }
    ShowPageOf(pControl);
    pControl->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    QWidget* focus = QApplication::focusWidget();
    return focus && (focus == pControl || pControl->isAncestorOf(focus));
}

// A dialog of a row's opener, opened over the main window.
template <class Row>
class OpenedDialogTest : public testsupport::TalvexFixture, public testing::WithParamInterface<Row> {
protected:
    void TearDown() override
    {
        // A window without an owner outlives the main window otherwise.
        if (m_pWindow)
            m_pWindow->close();
        if (const DialogCase& dialog = Opener(this->GetParam().opener); dialog.close)
            dialog.close();
        TalvexFixture::TearDown();
    }

    // The window the dialog opened, the one that takes the keys: a dialog
    // opened from another one leaves that one disabled. A modal dialog is
    // handed to whileModal from inside its own loop, then dismissed.
    QWidget* Open(const std::function<void(QWidget*)>& whileModal = [](QWidget*) {})
    {
        const DialogCase& dialog = Opener(this->GetParam().opener);
        Make(dialog.mode, true, ScriptOf(dialog));
        QWidget* pMain = platform::WidgetFromHandle(m_app->GetHwnd());
        const std::vector<QWidget*> before = testsupport::ShownFramedWindows();
        QTimer modalWatch;
        QObject::connect(&modalWatch, &QTimer::timeout, [&] {
            if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                whileModal(modal);
                modal->done(QDialog::Rejected);
            }
        });
        modalWatch.start(10);
        dialog.open(*m_app);
        DispatchPosted();
        QApplication::processEvents();
        for (QWidget* window : testsupport::ShownFramedWindows())
            if (window != pMain && window->isEnabled() &&
                std::find(before.begin(), before.end(), window) == before.end())
                return m_pWindow = window;
        return nullptr;
    }

    // Runs the check on the window the row's opener opens, modal or not.
    void CheckOpenedWindow(const std::function<void(QWidget*)>& check)
    {
        bool bModal = false;
        QWidget* pWindow = Open([&](QWidget* pModal) {
            bModal = true;
            check(pModal);
        });
        if (bModal)
            return;
        ASSERT_NE(pWindow, nullptr) << "no window opened";
        check(pWindow);
    }

    QPointer<QWidget> m_pWindow;
};

// A row of a test of every window: the name of its opener.
struct WindowCase {
    std::string opener;
};

inline void PrintTo(const WindowCase& row, std::ostream* out) { *out << row.opener; }

// Every window, by the name of its opener, in two halves that run side by
// side: those a command opens, and those of objects and of other dialogs.
inline std::vector<WindowCase> WindowsOf(const std::vector<const std::vector<DialogCase>*>& tables)
{
    std::vector<WindowCase> rows;
    for (const auto* table : tables)
        for (const DialogCase& dialog : *table)
            rows.push_back({dialog.name});
    return rows;
}

inline std::string WindowRowName(const testing::TestParamInfo<WindowCase>& info) { return info.param.opener; }

} // namespace dialogopening
