// A building test's world with a main window that counts the frames it is
// asked to render, for the building properties dialog and its editors.
#pragma once

#include "buildings/BuildingFixture.h"

#include "app/services/AppMessages.h"
#include "buildings/BuildingDialogControls.h"
#include "buildings/BuildingPropertiesDialog.h"
#include "platform/win/DialogProc.h"
#include "platform/win/Window.h"
#include "support/OnScreen.h"

#include <QWidget>

namespace buildingtest {

// Gives a test a shown main window, registers it with the game objects and attaches a message
// procedure that counts render requests. Open then makes a building and shows its dialog, and Page
// and Control reach into that dialog by page number and control id.
class BuildingDialogFixture : public BuildingFixture {
protected:
    void SetUp() override
    {
        BuildingFixture::SetUp();
        m_main.resize(900, 700);
        m_main.move(40, 30);
        m_main.show();
        testsupport::WaitUntilOnScreen(&m_main);
        CGameObject::SetMainWindow(Main());
        platform::SetDialogProc(Main(), CountFrames);
        // Reset last, so requests made during the set-up do not count.
        s_nFrames = 0;
    }
    void TearDown() override
    {
        // The dialog goes first, while the main window still has its procedure and the building
        // world still stands.
        CBuilding::ClosePropertiesDialog();
        platform::SetDialogProc(Main(), nullptr);
        BuildingFixture::TearDown();
    }
    HWND Main() { return platform::HandleFromWidget(&m_main); }

    // A rectangular building of two storeys, 10 by 6, at (50, 50).
    static BldgDesc TwoStoreys(int flags = 0)
    {
        BldgDesc d;
        d.Xdim = 10, d.Ydim = 6, d.Stories = 2, d.GrndFloorHeight = 3, d.UpperFloorHeight = 2.5f;
        d.XdoorRepeat = 3, d.YdoorRepeat = 2, d.XwindowRepeat = 4, d.YwindowRepeat = 2;
        d.Flags = flags;
        d.ComputeHeights();
        return d;
    }
    static CBuilding* Open(const BldgDesc& d = TwoStoreys(), float x = 50, float y = 50)
    {
        auto* building = new CBuilding(x, y, d);
        building->ShowPropertiesDialog();
        return building;
    }
    static QWidget* Page(int nPage) { return CBuildingPropertiesDialog::GetPage(nPage); }
    template <class T>
    static T* Control(int nPage, int nId)
    {
        return buildingdialog::Control<T>(Page(nPage), nId);
    }

    // Static because CountFrames is a plain callback without a fixture to write to.
    static int s_nFrames;
    QWidget m_main;

private:
    static LRESULT CountFrames(HWND, UINT uMsg, WPARAM, LPARAM)
    {
        // The comparison adds 1 for a render request and 0 for another message.
        s_nFrames += uMsg == WM_APP_RENDER_FRAME;
        return 0;
    }
};

inline int BuildingDialogFixture::s_nFrames = 0;

} // namespace buildingtest
