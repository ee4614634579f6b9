// A shown message box answers Return with its first button, and Return on
// another button it has given the focus with that button, as the platform's
// boxes do.
#include "platform/win/MessageBox.h"
#include "platform/win/Windows.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Types Return into the box once it shows, first moving the focus to the
// button with that text when one is named.
void ReturnInTheBox(const char* focusText)
{
    QTimer::singleShot(0, [focusText] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(nullptr, box);
        QWidget* target = box->focusWidget() ? box->focusWidget() : box;
        if (focusText)
            for (QPushButton* button : box->findChildren<QPushButton*>())
                if (button->text().remove('&') == focusText)
                    button->setFocus(), target = button;
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent key(type, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(target, &key);
        }
        // Closed without an answer rather than left waiting for one.
        EXPECT_FALSE(box->isVisible()) << "Return left the box open";
        if (box->isVisible())
            box->done(QMessageBox::NoButton);
    });
}

TEST(MessageBoxKeysTest, returnPressesTheFirstButtonOrTheFocusedOne)
{
    platform::MessageBoxService::SetScripted(false);
    const struct {
        UINT type;
        const char* focus;
        int answer;
    } cases[] = {{MB_OK, nullptr, IDOK}, {MB_YESNO, nullptr, IDYES}, {MB_YESNO, "No", IDNO},
                 {MB_OKCANCEL, nullptr, IDOK}, {MB_YESNOCANCEL, "Cancel", IDCANCEL}};
    for (const auto& c : cases) {
        ReturnInTheBox(c.focus);
        EXPECT_EQ(c.answer, MessageBox(nullptr, "text", "caption", c.type)) << c.type << " " << (c.focus ? c.focus : "");
    }
    platform::MessageBoxService::SetScripted(true);
}

} // namespace
