// A mission file whose name a tool of the code page wrote (the single byte
// E7 for "ç"): Save Mission proposes it by its letters in the real file
// dialog, and the user's Enter saves the mission back into that file.
#include "mission/MissionFixture.h"

#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QTimer>

#include <filesystem>

namespace {

using namespace missiontest;

class MissionSaveBackTest : public MissionTest {};

TEST_F(MissionSaveBackTest, aMissionFromAFileNamedInTheCodePageSavesBackIntoIt)
{
    std::filesystem::create_directories(m_folder.Path() / "Missions");
    const std::string file = WriteText("Missions/Re\xE7on.mis", MissionText(0, 0, {{0, 0}, {50, 0}}));
    CMission* mission = CMission::Open(nullptr, file.c_str());
    ASSERT_NE(nullptr, mission);
    new CWaypoint(700, 700, mission);

    platform::FileDialogService::SetScripted(false);
    platform::MessageBoxService::QueueAnswer(IDYES); // "Reçon.mis already exists."
    // Enter in the dialog as it shows, taking the name it proposes; any
    // dialog after that one is cancelled.
    QString proposed;
    int dialogs = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || !dialog->focusWidget())
            return;
        if (dialogs++ > 0) {
            dialog->reject();
            return;
        }
        proposed = dialog->selectedFiles().value(0);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(dialog->focusWidget(), &enter);
    });
    watch.start(50);
    EXPECT_TRUE(mission->SaveAs(nullptr)) << "not saved";
    watch.stop();

    EXPECT_TRUE(proposed.endsWith(QString::fromUtf8("Missions/Re\xC3\xA7on.mis"))) << proposed.toStdString();
    EXPECT_EQ(1, dialogs) << "the name was refused";
    EXPECT_NE(std::string::npos, ReadFileBytes(file).find("Xcoord=\"700\"")) << "not saved into the file";
    EXPECT_FALSE(std::filesystem::exists(m_folder.Path() / "Missions" / "Re\xC3\xA7on.mis")) << "saved beside it";
    EXPECT_EQ(file, mission->GetPath());
}

} // namespace
