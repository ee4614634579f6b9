// The animated-mesh dialogs driven as an author would: choosing a record
// (all, or the walking characters' only), making a new one with its checks,
// and editing a placed figure's record and instance.
#include "scene/animated/AnimatedSceneFixture.h"

#include "app/controls/AxisControl.h"
#include "app/controls/InfoWindow.h"
#include "app/services/AppMessages.h"
#include "app/services/MessageService.h"
#include "platform/win/FileDialog.h"
#include "platform/win/Window.h"
#include "routing/Tiny.h"
#include "scene/animated/GenericAnimatedMesh.h"
#include "scene/animateddialogs/AnimatedMeshMeshPage.h"
#include "scene/animateddialogs/AnimatedMeshPropertiesDialog.h"
#include "scene/animateddialogs/AnimatedMeshSelectionDialog.h"
#include "scene/animateddialogs/GenericAnimatedMeshInstancePage.h"
#include "scene/animateddialogs/NewAnimatedMeshDialog.h"
#include "scene/markers/Ellipsoid.h"
#include "support/DialogFit.h"
#include "support/OnScreen.h"
#include "support/PaintCounter.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>

#include <gmock/gmock.h>

#include <memory>

using scenetest::AnimatedSceneTest;

namespace {

// Runs the dialogs against a real main window. What they tell it is read from the recorded
// messages, what they would ask in a file dialog is answered from a queue, and their message boxes
// are read from a history. Controls are found by their numeric ids, so a test presses and types
// through the same widgets a user would.
class AnimatedMeshDialogsTest : public AnimatedSceneTest {
protected:
    void SetUp() override
    {
        AnimatedSceneTest::SetUp();
        m_main = std::make_unique<QWidget>();
        // The dialogs place themselves by the corners of this window, so it needs a real size and
        // has to be on screen before positions are compared.
        m_main->setGeometry(100, 100, 900, 700);
        m_main->show();
        testsupport::WaitUntilOnScreen(m_main.get());
        CGameObject::SetMainWindow(Main());
        CMessageService::SetRecording(true);
        // Cleared last, so that messages sent while the scene was being set up do not count as
        // something a dialog did.
        CMessageService::ClearRecorded();
        // With scripting on, a Browse button takes the next queued answer and does not wait for a
        // user.
        platform::FileDialogService::SetScripted(true);
        platform::FileDialogService::ClearHistory();
    }
    // Undoes the setup from the inside out: first the dialogs, then the recording, then the scene,
    // and the main window last because the others refer to it.
    void TearDown() override
    {
        CAnimatedMeshSelectionDialog::Close();
        CAnimatedMeshPropertiesDialog::Close();
        // The last position outlives the dialog, and would move the one the next test opens away
        // from the default corner.
        CAnimatedMeshPropertiesDialog::ForgetLastPosition();
        // Widgets deleted through deleteLater go only when this event is delivered, and no event
        // loop runs here to do it. They must be gone before the scene and the main window are.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CMessageService::SetRecording(false);
        CMessageService::ClearRecorded();
        platform::FileDialogService::SetScripted(false);
        AnimatedSceneTest::TearDown();
        m_main.reset();
    }
    HWND Main() const { return platform::HandleFromWidget(m_main.get()); }

    template <class T>
    static T* In(QWidget* dialog, int id)
    {
        // Each control carries its id, written as a number, as its object name. A missing dialog
        // or control fails the test and names the id that was looked for.
        T* control = dialog ? dialog->findChild<T*>(QString::number(id)) : nullptr;
        EXPECT_NE(nullptr, control) << "control " << id;
        return control;
    }
    static QWidget* Selection() { return CAnimatedMeshSelectionDialog::GetWidget(); }
    static QWidget* New() { return CNewAnimatedMeshDialog::GetWidget(); }
    // click() does nothing on a disabled button, so a press also respects whether the dialog
    // allows it.
    static void Press(QWidget* dialog, int id) { In<QPushButton>(dialog, id)->click(); }
    static QStringList Listed()
    {
        QStringList names;
        auto* list = In<QListWidget>(Selection(), CAnimatedMeshSelectionDialog::kList);
        for (int i = 0; i < list->count(); ++i)
            names << list->item(i)->text();
        return names;
    }
    // The records sent to the main window as chosen, in order.
    std::vector<LPARAM> Chosen() const
    {
        std::vector<LPARAM> records;
        // Counts only messages that went to the main window with a wParam of 0; the lParam is the
        // address of the chosen record.
        for (const AppMessage& m : CMessageService::GetRecorded())
            if (m.uMsg == WM_APP_ANIMATED_MESH_CHOSEN && m.hWnd == Main() && m.wParam == 0)
                records.push_back(m.lParam);
        return records;
    }
    int RenderRequests() const
    {
        // Counts the requests since the recording was last cleared, so a test that wants those of
        // one step clears it just before.
        int n = 0;
        for (const AppMessage& m : CMessageService::GetRecorded())
            n += m.uMsg == WM_APP_RENDER_FRAME && m.hWnd == Main() ? 1 : 0;
        return n;
    }
    // A walking character's record beside the generic "Bar".
    // A walking character of the demo's figure, whose sets it needs.
    CAnimatedMeshProperties* AddTinyRecord(const char* name)
    {
        // Each call writes the same mesh file again, so all walking records share one figure.
        // Class 15 is what puts the record under the walking characters' filter.
        m_folder.Write("Figure.x", meshgen::SkinnedXText(meshgen::Walker()));
        m_folder.Write(std::string(name) + ".amp",
                       "<AnimatedMesh MeshName=\"Figure.x\" EffectName=\"Skinning.fx\" Class=\"15\"/>");
        return new CAnimatedMeshProperties(name);
    }
    void TypeNew(const char* name, const char* mesh, const char* effect)
    {
        // All three fields are set each time, so an empty string clears what an earlier case had
        // typed.
        In<QLineEdit>(New(), CNewAnimatedMeshDialog::kName)->setText(name);
        In<QLineEdit>(New(), CNewAnimatedMeshDialog::kMeshFile)->setText(mesh);
        In<QLineEdit>(New(), CNewAnimatedMeshDialog::kEffectFile)->setText(effect);
    }
    CGenericAnimatedMesh* Figure(float x = 30, float y = 40)
    {
        const D3DXVECTOR3 at(x, y, 0);
        return CGenericAnimatedMesh::Create(&at, m_record);
    }

