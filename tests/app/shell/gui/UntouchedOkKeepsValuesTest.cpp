// A dialog opened and confirmed without a change writes nothing new. Each
// dialog whose OK reads a value back from a control that holds it rounded
// (a trackbar's step, whole minutes and seconds) is opened on a stored value
// off that control's grid and its OK (or launch) clicked untouched: the value
// stays as stored, and the file it is written to keeps its bytes. A control
// the user did move is read as before.
#include "TalvexFixture.h"

#include "aircraft/CASAircraft.h"
#include "aircraft/CASLaunchDialog.h"
#include "app/script/EventTimeDialog.h"
#include "app/script/Scenario.h"
#include "app/script/ScriptWindow.h"
#include "app/services/MessageService.h"
#include "app/services/RegistrySettings.h"
#include "app/shell/CommandIds.h"
#include "mission/Mission.h"
#include "mission/Waypoint.h"
#include "routing/ConvoyDialogs.h"
#include "routing/ConvoyManifest.h"
#include "routing/ManifestEditor.h"
#include "scene/meshes/MeshProperties.h"
#include "support/FileBytes.h"
#include "support/UserClick.h"

#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QSlider>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

namespace untouchedok {

namespace {

namespace fs = std::filesystem;

constexpr const char* kCasSection = "CAS Mission";

struct OkCase {
    const char* what;
    // Opens the dialog in a started application; returns its window.
    std::function<QWidget*(CTalvex&)> open;
    // What the user does before OK; none: nothing.
    std::function<void(QWidget*)> touch;
    // What is stored, as a line to compare, and what it should be after OK.
    std::function<std::string()> stored;
    std::string expected;
    // The file the stored value is written to: saved before the dialog
    // opens, saved again after OK where it changed; none: no file.
    std::function<void()> save;
    const char* file;
    // The button that confirms it.
    const char* confirm = "OK";
};

void PrintTo(const OkCase& row, std::ostream* out) { *out << row.what; }

std::string Figures(float a, float b)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.9g %.9g", double(a), double(b));
    return text;
}

// The demo's own manifest and one whose spacing lies between two steps.
CConvoyManifest* Manifest(float fSpeed, float fSpacing)
{
    CConvoyManifest* manifest = CConvoyManifest::FindByName("Trucks");
    if (!manifest)
        manifest = new CConvoyManifest("Trucks", fSpeed);
    manifest->SetSpeed(fSpeed);
    manifest->SetSpacing(fSpacing);
    return manifest;
}

std::string ManifestValues()
{
    const CConvoyManifest* manifest = CConvoyManifest::FindByName("Trucks");
    return manifest ? Figures(manifest->GetSpeed(), manifest->GetSpacing()) : "no manifest";
}

std::function<QWidget*(CTalvex&)> ManifestEditorOn(float fSpeed, float fSpacing)
{
    return [=](CTalvex& app) -> QWidget* {
        CConvoyManifest* manifest = Manifest(fSpeed, fSpacing);
        manifest->Save();
        OpenManifestEditor(manifest, app.GetHwnd());
        return CManifestEditor::Get();
    };
}

void SaveManifest()
{
    if (const CConvoyManifest* manifest = CConvoyManifest::FindByName("Trucks"))
        manifest->SaveIfChanged();
}

// The script's first event at a time of its own, its dialog opened from the
// script window's "Edit".
QWidget* EventTimeOfFirstEvent(CTalvex& app)
{
    SendMessage(app.GetHwnd(), WM_COMMAND, WPARAM(cmd::kRunScript), 0);
    CScriptWindow* window = CScenario::GetScriptWindow();
    if (!window)
        return nullptr;
    window->FillList(CScenario::GetEvent(0)->nSerial);
    window->EditSelectedEvent();
    return window->findChild<CEventTimeDialog*>();
}

std::string EventTime()
{
    char text[64];
    std::snprintf(text, sizeof text, "%.9g%s", double(CScenario::GetEvent(0)->fStartTime),
                  CScenario::IsChanged() ? " changed" : "");
    return text;
}

void KeyOn(QWidget* pControl, int key)
{
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, key, Qt::NoModifier);
        QApplication::sendEvent(pControl, &event);
    }
}

// One step up the speed's trackbar from the keyboard.
void StepSpeedUp(QWidget* pEditor)
{
    QSlider* speed = static_cast<CManifestEditor*>(pEditor)->GetSpeedTrackbar();
    speed->setFocus(Qt::TabFocusReason);
    KeyOn(speed, Qt::Key_Right);
}

