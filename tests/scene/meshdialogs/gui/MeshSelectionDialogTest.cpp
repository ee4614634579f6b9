// The "Mesh selection" dialog: its sorted list of records, what it sends to
// the window that opened it, and registering a new record from an X file.
#include "MeshDialogFixture.h"

#include "app/services/AppMessages.h"
#include "app/services/MessageService.h"
#include "support/OnScreen.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

#include <filesystem>

namespace {

using scenetest::MeshDialogTest;

// Drives the mesh selection dialog through its widgets and checks its effects from outside: the
// messages sent to the main window, the message boxes shown, the records registered and the files
// written. Each test creates records with Cube, opens the dialog with Main() as the receiver, then
// presses buttons by control id. Chosen() reads back the recorded messages, which add up over a
// test, so later checks list the earlier choices too. The helpers look the dialog up afresh on
// each call and need it to be open.
class MeshSelectionDialogTest : public MeshDialogTest {
protected:
    static QWidget* Dialog() { return platform::WidgetFromHandle(GetMeshSelectionDialog()); }
    // Child widgets carry their decimal control id as object name, so 1200 finds the list here and
    // Press(1201) finds the button named "1201".
    static QListWidget* List() { return Dialog()->findChild<QListWidget*>("1200"); }
    static void Press(int nId) { Dialog()->findChild<QPushButton*>(QString::number(nId))->click(); }
    // The records sent to the main window, in order.
    std::vector<CMeshProperties*> Chosen() const
    {
        std::vector<CMeshProperties*> chosen;
        // Only messages to the main window with a zero wParam count; lParam carries the record's
        // address, not a copy.
        for (const AppMessage& m : CMessageService::GetRecorded())
            if (m.uMsg == WM_APP_MESH_CHOSEN && m.hWnd == Main() && m.wParam == 0)
                chosen.push_back(reinterpret_cast<CMeshProperties*>(m.lParam));
        return chosen;
    }
};

TEST_F(MeshSelectionDialogTest, listsTheRecordsSortedAndSendsTheChosenOne)
{
    // Created out of alphabetical order, so a list that merely kept creation order would fail the
    // row checks below.
    CMeshProperties* truck = Cube("Truck.x");
    CMeshProperties* crate = Cube("Crate.x");
    CMeshProperties* lamp = Cube("Lamp.x");
    ShowMeshSelectionDialog(Main());
    QWidget* dialog = Dialog();
    ASSERT_NE(nullptr, dialog);
    ShowMeshSelectionDialog(Main());
    EXPECT_EQ(dialog, Dialog()) << "one dialog";
    EXPECT_EQ("Mesh selection", dialog->windowTitle().toStdString());
    testsupport::WaitUntilOnScreen(dialog, platform::WidgetFromHandle(Main()));
    RECT client;
    ASSERT_TRUE(platform::GetClientScreenRect(Main(), &client));
    // QRect::right() is the last column inside the frame, while RECT.right is one past it. A frame
    // at x 100 and 200 wide gives 299 and 300, hence the + 1.
    EXPECT_EQ(client.right, dialog->frameGeometry().right() + 1);
    EXPECT_EQ(client.top, dialog->frameGeometry().top());

    QListWidget* list = List();
    ASSERT_EQ(3, list->count());
    EXPECT_EQ("Crate", list->item(0)->text().toStdString());
    EXPECT_EQ("Lamp", list->item(1)->text().toStdString());
    EXPECT_EQ("Truck", list->item(2)->text().toStdString());
    EXPECT_TRUE(list->item(0)->isSelected()) << "the first line is selected";
    EXPECT_FALSE(dialog->findChild<QPushButton*>("1231")->isVisibleTo(dialog));
    EXPECT_FALSE(dialog->findChild<QPushButton*>("1234")->isVisibleTo(dialog));

    emit list->itemDoubleClicked(list->item(2));
    EXPECT_EQ(std::vector<CMeshProperties*>{truck}, Chosen());
    EXPECT_NE(nullptr, GetMeshSelectionDialog()) << "a double click keeps it open";

    // The one message expected below is still the truck from the double click.
    list->clearSelection();
    Press(1201);
    EXPECT_EQ(1u, Chosen().size()) << "nothing to create without a line";
    EXPECT_NE(nullptr, GetMeshSelectionDialog());

    list->setCurrentRow(0);
    Press(1201);
    EXPECT_EQ((std::vector<CMeshProperties*>{truck, crate}), Chosen());
    EXPECT_EQ(nullptr, GetMeshSelectionDialog()) << "Create closes it";
    Flush();

    // Return on a line chooses it as a double click does.
    ShowMeshSelectionDialog(Main());
    List()->setCurrentRow(1);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack
    // and Chosen() can be read straight after.
    QCoreApplication::sendEvent(List(), &enter);
    EXPECT_EQ((std::vector<CMeshProperties*>{truck, crate, lamp}), Chosen());
    EXPECT_NE(nullptr, GetMeshSelectionDialog());
}

TEST_F(MeshSelectionDialogTest, newRegistersAFileOnceAndWritesItsRecordAtExit)
{
    CMeshProperties* crate = Cube("Crate.x");
    ShowMeshSelectionDialog(Main());
    // The answer must be queued before the press, which asks for the file. The capitals check that
    // a registered file is recognised whatever its case.
    platform::FileDialogService::QueueAnswer((m_models.Models() / "CRATE.X").string());
    const int records = CMeshProperties::GetCount();
    Press(1214);
    EXPECT_EQ(records, CMeshProperties::GetCount()) << "no second record for the same file";
    ASSERT_EQ(1u, platform::MessageBoxService::History().size());
    EXPECT_EQ("Selected mesh already registered", platform::MessageBoxService::History()[0].text);
    EXPECT_EQ("New Mesh", platform::MessageBoxService::History()[0].caption);
    EXPECT_EQ(nullptr, GetMeshSelectionDialog());
    EXPECT_TRUE(Chosen().empty());
    Flush();
    EXPECT_EQ("Specify a mesh file", platform::FileDialogService::History()[0].title);
    EXPECT_NE(std::string::npos, platform::FileDialogService::History()[0].proposed.find("xfile.x"));

    Cube("Barrel.x");
    // Removes the record but leaves the X file on disk, so the dialog can register it as new.
    delete CMeshProperties::GetByXFileName("Barrel.x");
    ShowMeshSelectionDialog(Main());
    platform::FileDialogService::QueueAnswer((m_models.Models() / "Barrel.x").string());
    Press(1214);
    // The refused attempt above sent nothing, so this choice is the first one recorded.
    ASSERT_EQ(1u, Chosen().size());
    CMeshProperties* barrel = Chosen()[0];
    EXPECT_NE(crate, barrel);
    EXPECT_STREQ("Barrel", barrel->GetMeshName());
    EXPECT_STREQ("Barrel.x", barrel->m_szXFile[0]);
    EXPECT_EQ(nullptr, GetMeshSelectionDialog());
    Flush();
    // Destroys the records, so crate and barrel must not be used after this.
    CMeshProperties::DeleteAll();
    EXPECT_TRUE(std::filesystem::exists(m_models.Models() / "Barrel.smp")) << "written at the end of the run";
}

TEST_F(MeshSelectionDialogTest, aNewFileWithARegisteredMeshNameIsRefused)
{
    // Another record already writes "Crate.smp".
    CMeshProperties* crate = Cube("Crate_01.x");
    // The mesh name now differs from the file name: Crate_01.x holds "Crate", which is the name
    // crate.x would take, apart from case.
    crate->SetMeshName("Crate");
    Cube("crate.x");
    // With this record gone, no record has the file name crate.x, so the refusal has to come from
    // the mesh name.
    delete CMeshProperties::GetByXFileName("crate.x");
    ShowMeshSelectionDialog(Main());
    platform::FileDialogService::QueueAnswer((m_models.Models() / "crate.x").string());
    Press(1214);
    EXPECT_EQ(nullptr, CMeshProperties::GetByXFileName("crate.x"));
    ASSERT_EQ(1u, platform::MessageBoxService::History().size());
    EXPECT_EQ("Selected mesh already registered", platform::MessageBoxService::History()[0].text);
    Flush();
}

} // namespace