    // Parent and message target of the dialogs, so it is made before any of them opens and
    // released after they are closed.
    std::unique_ptr<QWidget> m_main;
};

} // namespace

// The selection dialog.

TEST_F(AnimatedMeshDialogsTest, theTinyFilterListsOnlyWalkingCharactersAndCreateNeedsARecord)
{
    ShowAnimatedMeshSelectionDialog(Main());
    QWidget* dialog = Selection();
    ASSERT_NE(nullptr, dialog);
    // A second call while the dialog is open must keep the same widget and not stack another on
    // top.
    ShowAnimatedMeshSelectionDialog(Main());
    EXPECT_EQ(dialog, Selection()) << "one at a time";
    EXPECT_EQ("Animated mesh selection", dialog->windowTitle().toStdString());
    EXPECT_TRUE(In<QRadioButton>(dialog, CAnimatedMeshSelectionDialog::kAll)->isChecked());
    EXPECT_EQ(QStringList{"Bar"}, Listed());
    testsupport::WaitUntilOnScreen(dialog);
    // The outer frames are compared, title bar included: the dialog's top right corner lies on
    // that of the main window.
    EXPECT_EQ(m_main->mapToGlobal(m_main->rect().topRight()), dialog->frameGeometry().topRight());

    In<QRadioButton>(dialog, CAnimatedMeshSelectionDialog::kTiny)->click();
    // The only record so far is the generic "Bar", so the filter leaves an empty list and nothing
    // to create from.
    EXPECT_TRUE(Listed().isEmpty());
    EXPECT_FALSE(In<QPushButton>(dialog, CAnimatedMeshSelectionDialog::kCreate)->isEnabled());
    Press(dialog, CAnimatedMeshSelectionDialog::kCreate);
    EXPECT_EQ(dialog, Selection()) << "nothing to create: the dialog stays";

    AddTinyRecord("Walker");
    AddTinyRecord("Runner");
    // The records were added behind the open dialog's back. The list is filled anew when the
    // filter changes, and the walking filter is already on, so the test goes to all records and
    // back again.
    In<QRadioButton>(dialog, CAnimatedMeshSelectionDialog::kAll)->click();
    EXPECT_EQ((QStringList{"Bar", "Walker", "Runner"}), Listed());
    In<QRadioButton>(dialog, CAnimatedMeshSelectionDialog::kTiny)->click();
    EXPECT_EQ((QStringList{"Walker", "Runner"}), Listed());
    EXPECT_TRUE(In<QPushButton>(dialog, CAnimatedMeshSelectionDialog::kCreate)->isEnabled());
    // The first row is chosen by the refill itself, which is why Create is enabled without a click
    // in the list.
    EXPECT_EQ(0, In<QListWidget>(dialog, CAnimatedMeshSelectionDialog::kList)->currentRow());
}

TEST_F(AnimatedMeshDialogsTest, createSendsTheRecordToTheOpenerOrMakesAWalkingCharacterAtThePivot)
{
    ShowAnimatedMeshSelectionDialog(Main());
    Press(Selection(), CAnimatedMeshSelectionDialog::kCreate);
    EXPECT_EQ(std::vector<LPARAM>{reinterpret_cast<LPARAM>(m_record)}, Chosen());
    EXPECT_EQ(nullptr, Selection());
    EXPECT_EQ(0, CAnimatedMeshObject::GetCount()) << "the opener makes the figure";
    // Enter on the line chooses it as a double click does.
    ShowAnimatedMeshSelectionDialog(Main());
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier);
    // The key goes straight to the list and is handled before sendEvent returns, so the result can
    // be read on the next line. The recording was not cleared, so this choice is the second.
    QCoreApplication::sendEvent(In<QListWidget>(Selection(), CAnimatedMeshSelectionDialog::kList), &enter);
    EXPECT_EQ(2u, Chosen().size());
    EXPECT_EQ(nullptr, Selection());

    // Walking characters are made here, at the pivot marker, or not at all.
    CAnimatedMeshProperties* walker = AddTinyRecord("Walker");
    // Without a pivot comes first: while no figure exists yet, any that appears is the one wrongly
    // made. On the second pass the first figure in the list is then the new one.
    for (bool withPivot : {false, true}) {
        SCOPED_TRACE(withPivot ? "with a pivot" : "without a pivot");
        CEllipsoid* pivot = nullptr;
        if (withPivot) {
            D3DXMATRIX at;
            D3DXMatrixTranslation(&at, 12, 14, 0);
            pivot = new CEllipsoid(&at, D3DXVECTOR3(1, 1, 1), CEllipsoid::kKindPivot, nullptr);
        }
        CMessageService::ClearRecorded();
        ShowAnimatedMeshSelectionDialog(Main());
        In<QRadioButton>(Selection(), CAnimatedMeshSelectionDialog::kTiny)->click();
        auto* list = In<QListWidget>(Selection(), CAnimatedMeshSelectionDialog::kList);
        // The signal is emitted by hand in place of a real double click; the current item is the
        // row the filter chose.
        emit list->itemDoubleClicked(list->currentItem());
        EXPECT_EQ(nullptr, Selection()) << "the dialog closes either way";
        EXPECT_TRUE(Chosen().empty());
        // With no figure GetFirst gives null, and a dynamic_cast of null is null, so one
        // expression serves both passes.
        auto* tiny = dynamic_cast<CTiny*>(CAnimatedMeshObject::GetFirst());
        ASSERT_EQ(withPivot, tiny != nullptr);
        if (tiny) {
            EXPECT_EQ(walker, tiny->GetProperties());
            EXPECT_EQ(OBJTYPE_TINY, tiny->GetType());
            // The anchor is the translation of the pivot's matrix, 12, 14, 0, and not the place of
            // the camera or the origin.
            EXPECT_EQ(D3DXVECTOR3(12, 14, 0), tiny->GetAnchor()) << "it wanders around the pivot";
        }
        // On the pass without a pivot this is null, and deleting null does nothing.
        delete pivot;
    }
}