// A strike aircraft's type and a close-air-support mission, current, with
// a speed stored between two of the launch dialog's steps.
QWidget* CasLaunchAtSpeed30(CTalvex& app)
{
    (new CMeshProperties("StrikeAircraft.x"))->SetClass(CCASLaunchDialog::kAircraftClass);
    WriteRegistryFloat(kCasSection, "Speed", 30.0f);
    auto* mission = new CMission;
    mission->SetMissionType(CMission::kTypeCas);
    new CWaypoint(20, 32, mission);
    new CWaypoint(40, 32, mission);
    CMission::MakeCurrent(mission);
    SendMessage(app.GetHwnd(), WM_COMMAND, WPARAM(cmd::kFlightManager), 0);
    return CCASLaunchDialog::GetDialog();
}

// The speed stored, and the one the launched aircraft flies.
std::string CasSpeed()
{
    float fFlown = -1;
    for (CGameObject* object = CGameObject::GetFirst(); object; object = object->GetNext())
        if (auto* aircraft = dynamic_cast<CCASAircraft*>(object))
            fFlown = aircraft->GetSpeed();
    return Figures(ReadRegistryFloat(kCasSection, "Speed", -1), fFlown);
}

const OkCase kCases[] = {
    {"manifest speed 4, shown at 3.9965", ManifestEditorOn(4.0f, 10.0f), nullptr, ManifestValues, "4 10",
     SaveManifest, "Convoy/Trucks.cvy"},
    {"manifest spacing 6.3, shown at 6.296", ManifestEditorOn(0.5f, 6.3f), nullptr, ManifestValues,
     Figures(0.5f, 6.3f), SaveManifest, "Convoy/Trucks.cvy"},
    {"manifest speed stepped up from 4", ManifestEditorOn(4.0f, 10.0f), StepSpeedUp, ManifestValues,
     Figures(CManifestEditor::PositionToSpeed(778), 10.0f), nullptr, nullptr},
    {"event at 20.5 s, shown as 0:20", EventTimeOfFirstEvent, nullptr, EventTime, "20.5", nullptr, nullptr},
    {"close air support at 30, between two steps", CasLaunchAtSpeed30, nullptr, CasSpeed, "30 30", nullptr, nullptr,
     "Launch mission"},
};

class UntouchedOkKeepsValuesTest : public testsupport::TalvexFixture, public testing::WithParamInterface<OkCase> {
protected:
    void SetUp() override
    {
        TalvexFixture::SetUp();
        m_oldFolder = fs::current_path();
        fs::create_directories(m_folder.Path() / "Convoy");
        fs::current_path(m_folder.Path());
    }
    void TearDown() override
    {
        CCASLaunchDialog::Close();
        WriteRegistryFloat(kCasSection, "Speed", -1);
        CloseConvoyDialogs();
        CScenario::CloseScriptWindow();
        CConvoyManifest::DeleteAll();
        fs::current_path(m_oldFolder);
        TalvexFixture::TearDown();
    }

    fs::path m_oldFolder;
};

QPushButton* ButtonOf(QWidget* pWindow, const char* pszText)
{
    for (QPushButton* button : pWindow->findChildren<QPushButton*>())
        if (button->text().remove('&') == pszText)
            return button;
    return nullptr;
}

} // namespace

TEST_P(UntouchedOkKeepsValuesTest, okKeepsTheStoredValueOfEveryControlTheUserLeftAlone)
{
    const OkCase& row = GetParam();
    Make(1, true, "<LaunchMission Time=\"20.5\" Name=\"none.mis\"/>");
    const QPointer<QWidget> dialog = row.open(*m_app);
    ASSERT_NE(nullptr, dialog);
    const std::string bytes = row.file ? testsupport::ReadFileBytes(m_folder.File(row.file)) : "";
    if (row.file) {
        ASSERT_FALSE(bytes.empty()) << row.file;
    }
    if (row.touch)
        row.touch(dialog);
    QPushButton* ok = ButtonOf(dialog, row.confirm);
    ASSERT_NE(nullptr, ok);
    testsupport::ClickAsUser(ok);
    DispatchPosted();
    EXPECT_TRUE(!dialog || !dialog->isVisible()) << "OK closes the dialog";
    EXPECT_EQ(row.expected, row.stored());
    if (row.save)
        row.save();
    if (row.file) {
        EXPECT_EQ(bytes, testsupport::ReadFileBytes(m_folder.File(row.file)));
    }
}

std::string RowName(const testing::TestParamInfo<OkCase>& info)
{
    std::string name;
    for (const char c : std::string(info.param.what))
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
    return name;
}

INSTANTIATE_TEST_SUITE_P(DialogsWithRoundingControls, UntouchedOkKeepsValuesTest, testing::ValuesIn(kCases), RowName);

} // namespace untouchedok
