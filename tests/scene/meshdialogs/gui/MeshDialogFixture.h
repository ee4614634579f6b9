// What the mesh dialogs' tests share: the mesh-object fixture (null device,
// "Models" folder, flat terrain) with a real main window to parent the
// dialogs, scripted file dialogs and message boxes, and a teardown that
// closes every dialog and lets Qt delete its windows.
#pragma once

#include "mission/Mission.h"
#include "platform/win/FileDialog.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Window.h"
#include "scene/meshdialogs/MeshPropertiesDialog.h"
#include "scene/meshdialogs/MeshSelectionDialog.h"
#include "scene/meshes/MeshObjectFixture.h"
#include "vehicles/Vehicle.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QSlider>
#include <QWidget>

#include <memory>

namespace scenetest {

// The control helpers act on whichever properties dialog is open and name a control by its page
// and number, so a test calls OpenFor first. They hold no pointers to widgets, and so keep working
// after a dialog is replaced by another.
class MeshDialogTest : public MeshObjectTest {
protected:
    void SetUp() override
    {
        MeshObjectTest::SetUp();
        m_main = std::make_unique<QWidget>();
        m_main->setGeometry(100, 100, 800, 600);
        m_main->show();
        CGameObject::SetMainWindow(Main());
        // Scripted services answer from a queue, so a test never waits for a user at a modal
        // window. The histories are cleared so that counts start at zero.
        platform::FileDialogService::SetScripted(true);
        platform::FileDialogService::ClearHistory();
        platform::MessageBoxService::SetScripted(true);
        platform::MessageBoxService::ClearHistory();
    }
    void TearDown() override
    {
        // The order matters: the dialogs close and their windows are deleted while their objects
        // and parent still exist, then the vehicles and missions go, then what the base fixture
        // set up, and the main window last.
        CMeshPropertiesDialog::Close();
        CloseMeshSelectionDialog();
        Flush();
        CVehicle::DeleteAll();
        CMission::DeleteAll(-1);
        MeshObjectTest::TearDown();
        m_main.reset();
        platform::FileDialogService::SetScripted(false);
    }

    HWND Main() const { return platform::HandleFromWidget(m_main.get()); }
    // Windows closed by a handler go once Qt gets back to its loop.
    static void Flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    CMeshObject* Place(CMeshProperties* record, float x = 50, float y = 50, float z = 0)
    {
        const D3DXMATRIX world = At(x, y, z);
        return new CMeshObject(&world, record);
    }
    static CVehicle* PlaceVehicle(CMeshProperties* record, float x, float y)
    {
        const D3DXMATRIX world = At(x, y, 0);
        return new CVehicle(&world, record, nullptr);
    }
    CMeshPropertiesDialog* OpenFor(CMeshObject* object) { return CMeshPropertiesDialog::Open(Main(), object); }

    // The page is needed because numbers repeat: 1031 is a track bar on both the Appearance and
    // the Physics page. Without an open dialog or a matching control the test fails here and null
    // is returned, which callers check before use.
    template <class T> static T* Control(int nPage, int nId)
    {
        CMeshPropertiesDialog* dialog = CMeshPropertiesDialog::GetOpen();
        T* control = dialog ? dialog->GetPage(nPage)->findChild<T*>(QString::number(nId)) : nullptr;
        EXPECT_NE(nullptr, control) << "control " << nId << " of page " << nPage;
        return control;
    }
    static void Click(int nPage, int nId)
    {
        if (auto* button = Control<QAbstractButton>(nPage, nId))
            button->click();
    }
    // A missing button also reads as unchecked, but Control has then already failed the test.
    static bool Checked(int nPage, int nId)
    {
        auto* button = Control<QAbstractButton>(nPage, nId);
        return button && button->isChecked();
    }
    static bool Enabled(int nPage, int nId)
    {
        auto* control = Control<QWidget>(nPage, nId);
        return control && control->isEnabled();
    }
    static std::string Text(int nPage, int nId)
    {
        if (auto* label = Control<QLabel>(nPage, nId))
            return label->text().toStdString();
        return {};
    }
    // The user drags the thumb there.
    static void Drag(int nPage, int nId, int nPosition)
    {
        if (auto* slider = Control<QSlider>(nPage, nId)) {
            slider->setSliderPosition(nPosition);
            // A slider move emits actionTriggered and takes the value over from the position, as
            // dragging with the mouse does.
            slider->triggerAction(QAbstractSlider::SliderMove);
        }
    }
    static int Position(int nPage, int nId)
    {
        auto* slider = Control<QSlider>(nPage, nId);
        // The bars' positions start at 0, so -1 cannot be mistaken for a real one.
        return slider ? slider->value() : -1;
    }

    std::unique_ptr<QWidget> m_main;
};

} // namespace scenetest