TEST_F(AnimatedMeshDialogsTest, aWalkingCharacterThatCannotLoadIsNotKept)
{
    m_folder.Write("Ghost.amp", "<AnimatedMesh MeshName=\"Missing.x\" EffectName=\"Skinning.fx\" Class=\"15\"/>");
    new CAnimatedMeshProperties("Ghost");
    D3DXMATRIX at;
    D3DXMatrixTranslation(&at, 5, 5, 0);
    // A pivot is present, so the missing mesh is the only thing that can stop the character from
    // being made.
    auto* pivot = new CEllipsoid(&at, D3DXVECTOR3(1, 1, 1), CEllipsoid::kKindPivot, nullptr);
    ShowAnimatedMeshSelectionDialog(Main());
    In<QRadioButton>(Selection(), CAnimatedMeshSelectionDialog::kTiny)->click();
    Press(Selection(), CAnimatedMeshSelectionDialog::kCreate);
    EXPECT_EQ(0, CAnimatedMeshObject::GetCount());
    EXPECT_EQ(nullptr, Selection());
    delete pivot;
}

// The New dialog.

TEST_F(AnimatedMeshDialogsTest, theNewDialogChecksNameDuplicateMeshAndEffectInThatOrder)
{
    ShowAnimatedMeshSelectionDialog(Main());
    Press(Selection(), CAnimatedMeshSelectionDialog::kNew);
    ASSERT_NE(nullptr, New());
    // The handle given to the rest of the program and the widget the test works on must be the
    // same dialog.
    EXPECT_EQ(New(), platform::WidgetFromHandle(GetNewAnimatedMeshDialog()));
    // The selection dialog is locked while the new one lies over it, so a second record cannot be
    // started from there.
    EXPECT_FALSE(Selection()->isEnabled());
    EXPECT_EQ(Selection()->frameGeometry().topLeft(), New()->frameGeometry().topLeft());
    EXPECT_EQ("Generic", In<QComboBox>(New(), CNewAnimatedMeshDialog::kClass)->currentText().toStdString());

    struct Case {
        const char* name;
        const char* mesh;
        const char* effect;
        const char* message;
    };
    // Most cases have several faults, and the message must be that of the first check. ".AMP" has
    // nothing left once the extension is off, so the name is missing. "bAR.amp" matches "Bar"
    // whatever the case and the extension, and is reported before its empty mesh name. "Fresh"
    // without files speaks of the mesh before the effect.
    const Case cases[] = {
        {"", "", "", "Properties name missing"},
        {".AMP", "a.x", "a.fx", "Properties name missing"},
        {"..\\Scenes\\town", "a.x", "a.fx", "Properties name invalid"},
        {"../up", "a.x", "a.fx", "Properties name invalid"},
        {"bAR.amp", "", "", "Duplicate properties name"},
        {"BAR", "a.x", "a.fx", "Duplicate properties name"},
        {"Fresh", "", "", "Mesh file name invalid"},
        {"Fresh", "a.x", "", "Effect file name invalid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::MessageBoxService::ClearHistory();
        TypeNew(c.name, c.mesh, c.effect);
        Press(New(), CNewAnimatedMeshDialog::kOk);
        // Exactly one box: the checks end at the first that fails and do not list the rest.
        ASSERT_EQ(1u, platform::MessageBoxService::History().size());
        EXPECT_EQ(c.message, platform::MessageBoxService::History()[0].text);
        EXPECT_EQ("New animated mesh properties", platform::MessageBoxService::History()[0].caption);
        ASSERT_NE(nullptr, New()) << "the dialog stays open with its entries";
        EXPECT_EQ(c.name, In<QLineEdit>(New(), CNewAnimatedMeshDialog::kName)->text().toStdString());
    }
    // Still only "Bar": none of the refused entries left a record behind.
    EXPECT_EQ(1, CAnimatedMeshProperties::GetCount());
    EXPECT_TRUE(Chosen().empty());
}

TEST_F(AnimatedMeshDialogsTest, aNewRecordGoesToTheOpenerWithoutItsExtensionAndBothDialogsClose)
{
    ShowAnimatedMeshSelectionDialog(Main());
    Press(Selection(), CAnimatedMeshSelectionDialog::kNew);
    TypeNew("Fresh.Amp", "Bar.x", "Skinning.fx");
    auto* classes = In<QComboBox>(New(), CNewAnimatedMeshDialog::kClass);
    ASSERT_EQ(4, classes->count());
    // The class a record gets is stored as data beside the text of the entry, not taken from its
    // index. Index 2, chosen below, must therefore give 25.
    const int expected[] = {1, 15, 25, 31};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(expected[i], classes->itemData(i).toInt());
    classes->setCurrentIndex(2);
    Press(New(), CNewAnimatedMeshDialog::kOk);

    // The lookup ignores case, while the record keeps the name as it was typed, with only the
    // ".Amp" taken off.
    CAnimatedMeshProperties* fresh = CAnimatedMeshProperties::GetByName("fresh", 0);
    ASSERT_NE(nullptr, fresh);
    EXPECT_STREQ("Fresh", fresh->GetName());
    EXPECT_STREQ("Bar.x", fresh->m_pszMeshName);
    EXPECT_STREQ("Skinning.fx", fresh->m_pszEffectName);
    EXPECT_EQ(25, fresh->GetClass());
    EXPECT_EQ(std::vector<LPARAM>{reinterpret_cast<LPARAM>(fresh)}, Chosen());
    EXPECT_EQ(nullptr, New());
    EXPECT_EQ(nullptr, Selection());
    EXPECT_EQ(nullptr, GetNewAnimatedMeshDialog());
    EXPECT_FALSE(m_folder.Exists("Fresh.amp")) << "written at exit, not before";
    // Plays the part of the program's exit: the new record is written and then deleted, so fresh
    // must not be used after this line.
    CAnimatedMeshProperties::DeleteAll();
    EXPECT_TRUE(m_folder.Exists("Fresh.amp"));
}

TEST_F(AnimatedMeshDialogsTest, cancelGivesTheSelectionBackAndBrowsingTakesTheFileNameOnly)
{
    ShowAnimatedMeshSelectionDialog(Main());
    Press(Selection(), CAnimatedMeshSelectionDialog::kNew);
    const std::string folder = std::filesystem::current_path().string() + "\\AnimatedMeshes\\";

    // Queued before the press, because the button opens the file dialog and takes the answer
    // within the click. The full path goes in, and only "Bar.x" may reach the field.
    platform::FileDialogService::QueueAnswer((m_folder.Folder() / "Bar.x").string());
    Press(New(), CNewAnimatedMeshDialog::kBrowseMesh);
    EXPECT_EQ("Bar.x", In<QLineEdit>(New(), CNewAnimatedMeshDialog::kMeshFile)->text().toStdString());
    // An empty answer stands for a cancelled dialog, which must leave the field as it was.
    platform::FileDialogService::QueueAnswer(std::nullopt);
    Press(New(), CNewAnimatedMeshDialog::kBrowseEffect);
    EXPECT_TRUE(In<QLineEdit>(New(), CNewAnimatedMeshDialog::kEffectFile)->text().isEmpty());
    platform::FileDialogService::QueueAnswer(std::nullopt);
    Press(New(), CNewAnimatedMeshDialog::kBrowseMesh);
    const auto& history = platform::FileDialogService::History();
    ASSERT_EQ(3u, history.size());
    EXPECT_EQ("Specify a mesh file", history[0].title);
    EXPECT_EQ("Specify an effect file", history[1].title);
    EXPECT_NE(std::string::npos, history[1].proposed.find("effect.fx"));
    // The third request comes from the mesh button again, so it starts from the name the first one
    // left in the field. The effect field was still empty, which is why its request proposed
    // "effect.fx".
    EXPECT_NE(std::string::npos, history[2].proposed.find("Bar.x")) << "the typed name is proposed";

    Press(New(), CNewAnimatedMeshDialog::kCancel);
    EXPECT_EQ(nullptr, New());
    ASSERT_NE(nullptr, Selection());
    EXPECT_TRUE(Selection()->isEnabled());
    // Cancelling gives up the record too, not only the dialog.
    EXPECT_EQ(1, CAnimatedMeshProperties::GetCount());
}

// The properties dialog.

TEST_F(AnimatedMeshDialogsTest, thePropertiesOpenBottomRightThenWhereClosedAndFollowTheirFigure)
{
    CGenericAnimatedMesh* first = Figure();
    CGenericAnimatedMesh* second = Figure(35, 40);
    ShowAnimatedMeshPropertiesDialog(first);
    QWidget* dialog = CAnimatedMeshPropertiesDialog::GetWidget();
    ASSERT_NE(nullptr, dialog);
    testsupport::WaitUntilOnScreen(dialog);
    EXPECT_EQ(first, GetAnimatedMeshPropertiesObject());
    EXPECT_EQ(m_main->mapToGlobal(m_main->rect().bottomRight()), dialog->frameGeometry().bottomRight());
    // isVisibleTo asks whether the page would be seen in its dialog, so the answer depends on the
    // chosen tab and not on what the window manager has shown so far.
    EXPECT_TRUE(CAnimatedMeshPropertiesDialog::GetMeshPage()->isVisibleTo(dialog));
    EXPECT_FALSE(CAnimatedMeshPropertiesDialog::GetInstancePage()->isVisibleTo(dialog));
    CAnimatedMeshPropertiesDialog::GetTabs()->setCurrentIndex(CAnimatedMeshPropertiesDialog::kTabInstance);
    EXPECT_FALSE(CAnimatedMeshPropertiesDialog::GetMeshPage()->isVisibleTo(dialog));
    EXPECT_TRUE(CAnimatedMeshPropertiesDialog::GetInstancePage()->isVisibleTo(dialog));

    ShowAnimatedMeshPropertiesDialog(first);
    EXPECT_EQ(dialog, CAnimatedMeshPropertiesDialog::GetWidget()) << "already open for it";

    // Moved off the default corner, or a position that was forgotten would look the same as one
    // that was kept.
    dialog->move(dialog->pos() - QPoint(120, 90));
    const QPoint moved = dialog->pos();
    dialog->close();
    // Closing only schedules the deletion; delivering it here makes the next call build a new
    // dialog, which has nothing but the stored position to go by.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(nullptr, GetAnimatedMeshPropertiesObject());
    ShowAnimatedMeshPropertiesDialog(first);
    testsupport::WaitUntilOnScreen(CAnimatedMeshPropertiesDialog::GetWidget());
    EXPECT_EQ(moved, CAnimatedMeshPropertiesDialog::GetWidget()->pos());

    ShowAnimatedMeshPropertiesDialog(second);
    EXPECT_EQ(second, GetAnimatedMeshPropertiesObject()) << "another figure replaces the first";
    // The dialog has already moved on to the second figure, so only the deletion of that one may
    // close it.
    delete first;
    EXPECT_EQ(second, GetAnimatedMeshPropertiesObject()) << "another figure's deletion leaves it";
    delete second;
    EXPECT_EQ(nullptr, CAnimatedMeshPropertiesDialog::GetWidget());
    EXPECT_EQ(nullptr, GetAnimatedMeshPropertiesObject());
}

TEST_F(AnimatedMeshDialogsTest, theScaleTrackbarScalesTheRecordAndItsBoxWithAnInfoWindowWhileDragged)
{
    // Set before the dialog opens, because the page places its trackbars by the record it finds
    // then.
    m_record->m_fScalingFactor = 2.0f;
    m_record->m_vBoundingBoxMin = D3DXVECTOR3(-2, -4, 0);
    m_record->m_vBoundingBoxMax = D3DXVECTOR3(2, 4, 8);
    ShowAnimatedMeshPropertiesDialog(Figure());
    CAnimatedMeshMeshPage* page = CAnimatedMeshPropertiesDialog::GetMeshPage();
    auto* scale = page->Control<QSlider>(CAnimatedMeshMeshPage::kScale);
    // The bar is logarithmic and runs downwards: position = 500 - (ln(scale) * 25 + 250). A scale
    // of 2 gives 17.3 + 250, cut to 267, so the thumb stands at 233; a scale of 1 stands at 250.
    EXPECT_EQ(500 - int(std::log(2.0f) * 25 + 250), scale->value());

    // Pressing the thumb first makes the move count as a drag, and the info window exists only
    // during one.
    scale->setSliderDown(true);
    scale->setSliderPosition(250);
    ASSERT_NE(nullptr, page->GetScaleInfoWindow()) << "shown while the thumb is dragged";
    EXPECT_STREQ("1", page->GetScaleInfoWindow()->GetText());
    EXPECT_FLOAT_EQ(1.0f, m_record->m_fScalingFactor);
    // Going from a scale of 2 to 1 halves the box along with the figure: -2 becomes -1 and 8
    // becomes 4.
    EXPECT_FLOAT_EQ(-1.0f, m_record->m_vBoundingBoxMin.x);
    EXPECT_FLOAT_EQ(4.0f, m_record->m_vBoundingBoxMax.z);
    scale->setSliderDown(false);
    EXPECT_EQ(nullptr, page->GetScaleInfoWindow());

    scale->triggerAction(QAbstractSlider::SliderPageStepSub);
    // A page step is a single position here. One up from 250 means exp(1 / 25), about 1.04 times
    // the scale, and the box grows by the same factor.
    EXPECT_EQ(249, scale->value());
    EXPECT_NEAR(std::exp(1 / 25.0f), m_record->m_fScalingFactor, 1e-5f);
    EXPECT_NEAR(2 * std::exp(1 / 25.0f), m_record->m_vBoundingBoxMax.y, 1e-5f) << "the box grows with it";
    // The arrow keys do not move it.
    scale->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(249, scale->value());
}

// A record read from a file that lacks its scale, or an entry that lacks its
// speed, holds 0, which a logarithmic bar cannot show: each bar stands at its
// low end, and the first move of the scale gives the figure a scale while its
// box, which has no scale to grow from, stays as it was.
TEST_F(AnimatedMeshDialogsTest, aScaleOrSpeedOfZeroStandsAtTheBarsLowEndAndTheBoxSurvivesTheFirstMove)
{
    m_record->m_fScalingFactor = 0;
    m_record->m_vBoundingBoxMin = D3DXVECTOR3(-1, -2, 0);
    m_record->m_vBoundingBoxMax = D3DXVECTOR3(1, 2, 4);
    // The figure has to be made first: only once its mesh is loaded does the record have an entry
    // for "Bend" to change.
    CGenericAnimatedMesh* figure = Figure();
    ASSERT_NE(nullptr, m_record->FindAnimation("Bend")) << "the figure's mesh lists its sets";
    m_record->FindAnimation("Bend")->m_fSpeedFactor = 0;
    ShowAnimatedMeshPropertiesDialog(figure);
    auto* scale = CAnimatedMeshPropertiesDialog::GetMeshPage()->Control<QSlider>(CAnimatedMeshMeshPage::kScale);
    // This bar is turned over, so its low end is the largest value, 500. The speed bar below is
    // not, and its low end is 0.
    EXPECT_EQ(500, scale->value()) << "the smallest scale, at the bottom";
    auto* instance = static_cast<CGenericAnimatedMeshInstancePage*>(CAnimatedMeshPropertiesDialog::GetInstancePage());
    EXPECT_EQ(0, instance->Control<QSlider>(CGenericAnimatedMeshInstancePage::kSpeed)->value()) << "the slowest";
    EXPECT_EQ("Speed factor: 0",
              instance->Control<QLabel>(CGenericAnimatedMeshInstancePage::kSpeedText)->text().toStdString());

    scale->triggerAction(QAbstractSlider::SliderPageStepSub);
    // One step from the end leads to 499, and so to exp((500 - 499 - 250) / 25) = exp(-9.96),
    // about 0.00005. The box usually grows by new scale over old, which has no meaning when the
    // old one is 0.
    EXPECT_NEAR(std::exp(-249 / 25.0f), m_record->m_fScalingFactor, 1e-9f);
    const D3DXVECTOR3 min = m_record->m_vBoundingBoxMin, max = m_record->m_vBoundingBoxMax;
    EXPECT_EQ(D3DXVECTOR3(-1, -2, 0), min) << min.x << "," << min.y << "," << min.z;
    EXPECT_EQ(D3DXVECTOR3(1, 2, 4), max) << max.x << "," << max.y << "," << max.z;
}

TEST_F(AnimatedMeshDialogsTest, eachUpDownStepMovesItsFaceByTwoPercentOfTheExtent)
{
    ShowAnimatedMeshPropertiesDialog(Figure());
    CAnimatedMeshMeshPage* page = CAnimatedMeshPropertiesDialog::GetMeshPage();
    struct Case {
        int control;
        int axis;
        bool max;
    };
    const Case cases[] = {
        {CAnimatedMeshMeshPage::kBoxMinX, 0, false}, {CAnimatedMeshMeshPage::kBoxMaxX, 0, true},
        {CAnimatedMeshMeshPage::kBoxMinY, 1, false}, {CAnimatedMeshMeshPage::kBoxMaxY, 1, true},
        {CAnimatedMeshMeshPage::kBoxMinZ, 2, false}, {CAnimatedMeshMeshPage::kBoxMaxZ, 2, true},
    };
    // The extents are 2, 4 and 10, all different, so a step that measured the wrong axis would
    // give a wrong distance: the right ones are 0.04, 0.08 and 0.2.
    const D3DXVECTOR3 min(-1, -2, 0), max(1, 2, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        // Each case starts from the same box, since the step before has changed one of its faces.
        m_record->m_vBoundingBoxMin = min;
        m_record->m_vBoundingBoxMax = max;
        CMessageService::ClearRecorded();
        auto* updown = page->Control<QSpinBox>(c.control);
        updown->stepUp();
        // The spin box serves only as a pair of arrows. It returns to 50 after each click, so it
        // never reaches an end where an arrow would stop working.
        EXPECT_EQ(50, updown->value()) << "back at rest for the next click";
        const float extent = (&max.x)[c.axis] - (&min.x)[c.axis];
        for (int i = 0; i < 3; ++i) {
            const float outward = i == c.axis ? 0.02f * extent : 0.0f;
            // Outward means down for a minimum and up for a maximum, and the other five faces must
            // stay. For the upper z face, 10 becomes 10.2.
            EXPECT_NEAR((&min.x)[i] - (c.max ? 0 : outward), (&m_record->m_vBoundingBoxMin.x)[i], 1e-5f);
            EXPECT_NEAR((&max.x)[i] + (c.max ? outward : 0), (&m_record->m_vBoundingBoxMax.x)[i], 1e-5f);
        }
        EXPECT_EQ(1, RenderRequests());
        // The down arrow moves it in by 2 % of the extent it has now.
        const float wider = 1.02f * extent;
        const float face = c.max ? (&m_record->m_vBoundingBoxMax.x)[c.axis] : (&m_record->m_vBoundingBoxMin.x)[c.axis];
        updown->stepDown();
        const float now = c.max ? (&m_record->m_vBoundingBoxMax.x)[c.axis] : (&m_record->m_vBoundingBoxMin.x)[c.axis];
        EXPECT_NEAR(0.02f * wider, c.max ? face - now : now - face, 1e-5f);
    }
    page->Control<QCheckBox>(CAnimatedMeshMeshPage::kShowBox)->click();
    EXPECT_TRUE(CAnimatedMeshObject::GetShowBoundingBox());
    // Clicked a second time both to test switching off and because the flag belongs to all figures
    // and would stay on after the test.
    page->Control<QCheckBox>(CAnimatedMeshMeshPage::kShowBox)->click();
    EXPECT_FALSE(CAnimatedMeshObject::GetShowBoundingBox());
}

TEST_F(AnimatedMeshDialogsTest, rotationButtonsTurnTheMeshByExactQuarterTurnsAndTheOtherControlsWriteTheRecord)
{
    ShowAnimatedMeshPropertiesDialog(Figure());
    CAnimatedMeshMeshPage* page = CAnimatedMeshPropertiesDialog::GetMeshPage();
    EXPECT_EQ("Bar", page->Control<QLabel>(CAnimatedMeshMeshPage::kName)->text().toStdString());
    EXPECT_EQ("Bar.x", page->Control<QLabel>(CAnimatedMeshMeshPage::kMeshFile)->text().toStdString());
    EXPECT_EQ("Skinning.fx", page->Control<QLabel>(CAnimatedMeshMeshPage::kEffectFile)->text().toStdString());

    // A quarter turn about x takes y to z; the entries are exact, not nearly.
    page->Control<QPushButton>(1203)->click();
    // A reference, so each later look at t sees the record after the clicks made in between.
    const D3DXMATRIX& t = m_record->m_matTransform;
    EXPECT_EQ(1.0f, t._11);
    // Compared exactly: the cosine of a quarter turn worked out in floats is a tiny number and not
    // 0, and such remainders would add up over many clicks. The sign of the sine is left open, so
    // either sense of turning passes.
    EXPECT_EQ(0.0f, t._22);
    EXPECT_EQ(1.0f, std::fabs(t._23));
    // The opposite of the button before, so the pair cancels. The loop below clicks 1205 and 1207
    // four times each, which is one full turn for either.
    page->Control<QPushButton>(1204)->click();
    for (int id = 1205; id <= 1208; id += 2)
        for (int i = 0; i < 4; ++i)
            page->Control<QPushButton>(id)->click();
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    // Compares the bytes, which is stricter than comparing numbers: a -0.0 left by a turn would
    // equal 0.0 but fail here.
    EXPECT_EQ(0, std::memcmp(&identity, &t, sizeof t));

    auto* brightness = page->Control<QSlider>(CAnimatedMeshMeshPage::kBrightness);
    EXPECT_EQ(500, brightness->value());
    brightness->setSliderDown(true);
    brightness->setSliderPosition(250);
    brightness->setSliderDown(false);
    // The bar is turned over, with 500 for no change: position 250 is halfway up and gives (500 -
    // 250) / 500 = 0.5.
    EXPECT_FLOAT_EQ(0.5f, m_record->m_fBrightness);
    page->Control<QPushButton>(CAnimatedMeshMeshPage::kBrightnessReset)->click();
    EXPECT_FLOAT_EQ(0.0f, m_record->m_fBrightness);
    EXPECT_EQ(500, brightness->value());

    auto* origin = page->Control<QSlider>(CAnimatedMeshMeshPage::kOrigin);
    EXPECT_EQ(1000, origin->value());
    origin->triggerAction(QAbstractSlider::SliderPageStepSub);
    // One page step goes from 1000 to 999, and the factor is the distance from the end over 1000.
    EXPECT_NEAR(0.001f, m_record->m_fOriginFactor, 1e-6f);

    auto* classes = page->Control<QComboBox>(CAnimatedMeshMeshPage::kClass);
    EXPECT_EQ("Generic", classes->currentText().toStdString());
    classes->setCurrentIndex(1);
    // Setting the index from code does not emit activated, which Qt keeps for choices made by the
    // user, so the test emits it itself.
    emit classes->activated(1);
    EXPECT_EQ(15, m_record->GetClass());
}

// The generic figure's Instance page.

TEST_F(AnimatedMeshDialogsTest, theInstancePageChoosesTheAnimationItsSpeedAndWalkingUntilClosed)
{
    CGenericAnimatedMesh* figure = Figure();
    ShowAnimatedMeshPropertiesDialog(figure);
    auto* page = static_cast<CGenericAnimatedMeshInstancePage*>(CAnimatedMeshPropertiesDialog::GetInstancePage());
    auto* list = page->Control<QListWidget>(CGenericAnimatedMeshInstancePage::kAnimations);
    ASSERT_EQ(2, list->count());
    EXPECT_EQ("Bend", list->currentItem()->text().toStdString());
    auto* speed = page->Control<QSlider>(CGenericAnimatedMeshInstancePage::kSpeed);
    auto* text = page->Control<QLabel>(CGenericAnimatedMeshInstancePage::kSpeedText);
    // The speed bar is logarithmic with 1 in the middle: ln(1) = 0 leaves it at 250.
    EXPECT_EQ(250, speed->value());
    EXPECT_EQ("Speed factor: 1", text->text().toStdString());
    // The speed can be changed only while the adjust box is ticked, and ticking it also sets the
    // figure walking.
    EXPECT_FALSE(speed->isEnabled());

    list->setCurrentRow(1);
    EXPECT_STREQ("Straight", figure->GetAnimationName());
    EXPECT_EQ(0.0, figure->GetAnimationTime());

    // 25 steps multiply the speed by e; the record's entry keeps it.
    auto* adjust = page->Control<QCheckBox>(CGenericAnimatedMeshInstancePage::kAdjustSpeed);
    adjust->click();
    EXPECT_TRUE(figure->IsWalking());
    EXPECT_TRUE(speed->isEnabled());
    speed->setSliderDown(true);
    // ln(2) * 25 is 17.3, rounded to 17, so the thumb goes to 267 and the speed is exp(17 / 25),
    // about 1.97 and not 2. The expected value is worked out from the rounded step for that
    // reason.
    speed->setSliderPosition(250 + int(std::lround(std::log(2.0) * 25)));
    speed->setSliderDown(false);
    const float expected = std::exp(std::lround(std::log(2.0) * 25) / 25.0f);
    EXPECT_FLOAT_EQ(expected, figure->GetSpeedFactor());
    EXPECT_FLOAT_EQ(expected, m_record->FindAnimation("Straight")->m_fSpeedFactor);
    // The speed belongs to the chosen animation: "Straight" keeps the new one in the record, and
    // "Bend" stays at 1.
    EXPECT_FLOAT_EQ(1.0f, m_record->FindAnimation("Bend")->m_fSpeedFactor);
    EXPECT_EQ(QString::asprintf("Speed factor: %g", double(expected)), text->text());

    // The orientation control turns the figure about the world's z axis.
    const D3DXVECTOR3 before(figure->GetWorldMatrix()->_11, figure->GetWorldMatrix()->_12, 0);
    D3DXMATRIX scratch;
    // The third value is the sideways part of the drag, a quarter turn, and the fourth the
    // vertical part, which this page must ignore.
    AXISDRAGINFO info{0, &scratch, D3DX_PI / 2, 0.3f};
    SendMessage(platform::HandleFromWidget(page), WM_APP_AXIS_DRAG, 0, reinterpret_cast<LPARAM>(&info));
    // A quarter turn about z takes (x, y) to (-y, x), so the old x is found in _12 and the old y,
    // negated, in _11.
    EXPECT_NEAR(before.x, figure->GetWorldMatrix()->_12, 1e-5f);
    EXPECT_NEAR(-before.y, figure->GetWorldMatrix()->_11, 1e-5f);
    EXPECT_NEAR(1.0f, figure->GetWorldMatrix()->_33, 1e-5f) << "no tilt from the vertical drag";

    CAnimatedMeshPropertiesDialog::Close();
    EXPECT_FALSE(figure->IsWalking()) << "closing the dialog stops the figure";

    // Opened again, the page shows the chosen animation with its kept speed.
    ShowAnimatedMeshPropertiesDialog(figure);
    // Fetched again because the former page went with its dialog; the pointers to its list and
    // slider must not be used either.
    page = static_cast<CGenericAnimatedMeshInstancePage*>(CAnimatedMeshPropertiesDialog::GetInstancePage());
    EXPECT_EQ("Straight", page->Control<QListWidget>(CGenericAnimatedMeshInstancePage::kAnimations)
                              ->currentItem()->text().toStdString());
    // The page is new, so the speed can only have come through the figure or the record's entry;
    // the tick for adjusting, in contrast, starts off again.
    EXPECT_FLOAT_EQ(expected, figure->GetSpeedFactor());
    EXPECT_FALSE(page->Control<QCheckBox>(CGenericAnimatedMeshInstancePage::kAdjustSpeed)->isChecked());
}

// Turned in the main view, the figure turns on its open Instance page too.
TEST_F(AnimatedMeshDialogsTest, theInstancePagesOrientationRepaintsWhenTheFigureTurnsInTheView)
{
    CGenericAnimatedMesh* figure = Figure();
    ShowAnimatedMeshPropertiesDialog(figure);
    // A control on a hidden tab is not painted, so the Instance page has to be in front before
    // paints are counted.
    CAnimatedMeshPropertiesDialog::GetTabs()->setCurrentIndex(CAnimatedMeshPropertiesDialog::kTabInstance);
    auto* page = static_cast<CGenericAnimatedMeshInstancePage*>(CAnimatedMeshPropertiesDialog::GetInstancePage());
    QWidget* axes = platform::WidgetFromHandle(page->GetOrientationControl()->GetHwnd());
    ASSERT_NE(nullptr, axes);
    testsupport::PaintCounter paints(axes);
    // Throws away the paints of opening the page, so that only those caused by the turn are left
    // to count.
    paints.Take();
    figure->RotateAndRaise(0.5f, 0);
    // At least one, because how many paints one change leads to is up to the toolkit and the
    // window manager.
    EXPECT_GE(paints.Take(), 1);
}

// The properties of a figure and the dialog for a new record open whole
// under a window manager's title bar: their titles, every control at its
// size, every spin box showing its value; on every page each value beside
// its label and nothing spread over room it does not need.
TEST_F(AnimatedMeshDialogsTest, thePropertiesAndTheNewDialogOpenWholeWithEveryValueBesideItsLabel)
{
    ShowAnimatedMeshPropertiesDialog(Figure());
    // Lets the pending layout and show events run, since the sizes are settled only then.
    QApplication::processEvents();
    QWidget* properties = CAnimatedMeshPropertiesDialog::GetWidget();
    ASSERT_NE(nullptr, properties);
    // The check returns a list of what it found, so a failure prints each fault and not just that
    // there was one.
    EXPECT_THAT(testsupport::WholeWindowFaults(properties), testing::IsEmpty());
    CAnimatedMeshPropertiesDialog::Close();

    ShowAnimatedMeshSelectionDialog(Main());
    // The new-record dialog is reached through the selection dialog, as for a user.
    Press(Selection(), CAnimatedMeshSelectionDialog::kNew);
    QApplication::processEvents();
    ASSERT_NE(nullptr, New());
    EXPECT_THAT(testsupport::WholeWindowFaults(New()), testing::IsEmpty());
}
