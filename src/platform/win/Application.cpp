#include "platform/win/Application.h"

#include "platform/win/DialogKeys.h"
#include "platform/win/KeysAfterModal.h"
#include "platform/win/OpeningWindows.h"
#include "platform/win/WholeSliders.h"
#include "platform/win/WindowManagerMoves.h"

#include <QApplication>
#include <QLocale>

#include <clocale>
#include <cstdlib>

namespace platform {

void StartApplication(int& argc, char** argv, const char* platformName)
{
    if (QCoreApplication::instance())
        return;
    if (platformName)
        setenv("QT_QPA_PLATFORM", platformName, 1);
    // Deliberately never destroyed before exit: scene objects and dialogs may
    // still hold widgets while static destructors run.
    new QApplication(argc, argv);
    KeepNumbersInCLocale();
    WatchWindowManagerMoves();
    WatchOpeningWindows();
    ReturnKeysAfterModalWindows();
    KeepSlidersWhole();
    WatchDialogKeys();
}

bool IsApplicationStarted() { return QCoreApplication::instance() != nullptr; }

void KeepNumbersInCLocale()
{
    std::setlocale(LC_NUMERIC, "C");
    // What a user types into a spin box is read as every number of the
    // program is: decimal digits, no grouping ("1,000" or "1.000" is no
    // number), whatever language the desktop speaks.
    QLocale numbers = QLocale::c();
    numbers.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    QLocale::setDefault(numbers);
}

} // namespace platform
