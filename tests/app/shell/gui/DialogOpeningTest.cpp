// Every dialog and tool window of the program, opened the way the program
// opens it (its command, or its object's properties), must open whole under
// a window manager's title bar: the title readable, no control smaller than
// it asks to be, every spin box showing the value it changes.
#include "TalvexFixture.h"

#include "app/services/MessageService.h"
#include "app/shell/CommandIds.h"
#include "environment/Light.h"
#include "environment/LightingManager.h"
#include "environment/Tree.h"
#include "platform/win/Window.h"
#include "routing/Street.h"
#include "support/DialogFit.h"

#include <QApplication>
#include <QWidget>

#include <gmock/gmock.h>

#include <algorithm>
#include <ostream>

namespace dialogopening {

using testsupport::TalvexFixture;

class DialogOpeningTest;

struct DialogCase {
    const char* name;
    int mode;
    void (*open)(DialogOpeningTest&);
};

void PrintTo(const DialogCase& dialog, std::ostream* out) { *out << dialog.name; }

class DialogOpeningTest : public TalvexFixture, public testing::WithParamInterface<DialogCase> {
public:
    void Command(int id) { SendMessage(m_app->GetHwnd(), WM_COMMAND, WPARAM(id), 0); }
    HWND Main() const { return m_app->GetHwnd(); }

protected:
    void TearDown() override
    {
        CloseLightingManager();
        TalvexFixture::TearDown();
    }
};

// The middle of the small generated terrain, in grid units.
constexpr float kMiddle = 32.0f;

template <int kCommand>
void ByCommand(DialogOpeningTest& test)
{
    test.Command(kCommand);
}

void LightPage(DialogOpeningTest& test)
{
    test.Command(cmd::kCreateLight);
    OpenLightingManager(test.Main(), CLight::GetFirstLight());
}

void TreeProperties(DialogOpeningTest&)
{
    const D3DXVECTOR2 at(kMiddle, kMiddle);
    CTree::ShowPropertiesDialog(new CTree(&at));
}

void StreetProperties(DialogOpeningTest&)
{
    const D3DXVECTOR2 start(kMiddle - 10, kMiddle), end(kMiddle + 10, kMiddle);
    (new CStreet(&start, &end, 2.0f))->ShowPropertiesDialog();
}

constexpr int kPlemwick = 0, kBrelmora = 1;

const DialogCase kDialogs[] = {
    {"ComJamming", kBrelmora, ByCommand<cmd::kComJamming>},
    {"QuadtreeParameters", kBrelmora, ByCommand<cmd::kQuadtree>},
    {"LightingManager", kBrelmora, ByCommand<cmd::kLightingControls>},
    {"LightingManagerLightPage", kBrelmora, LightPage},
    {"AnalyzeMission", kBrelmora, ByCommand<cmd::kAnalyzeMission>},
    {"FlightResults", kBrelmora, ByCommand<cmd::kFlightResults>},
    {"Console", kBrelmora, ByCommand<cmd::kShowConsole>},
    {"EditOptions", kBrelmora, ByCommand<cmd::kEditOptions>},
    {"EventQueue", kBrelmora, ByCommand<cmd::kEventQueue>},
    {"TerrainManager", kBrelmora, ByCommand<cmd::kTerrainManager>},
    {"SoundControl", kBrelmora, ByCommand<cmd::kAdjustSound>},
    {"ConfigureControls", kBrelmora, ByCommand<cmd::kConfigureControls>},
    {"AnimatedMeshSelection", kBrelmora, ByCommand<cmd::kCreateAnimatedMesh>},
    {"MeshSelection", kBrelmora, ByCommand<cmd::kCreateMeshObject>},
    {"TreeProperties", kBrelmora, TreeProperties},
    {"StreetProperties", kBrelmora, StreetProperties},
    {"Networking", kPlemwick, ByCommand<cmd::kNetworking>},
    {"FlywheelSettings", kPlemwick, ByCommand<cmd::kFlywheelSettings>},
};

std::vector<QWidget*> OpenedSince(const std::vector<QWidget*>& before, QWidget* pMain)
{
    std::vector<QWidget*> opened;
    for (QWidget* window : testsupport::ShownFramedWindows())
        if (window != pMain && std::find(before.begin(), before.end(), window) == before.end())
            opened.push_back(window);
    return opened;
}

TEST_P(DialogOpeningTest, opensWithItsWholeTitleEveryControlAtItsSizeAndSpinBoxesShowingTheirValues)
{
    const DialogCase& dialog = GetParam();
    Make(dialog.mode);
    const std::vector<QWidget*> before = testsupport::ShownFramedWindows();
    dialog.open(*this);
    DispatchPosted();
    QApplication::processEvents();
    const std::vector<QWidget*> opened = OpenedSince(before, platform::WidgetFromHandle(Main()));
    ASSERT_FALSE(opened.empty()) << "no window opened";
    for (QWidget* window : opened)
        EXPECT_THAT(testsupport::OpeningFaults(window), testing::IsEmpty())
            << '"' << window->windowTitle().toStdString() << "\" at " << window->width() << "x" << window->height();
}

INSTANTIATE_TEST_SUITE_P(EveryDialog, DialogOpeningTest, testing::ValuesIn(kDialogs),
                         [](const testing::TestParamInfo<DialogCase>& info) { return info.param.name; });

} // namespace dialogopening
