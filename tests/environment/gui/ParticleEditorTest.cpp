// The particle editor on the offscreen platform: its controls write the
// preview's type at once, redraw its particles where they change, keep the
// count in range, load and save types, and every closing offers to save.
// Also the systems' icons on the planner map.
#include "environment/ParticleFolder.h"

#include "environment/ParticleSystemDialog.h"
#include "platform/NullDevice.h"
#include "platform/win/FileDialog.h"
#include "platform/win/MessageBox.h"
#include "scene/objects/GameObject.h"
#include "view/Camera.h"
#include "support/KeptPictures.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>

#include <gtest/gtest.h>

#include <string>

namespace {

using particletest::ParticleFolder;

void Key(QWidget* widget, int key, const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

void Type(QWidget* widget, const std::string& text)
{
    for (char c : text)
        Key(widget, QChar(c).toUpper().unicode(), QString(QChar(c)));
}

class ParticleEditorTest : public testing::Test {
protected:
    void SetUp() override
    {
        // What the count's box says is answered, never shown.
        platform::MessageBoxService::SetScripted(true);
        platform::FileDialogService::ClearHistory();
        m_folder.WritePar("Particle.par", "NumParticles=\"20\" MinVelocity=\"-1,0,0\" MaxVelocity=\"1,1,1\" "
                                          "MaxLifespan=\"1\" Cyclical=\"1\"");
        m_folder.WritePar("Fire.par", "NumParticles=\"30\" MaxLifespan=\"2\" Cyclical=\"1\"");
        CGameObject::RestoreAllDeviceObjects(m_device.Get());
        CParticleSystem::RestoreStaticDeviceObjects(m_device.Get());
    }
    void TearDown() override
    {
        CParticleSystem::CloseEditorDialog();
        QApplication::processEvents();
        CParticleSystem::DeleteAll();
        CCamera::DeleteAll();
        CGameObject::DeleteAll();
        CGameObject::DeleteAllDeviceObjects();
        CGameObject::RestoreAllDeviceObjects(nullptr);
        platform::FileDialogService::ClearHistory();
    }
    template <class T>
    static T* Control(int id)
    {
        QWidget* dialog = CParticleSystemDialog::GetDialog();
        return dialog ? dialog->findChild<T*>(QString::number(id)) : nullptr;
    }
    static CParticleSystemType* Edited() { return CParticleSystem::GetPreview()->GetParticleType(); }
    static std::vector<std::string> DialogTitles()
    {
        std::vector<std::string> titles;
        for (const auto& record : platform::FileDialogService::History())
            titles.push_back(record.title);
        return titles;
    }

    nulltest::NullDevice m_device;
    ParticleFolder m_folder;
};

TEST_F(ParticleEditorTest, theEditorPreviewsTheParticleTypeAndShowsItsValues)
{
    CParticleSystem::ShowEditorDialog();
    ASSERT_TRUE(CParticleSystem::IsEditorOpen());
    ASSERT_NE(nullptr, CParticleSystem::GetPreview());
    EXPECT_EQ(CParticleSystemType::FindByName("Particle.par"), Edited());
    EXPECT_EQ("Particle System Dialog", CParticleSystemDialog::GetDialog()->windowTitle().toStdString());
    // (-1 + 40) / 80 x 100 = 48.75, shown truncated.
    EXPECT_EQ(48, Control<QSlider>(1031)->value());
    EXPECT_EQ(51, Control<QSlider>(1588)->value());
    EXPECT_EQ("20", Control<QLineEdit>(1674)->text().toStdString());
    EXPECT_TRUE(Control<QCheckBox>(1464)->isChecked());
    // Any scroll notification sets the value the position stands for, also
    // one that leaves the position where it was: the end of a key's move.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(Control<QSlider>(1031), &release);
    EXPECT_EQ(48, Control<QSlider>(1031)->value());
    EXPECT_NEAR(-1.6f, Edited()->MinVelocity.x, 1e-5f);
    CParticleSystemDialog::GetDialog()->grab().save(QString::fromStdString(testsupport::PictureFile("particle_editor.png")));
    // Opening again while open makes no second preview.
    CParticleSystem* preview = CParticleSystem::GetPreview();
    CParticleSystem::ShowEditorDialog();
    EXPECT_EQ(preview, CParticleSystem::GetPreview());
}

TEST_F(ParticleEditorTest, onlyTrackbarsThatShapeTheParticlesDrawThemAnew)
{
    CParticleSystem::ShowEditorDialog();
    const struct {
        int id;
        bool redraws;
    } cases[] = {{1714, false}, {1716, false}, {1715, false}, {1526, true}, {1690, true}, {1697, true}, {1713, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const IDirect3DVertexBuffer9* before = Edited()->pVB;
        ASSERT_NE(nullptr, before);
        Edited()->pVB->AddRef(); // kept alive, so a new buffer cannot take its address
        Control<QSlider>(c.id)->triggerAction(QAbstractSlider::SliderPageStepAdd);
        EXPECT_EQ(c.redraws, Edited()->pVB != before);
        const_cast<IDirect3DVertexBuffer9*>(before)->Release();
    }
    // Acceleration x moved a page (the platform's, a fifth of the range: 20
    // positions) up from the middle.
    EXPECT_FLOAT_EQ(70.0f / 100 * 40 - 20, Edited()->Acceleration.x);
}

TEST_F(ParticleEditorTest, theParticleCountStaysWithinOneTo2500)
{
    CParticleSystem::ShowEditorDialog();
    QLineEdit* count = Control<QLineEdit>(1674);
    const struct {
        int start;
        int button;
        int expected;
    } steps[] = {{2500, 1523, 2500}, {1, 1524, 1}, {7, 1523, 8}, {7, 1524, 6}};
    for (const auto& s : steps) {
        Edited()->NumParticles = s.start;
        Control<QPushButton>(s.button)->click();
        EXPECT_EQ(s.expected, Edited()->NumParticles);
        EXPECT_EQ(std::to_string(s.expected), count->text().toStdString());
    }
    count->clear();
    Type(count, "3000");
    Key(count, Qt::Key_Return);
    EXPECT_EQ(2500, Edited()->NumParticles);
    EXPECT_EQ("2500", count->text().toStdString());
    // Emptied: the count in force shows again once Enter is pressed.
    count->selectAll();
    Key(count, Qt::Key_Backspace);
    Key(count, Qt::Key_Return);
    EXPECT_EQ("2500", count->text().toStdString());
    count->selectAll();
    Type(count, "12");
    Key(count, Qt::Key_Return);
    EXPECT_EQ(12, Edited()->NumParticles);
    EXPECT_EQ("12", count->text().toStdString());
}

// A count pasted or typed key by key into the box shows as it stands and is
// read whole once Enter is pressed, as every number of the program: text
// that is no count leaves the count and shows it again, a count past the
// range is held to it and shown; either is said, naming the text.
TEST_F(ParticleEditorTest, aPastedOrTypedCountIsReadWholeOnEnterAndWhatIsNotTakenIsSaid)
{
    const struct {
        const char* text;
        int expected;
        bool said;
    } cases[] = {
        {"12abc", 40, true}, {"0x10", 40, true}, {"nan", 40, true}, {"inf", 40, true},
        {"2.5", 40, true},   {"1,5", 40, true},  {"1e3", 1000, false}, {"-3", 1, true},
        {"0", 1, true},      {"100000000000000000000", 2500, true}, {"3000", 2500, true}, {"12", 12, false},
    };
    for (const bool typed : {false, true}) {
        for (const auto& c : cases) {
            // Enter on a count taken goes on to close the dialog.
            CParticleSystem::ShowEditorDialog();
            QLineEdit* count = Control<QLineEdit>(1674);
            Edited()->NumParticles = 40;
            CParticleSystem::UpdateEditorControls();
            platform::MessageBoxService::ClearHistory();
            count->selectAll();
            if (typed)
                Type(count, c.text);
            else
                count->insert(c.text);
            EXPECT_EQ(c.text, count->text().toStdString()) << "shown as typed";
            Key(count, Qt::Key_Return);
            EXPECT_EQ(c.expected, Edited()->NumParticles) << c.text;
            EXPECT_EQ(std::to_string(c.expected), count->text().toStdString()) << c.text;
            const auto& said = platform::MessageBoxService::History();
            ASSERT_EQ(c.said ? 1u : 0u, said.size()) << c.text;
            const std::string named = "Particles: \"" + std::string(c.text) + "\"";
            if (c.said) {
                EXPECT_EQ(0u, said.front().text.find(named)) << said.front().text;
            }
        }
    }
}

TEST_F(ParticleEditorTest, loadSwitchesThePreviewToTheLoadedTypeOfThatName)
{
    CParticleSystem::ShowEditorDialog();
    CParticleSystemType* fire = CParticleSystemType::FindByName("Fire.par");
    m_folder.WritePar("Fire.par", "NumParticles=\"44\" MaxLifespan=\"2\" Cyclical=\"0\"");
    platform::FileDialogService::QueueAnswer((m_folder.Particle() / "Fire.par").string());
    Control<QPushButton>(1561)->click();
    EXPECT_EQ(fire, Edited());
    EXPECT_STREQ("Fire.par", CParticleSystem::GetPreview()->GetTypeName());
    EXPECT_EQ(44, fire->NumParticles);
    EXPECT_EQ("44", Control<QLineEdit>(1674)->text().toStdString());
    EXPECT_FALSE(Control<QCheckBox>(1464)->isChecked());
    EXPECT_STREQ("\\Fire.par", CParticleSystem::GetSaveFileName());
    EXPECT_EQ(std::vector<std::string>{"Load Particle System"}, DialogTitles());
}

TEST_F(ParticleEditorTest, everyClosingOffersToSaveAndCancellingStillCloses)
{
    CParticleSystem::ShowEditorDialog();
    Key(CParticleSystemDialog::GetDialog(), Qt::Key_Escape);
    EXPECT_FALSE(CParticleSystem::IsEditorOpen());
    EXPECT_EQ(std::vector<std::string>{"Save Particle System"}, DialogTitles());

    // Saved when a name is chosen; a device reset closes the editor too.
    CParticleSystem::ShowEditorDialog();
    Edited()->NumParticles = 77;
    platform::FileDialogService::QueueAnswer((m_folder.Particle() / "Mine.par").string());
    CParticleSystem::InvalidateStaticDeviceObjects();
    EXPECT_FALSE(CParticleSystem::IsEditorOpen());
    EXPECT_EQ(0, CParticleSystemType::GetCount());
    CParticleSystem::RestoreStaticDeviceObjects(m_device.Get());
    ASSERT_NE(nullptr, CParticleSystemType::FindByName("Mine.par"));
    EXPECT_EQ(77, CParticleSystemType::FindByName("Mine.par")->NumParticles);
}

// The dialog's answer comes back with backslashes, the program's own form;
// the box names the file as every other save box does.
TEST_F(ParticleEditorTest, aSaveThatFailsNamesTheChosenFileWithSlashes)
{
    const bool scripted = platform::MessageBoxService::IsScripted();
    platform::MessageBoxService::SetScripted(true);
    platform::MessageBoxService::ClearHistory();
    CParticleSystem::ShowEditorDialog();
    const std::string chosen = (m_folder.Particle() / "gone" / "Mine.par").string();
    platform::FileDialogService::QueueAnswer(chosen);
    Key(CParticleSystemDialog::GetDialog(), Qt::Key_Escape);
    ASSERT_EQ(1u, platform::MessageBoxService::History().size());
    const platform::MessageBoxRecord& box = platform::MessageBoxService::History()[0];
    EXPECT_EQ("Save failed", box.caption);
    EXPECT_NE(std::string::npos, box.text.find(chosen)) << box.text;
    EXPECT_EQ(std::string::npos, box.text.find('\\')) << box.text;
    platform::MessageBoxService::ClearHistory();
    platform::MessageBoxService::SetScripted(scripted);
}

TEST_F(ParticleEditorTest, withoutAParticleTypeTheEditorWorksOnADefaultRecord)
{
    std::filesystem::remove(m_folder.Particle() / "Particle.par");
    CParticleSystem::InvalidateStaticDeviceObjects();
    CParticleSystem::RestoreStaticDeviceObjects(m_device.Get());
    CParticleSystem::ShowEditorDialog();
    CParticleSystemType* edited = Edited();
    ASSERT_NE(nullptr, edited);
    EXPECT_STREQ("\\Particle.par", edited->name);
    EXPECT_EQ(50, edited->NumParticles);
    EXPECT_EQ(nullptr, edited->pVB);
    // A change draws its particles; the preview lives on with it.
    Control<QCheckBox>(1717)->click();
    EXPECT_EQ(1, edited->SphericalDistribution);
    EXPECT_NE(nullptr, edited->pVB);
    CGameObject::FrameMoveAll(CGameObject::GetTime() + 5, 0, 1);
    EXPECT_EQ(edited, Edited());
}

TEST_F(ParticleEditorTest, aNonCyclicalPreviewReplacesItselfWhenItsLifeEnds)
{
    m_folder.WritePar("Particle.par", "NumParticles=\"5\" MaxLifespan=\"1\" Cyclical=\"0\"");
    CParticleSystem::InvalidateStaticDeviceObjects();
    CParticleSystem::RestoreStaticDeviceObjects(m_device.Get());
    CGameObject::FrameMoveAll(20, 0, 1);
    CParticleSystem::ShowEditorDialog();
    CParticleSystem* first = CParticleSystem::GetPreview();
    CGameObject::FrameMoveAll(21, 0, 1);
    EXPECT_FALSE(CGameObject::IsAlive(first));
    ASSERT_NE(nullptr, CParticleSystem::GetPreview());
    EXPECT_NE(first, CParticleSystem::GetPreview());
    EXPECT_TRUE(CParticleSystem::IsEditorOpen());
    EXPECT_TRUE(DialogTitles().empty());
}

TEST_F(ParticleEditorTest, onlyCyclicalSystemsShowAnIconOnTheMapAndAnswerItsClicks)
{
    m_folder.WritePar("Puff.par", "NumParticles=\"5\" MaxLifespan=\"1\" Cyclical=\"0\"");
    CParticleSystem::InvalidateStaticDeviceObjects();
    CParticleSystem::RestoreStaticDeviceObjects(m_device.Get());
    const D3DXVECTOR3 at(30, 40, 0), still(0, 0, 0);
    auto* fire = new CParticleSystem(&at, &still, 1.0f, "Fire.par");
    auto* puff = new CParticleSystem(&at, &still, 1.0f, "Puff.par");
    QImage map(200, 200, QImage::Format_ARGB32);
    map.fill(Qt::black);
    QPainter painter(&map);
    const int size[2] = {200, 200};
    const float view[4] = {0, 0, 100, 100};
    puff->DrawOnMap(&painter, size, view);
    EXPECT_EQ(map.pixel(60, 80), QColor(Qt::black).rgb());
    fire->DrawOnMap(&painter, size, view);
    painter.end();
    // Scale 2: the icon is centred on (60, 80).
    bool drawn = false;
    for (int y = 64; y < 96; ++y)
        for (int x = 44; x < 76; ++x)
            drawn = drawn || map.pixel(x, y) != QColor(Qt::black).rgb();
    EXPECT_TRUE(drawn);
    const POINT near{70, 80}, far{76, 80};
    EXPECT_TRUE(fire->HitTest(&near, nullptr));
    EXPECT_FALSE(fire->HitTest(&far, nullptr));
    EXPECT_FALSE(puff->HitTest(&near, nullptr));
}

} // namespace
