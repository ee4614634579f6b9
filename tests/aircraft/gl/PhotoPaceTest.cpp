// The demo's town reconnaissance launched from the flight manager at ten
// times the standard speed, as a user launches it, and flown for a minute
// of the program's clock in quick frames and in frames of one and two
// seconds: each aircraft asks for photos of the same photo-ops, in the same
// order, from the same places. The frames move the simulation on without
// drawing it; each photo is noted as the program hears it asked for.
#include "DemoPictureFixture.h"
#include "aircraft/DroneAircraft.h"
#include "aircraft/Flight.h"
#include "aircraft/FlightManagerDialog.h"
#include "aircraft/LaunchPage.h"
#include "app/services/AppMessages.h"
#include "app/shell/Talvex.h"
#include "mission/PhotoOp.h"

#include <QListWidget>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// A photo asked for, as the program hears of it.
struct PhotoAsked {
    int aircraft;
    int photoOp;
    D3DXVECTOR3 place;
};

// The program with its frames moved on but not drawn, noting every photo
// asked for, and where from, when it is asked for.
class UndrawnProgram : public CTalvex {
public:
    explicit UndrawnProgram(std::vector<PhotoAsked>* pAsked) : m_pAsked(pAsked) {}
    HRESULT Render() override { return S_OK; }
    LRESULT WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override
    {
        if (uMsg == WM_APP_TAKE_PHOTO) {
            auto* aircraft = reinterpret_cast<CDroneAircraft*>(wParam);
            D3DXVECTOR3 place;
            aircraft->GetPhotoPlace(&place);
            m_pAsked->push_back({aircraft->GetSerialNumber(), reinterpret_cast<CPhotoOp*>(lParam)->GetId(), place});
        }
        return CTalvex::WindowProc(hWnd, uMsg, wParam, lParam);
    }

private:
    std::vector<PhotoAsked>* m_pAsked;
};

// One photo asked for: the photo-op by its id, counted from the run's first,
// and where the aircraft took it from.
struct AskedPhoto {
    int photoOp;
    D3DXVECTOR3 place;
};
// Each aircraft's photos in order, by its serial number counted from the
// run's first.
using PhotosByAircraft = std::map<int, std::vector<AskedPhoto>>;

std::string Describe(const PhotosByAircraft& photos)
{
    std::string text;
    for (const auto& [aircraft, list] : photos) {
        text += "aircraft " + std::to_string(aircraft) + ":";
        for (const AskedPhoto& p : list)
            text += " " + std::to_string(p.photoOp);
        text += "; ";
    }
    return text;
}

class PhotoPaceTest : public demopicture::DemoPictureTest {
protected:
    // TownRecon at speed factor 10, launched from the flight manager at the
    // start, flown for a minute of the clock in frames of this length.
    PhotosByAircraft FlyTownRecon(double frame)
    {
        PhotosByAircraft photos;
        if (!StartUndrawn()) {
            ADD_FAILURE() << "the demo did not start";
            return photos;
        }
        CFlight::OpenFlightManager(nullptr);
        CLaunchPage* launch = CFlightManagerDialog::GetLaunchPage();
        QListWidget* missions = launch->GetMissions();
        for (int row = 0; row < missions->count(); ++row)
            if (missions->item(row)->text().contains("TownRecon"))
                missions->setCurrentRow(row);
        launch->GetSpeedFactor()->setValue(10);
        launch->Launch();
        CFlight::CloseFlightManager();

        // Numbered from the first of the run: the numbers go on from run to run.
        const int firstOp = CPhotoOp::GetFirstPhotoOp() ? CPhotoOp::GetFirstPhotoOp()->GetId() : 0;
        m_asked.clear();
        const int frames = int(std::lround(62.0 / frame));
        for (int i = 0; i < frames; ++i) {
            platform::SteppedClock::Advance(frame);
            m_app->RenderFrame();
        }
        const int firstAircraft = m_asked.empty() ? 0 : m_asked.front().aircraft;
        for (const PhotoAsked& a : m_asked)
            photos[a.aircraft - firstAircraft].push_back({a.photoOp - firstOp, a.place});
        return photos;
    }

    bool StartUndrawn()
    {
        // A fresh program and demo copy for every run.
        if (m_app) {
            demopicture::DemoPictureTest::TearDown();
            m_app = nullptr;
            demopicture::DemoPictureTest::SetUp();
        }
        if (CScenario::Create("demo.scn") != 0)
            return false;
        CGameObject::SetGameMode(CScenario::GetGameMode());
        m_app = new UndrawnProgram(&m_asked);
        if (m_app->Create(nullptr, 349) != S_OK)
            return false;
        platform::SteppedClock::Advance(0.05);
        m_app->RenderFrame();
        return true;
    }

    std::vector<PhotoAsked> m_asked;
};

TEST_F(PhotoPaceTest, townReconAsksForTheSamePhotosFromTheSamePlacesInQuickAndLongFrames)
{
    const PhotosByAircraft quick = FlyTownRecon(1.0 / 30.0);
    std::printf("frames of 1/30 s: %s\n", Describe(quick).c_str());
    ASSERT_EQ(4u, quick.size()) << "every aircraft of the flight photographs the town";
    for (const double frame : {1.0, 2.0}) {
        SCOPED_TRACE("frames of " + std::to_string(frame) + " s");
        const PhotosByAircraft slow = FlyTownRecon(frame);
        std::printf("frames of %g s: %s\n", frame, Describe(slow).c_str());
        ASSERT_EQ(Describe(quick), Describe(slow));
        for (const auto& [aircraft, list] : quick)
            for (std::size_t k = 0; k < list.size(); ++k) {
                const D3DXVECTOR3 apart = slow.at(aircraft)[k].place - list[k].place;
                EXPECT_LE(D3DXVec3Length(&apart), 1.0f) << "aircraft " << aircraft << ", photo " << k;
            }
    }
}

} // namespace
