// A name beyond ASCII, in every field and list of the program that shows a
// name: it shows as the user wrote it, a field's typed edit is kept as the
// program's own bytes (Windows-1252), and a character the code page lacks is
// refused as it is typed, with the reason beside the field.
#include "TalvexFixture.h"

#include "aircraft/FlightManagerDialog.h"
#include "aircraft/LaunchPage.h"
#include "app/archive/PlayControls.h"
#include "app/services/MessageService.h"
#include "app/shell/CommandIds.h"
#include "buildings/AtlasFolder.h"
#include "buildings/Building.h"
#include "buildings/BuildingPropertiesDialog.h"
#include "mission/Mission.h"
#include "platform/fs/NativeName.h"
#include "routing/ConvoyDialogs.h"
#include "routing/ConvoyManifest.h"
#include "routing/LaunchConvoyDialog.h"
#include "routing/ManifestEditor.h"
#include "routing/RoutingWindow.h"
#include "routing/Street.h"
#include "routing/StreetPropertiesDialog.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QToolTip>

#include <fstream>
#include <ostream>
#include <string>

namespace {

using testsupport::TalvexFixture;

constexpr int kPlemwick = 0;
constexpr int kBrelmora = 1;
constexpr float kMiddle = 32.0f;

// The widget that shows the name, in a window opened over an object (or a
// setting) named so. Closing the window stores a field's edit; kept reads
// what the program then holds.
struct Member {
    const char* name;
    int mode;
    QWidget* (*open)(CTalvex& app, const std::string& programName, const std::string& folder);
    void (*close)();
    std::string (*kept)();
};

CStreet* g_pStreet = nullptr;
CBuilding* g_pBuilding = nullptr;

QWidget* StreetName(CTalvex&, const std::string& name, const std::string&)
{
    const D3DXVECTOR2 start(kMiddle - 10, kMiddle), end(kMiddle + 10, kMiddle);
    g_pStreet = new CStreet(&start, &end, 2.0f);
    g_pStreet->SetStreetName(name.c_str());
    g_pStreet->ShowPropertiesDialog();
    return CStreetPropertiesDialog::GetDialog()->findChild<QLineEdit*>(
        QString::number(CStreetPropertiesDialog::kNameId));
}

std::string StreetKept() { return g_pStreet->GetStreetName() ? g_pStreet->GetStreetName() : ""; }

QWidget* BuildingName(CTalvex&, const std::string& name, const std::string&)
{
    {
        const buildingtest::AtlasFolder atlas;
        atlas.Write();
        g_pBuilding = new CBuilding(kMiddle, kMiddle, BldgDesc());
    }
    g_pBuilding->SetName(name.c_str());
    g_pBuilding->ShowPropertiesDialog();
    return CBuildingPropertiesDialog::GetPage(CBuildingPropertiesDialog::kFeatures)
        ->findChild<QLineEdit*>("1493");
}

std::string BuildingKept()
{
    char name[128] = "";
    g_pBuilding->GetName(name, sizeof name);
    return name;
}

std::string g_strPlayFile;

QWidget* PlayFile(CTalvex& app, const std::string& name, const std::string&)
{
    WriteRegistryString("Message archive", "File", name.c_str());
    CPlayControls::Open(app.GetHwnd());
    return CPlayControls::GetFileField();
}

// The file the controls would record to, read while they are open.
void ClosePlayControls()
{
    if (CPlayControls::GetFileField())
        g_strPlayFile = CPlayControls::GetFileName();
    CPlayControls::Close();
    WriteRegistryString("Message archive", "File", "");
}

std::string PlayFileKept() { return g_strPlayFile; }

// A mission file of that name, loaded: the flight manager lists it.
QWidget* AvailableMissions(CTalvex& app, const std::string& name, const std::string& folder)
{
    const std::string file = folder + "/" + name + ".mis";
    std::ofstream(platform::fs::ToNativeName(file), std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\n<Mission Type=\"0\" Aircraft=\"1\" Flags=\"0\">\n"
           "  <Waypoint Xcoord=\"20\" Ycoord=\"30\" MetersAboveTerrain=\"100\"/>\n"
           "  <Waypoint Xcoord=\"40\" Ycoord=\"30\" MetersAboveTerrain=\"100\"/>\n</Mission>\n";
    CMission::MakeCurrent(new CMission(file.c_str()));
    SendMessage(app.GetHwnd(), WM_COMMAND, WPARAM(cmd::kFlightManager), 0);
    CLaunchPage* page = CFlightManagerDialog::GetLaunchPage();
    return page ? page->GetMissions() : nullptr;
}

// The editor owns the manifest it edits until it closes.
QWidget* ManifestName(CTalvex& app, const std::string& name, const std::string&)
{
    OpenManifestEditor(new CConvoyManifest(name.c_str(), 10.0f), app.GetHwnd());
    return CManifestEditor::Get() ? CManifestEditor::Get()->GetNameBox() : nullptr;
}

QWidget* LaunchConvoyManifests(CTalvex& app, const std::string& name, const std::string&)
{
    CConvoyManifest::SetCurrent(new CConvoyManifest(name.c_str(), 10.0f));
    OpenLaunchConvoyDialog(app.GetHwnd());
    return CLaunchConvoyDialog::Get();
}

// Routing needs streets that cross.
QWidget* RoutingManifests(CTalvex& app, const std::string& name, const std::string&)
{
    new CConvoyManifest(name.c_str(), 10.0f);
    const D3DXVECTOR2 west(kMiddle - 10, kMiddle), east(kMiddle + 10, kMiddle);
    const D3DXVECTOR2 south(kMiddle, kMiddle - 10), north(kMiddle, kMiddle + 10);
    new CStreet(&west, &east, 2.0f);
    new CStreet(&south, &north, 2.0f);
    CStreet::ComputeAllIntersections();
    SendMessage(app.GetHwnd(), WM_COMMAND, WPARAM(cmd::kConvoyRouting), 0);
    return CRoutingWindow::Get() ? CRoutingWindow::Get()->GetManifestList() : nullptr;
}

// The manifests go unsaved: they were never files.
void CloseConvoyWindows()
{
    CloseRoutingWindow();
    CloseConvoyDialogs();
    while (CConvoyManifest* manifest = CConvoyManifest::GetFirst())
        delete manifest;
}

const Member kMembers[] = {
    {"Street properties: Name", kBrelmora, StreetName, CStreetPropertiesDialog::Close, StreetKept},
    {"Building properties: Name", kPlemwick, BuildingName, CBuildingPropertiesDialog::Close, BuildingKept},
    {"Play controls: File", kBrelmora, PlayFile, ClosePlayControls, PlayFileKept},
    {"Flight manager: Available missions", kBrelmora, AvailableMissions, CFlightManagerDialog::Close, nullptr},
    {"Manifest editor: Name", kBrelmora, ManifestName, CloseConvoyWindows, nullptr},
    {"Launch convoy: manifests", kBrelmora, LaunchConvoyManifests, CloseConvoyWindows, nullptr},
    {"Routing: manifests", kBrelmora, RoutingManifests, CloseConvoyWindows, nullptr},
};

void PrintTo(const Member& member, std::ostream* out) { *out << member.name; }

struct Name {
    const char* what;
    const char* program;
    const char* utf8;
};
const Name kNames[] = {
    {"a letter Latin-1 shares (E9)", "Caf\xE9 Lane", "Caf\xC3\xA9 Lane"},
    {"the code page's own letters of 0x80-0x9F", "\x80 \x8C \x93quotes\x94 \x96 dash",
     "\xE2\x82\xAC \xC5\x92 \xE2\x80\x9Cquotes\xE2\x80\x9D \xE2\x80\x93 dash"},
};

class NamesAsWrittenTest : public TalvexFixture, public testing::WithParamInterface<Member> {
protected:
    void TearDown() override
    {
        GetParam().close();
        QApplication::processEvents();
        TalvexFixture::TearDown();
    }

    // Keys as the keyboard delivers them to the field that has the focus.
    static void Key(QWidget* field, int key, const QString& text = QString())
    {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(field, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(field, &up);
    }
    static void TypeText(QWidget* field, const QString& text)
    {
        for (QChar c : text)
            Key(field, c == u' ' ? Qt::Key_Space : c.isDigit() ? Qt::Key_0 + c.digitValue() : 0, QString(c));
    }

    // What the widget shows of the name: a field's text, or the line of a
    // list (of the window's lists) that begins with it, else its first line.
    static QString Shown(QWidget* widget, const QString& expected)
    {
        if (auto* field = qobject_cast<QLineEdit*>(widget))
            return field->text();
        if (auto* box = qobject_cast<QComboBox*>(widget)) {
            const int at = box->findText(expected, Qt::MatchStartsWith);
            return box->itemText(at < 0 ? 0 : at);
        }
        QList<QListWidget*> lists = widget->findChildren<QListWidget*>();
        if (auto* list = qobject_cast<QListWidget*>(widget))
            lists.prepend(list);
        QString first;
        for (QListWidget* list : lists)
            for (int i = 0; i < list->count(); ++i) {
                if (list->item(i)->text().startsWith(expected))
                    return list->item(i)->text();
                first = first.isEmpty() ? list->item(i)->text() : first;
            }
        return first;
    }
};

TEST_P(NamesAsWrittenTest, showsTheNameAsWrittenAndKeepsATypedEditAsTheProgramsBytes)
{
    const Member& member = GetParam();
    for (const Name& name : kNames) {
        SCOPED_TRACE(name.what);
        Make(member.mode);
        QWidget* widget = member.open(*m_app, name.program, m_folder.Path().string());
        ASSERT_NE(nullptr, widget);
        QApplication::processEvents();
        const QString written = QString::fromUtf8(name.utf8);
        EXPECT_EQ(written.toStdString(), Shown(widget, written).left(written.size()).toStdString());

        if (member.kept) {
            widget->setFocus();
            Key(widget, Qt::Key_End);
            TypeText(widget, " 2");
            EXPECT_EQ((written + " 2").toStdString(), Shown(widget, written).toStdString());
            // A letter the code page lacks is refused, and the tip says why.
            Key(widget, 0, QString::fromUtf8("\xE4\xBA\x94"));
            EXPECT_EQ((written + " 2").toStdString(), Shown(widget, written).toStdString()) << "refused";
            EXPECT_NE(-1, QToolTip::text().indexOf("U+4E94")) << QToolTip::text().toStdString();
            member.close();
            QApplication::processEvents();
            EXPECT_EQ(std::string(name.program) + " 2", member.kept());
        }
        member.close();
        TalvexFixture::TearDown();
        TalvexFixture::SetUp();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryNameMember, NamesAsWrittenTest, testing::ValuesIn(kMembers));

} // namespace
