// Every dialog and tool window of the program, opened the way the program
// opens it (its command, or its object's properties), must open whole under
// a window manager's title bar, on every page: the title readable, no
// control smaller or taller than it asks to be, none spread over room it
// does not need, every value beside its label, every spin box showing the
// value it changes.
#include "TalvexFixture.h"

#include "app/shell/gui/DialogOpeners.h"
#include "environment/LightingManager.h"
#include "platform/win/Window.h"
#include "support/DialogFit.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>

#include <gmock/gmock.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace dialogopening {

using testsupport::TalvexFixture;

void PrintTo(const DialogCase& dialog, std::ostream* out) { *out << dialog.name; }

class DialogOpeningTest : public TalvexFixture, public testing::WithParamInterface<DialogCase> {
protected:
    void TearDown() override
    {
        if (GetParam().close)
            GetParam().close();
        CloseLightingManager();
        TalvexFixture::TearDown();
    }
};

std::vector<QWidget*> OpenedSince(const std::vector<QWidget*>& before, QWidget* pMain)
{
    std::vector<QWidget*> opened;
    for (QWidget* window : testsupport::ShownFramedWindows())
        if (window != pMain && std::find(before.begin(), before.end(), window) == before.end())
            opened.push_back(window);
    return opened;
}

// What a window showed as it opened, kept for a modal one, which is judged
// from inside its own loop and then dismissed.
struct Opening {
    std::string title;
    QSize size;
    std::vector<std::string> faults;
};

Opening Judge(QWidget* pWindow)
{
    return {pWindow->windowTitle().toStdString(), pWindow->size(), testsupport::WholeWindowFaults(pWindow)};
}

void PrintTo(const Opening& opening, std::ostream* out)
{
    *out << '"' << opening.title << "\" at " << opening.size.width() << "x" << opening.size.height();
    for (const std::string& fault : opening.faults)
        *out << "\n  " << fault;
}

// A modal dialog or message box the opening runs: judged from inside its
// own loop once it stands, then answered as its Escape would. Watches for as
// long as the judge lives.
class ModalJudge {
public:
    explicit ModalJudge(std::vector<Opening>* openings) : m_openings(openings)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { JudgeShown(); });
        m_timer.start(10);
    }

private:
    void JudgeShown()
    {
        for (QWidget* window : testsupport::ShownFramedWindows()) {
            if (auto* modal = qobject_cast<QDialog*>(window); modal && modal->isModal()) {
                m_openings->push_back(Judge(modal));
                modal->done(QDialog::Rejected);
            }
        }
    }

    std::vector<Opening>* m_openings;
    QTimer m_timer;
};

TEST_P(DialogOpeningTest, opensWithItsWholeTitleEveryControlAtItsSizeAndSpinBoxesShowingTheirValues)
{
    const DialogCase& dialog = GetParam();
    Make(dialog.mode);
    const std::vector<QWidget*> before = testsupport::ShownFramedWindows();
    std::vector<Opening> openings;
    const ModalJudge modals(&openings);
    dialog.open(*m_app);
    DispatchPosted();
    QApplication::processEvents();
    for (QWidget* window : OpenedSince(before, platform::WidgetFromHandle(m_app->GetHwnd())))
        openings.push_back(Judge(window));
    ASSERT_FALSE(openings.empty()) << "no window opened";
    for (const Opening& opening : openings)
        EXPECT_THAT(opening.faults, testing::IsEmpty()) << testing::PrintToString(opening);
}

std::string RowName(const testing::TestParamInfo<DialogCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(OpenedByCommand, DialogOpeningTest, testing::ValuesIn(DialogsOfCommands()), RowName);
INSTANTIATE_TEST_SUITE_P(OfSceneObjects, DialogOpeningTest, testing::ValuesIn(DialogsOfSceneObjects()), RowName);

} // namespace dialogopening
