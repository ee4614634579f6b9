// "Threat cloud properties" on the offscreen platform: "Walking" comes
// preselected, "OK" starts a cloud at the dialog's crossing with the chosen
// speed, "Cancel" starts nothing, and a second opening leaves the first.
#include "routing/StreetFixture.h"

#include "platform/win/Window.h"
#include "routing/ThreatCloudDialog.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

namespace {

using namespace routingtest;

class ThreatCloudDialogTest : public StreetTest {
protected:
    void SetUp() override
    {
        StreetTest::SetUp();
        m_main = std::make_unique<QWidget>();
        m_main->setGeometry(100, 100, 800, 600);
        m_main->show();
        CGameObject::SetMainWindow(platform::HandleFromWidget(m_main.get()));
        Grid(2, &m_alongX);
    }
    void TearDown() override
    {
        CThreatCloudDialog::Close();
        QApplication::processEvents();
        StreetTest::TearDown();
        CGameObject::SetMainWindow(nullptr);
        m_main.reset();
    }

    template <class T>
    static T* Control(const char* id)
    {
        return CThreatCloudDialog::GetDialog()->findChild<T*>(id);
    }
    static CDijkstraNetwork* OnlyCloud()
    {
        CDijkstraNetwork* found = nullptr;
        for (CDijkstraNetwork* p = CDijkstraNetwork::GetFirst(); p; p = p->GetNextNetwork())
            if (p->GetKind() == CDijkstraNetwork::kKindThreatCloud)
                found = p;
        return CDijkstraNetwork::GetCloudCount() == 1 ? found : nullptr;
    }

    std::unique_ptr<QWidget> m_main;
    std::vector<CStreet*> m_alongX;
};

TEST_F(ThreatCloudDialogTest, okStartsACloudAtTheCrossingWithTheChosenSpeed)
{
    const struct {
        const char* radio;
        float speed;
    } cases[] = {{nullptr, CThreatCloudDialog::kWalking},
                 {"1052", CThreatCloudDialog::kRunning},
                 {"1053", CThreatCloudDialog::kDriving}};
    for (const auto& c : cases) {
        CThreatCloudDialog::Open(m_alongX[0], 1);
        ASSERT_NE(nullptr, CThreatCloudDialog::GetDialog());
        EXPECT_EQ("Threat cloud properties", CThreatCloudDialog::GetDialog()->windowTitle().toStdString());
        EXPECT_TRUE(Control<QRadioButton>("1051")->isChecked()) << "Walking comes preselected";
        if (c.radio)
            Control<QRadioButton>(c.radio)->click();
        Control<QPushButton>("1")->click();
        EXPECT_EQ(nullptr, CThreatCloudDialog::GetDialog());
        CDijkstraNetwork* cloud = OnlyCloud();
        ASSERT_NE(nullptr, cloud);
        EXPECT_EQ(c.speed, cloud->GetSpreadSpeed());
        EXPECT_EQ(m_alongX[0], cloud->GetCloudStreet());
        EXPECT_EQ(1, cloud->GetCloudIndex());
        CDijkstraNetwork::DeleteAllThreatClouds();
    }
}

TEST_F(ThreatCloudDialogTest, cancelStartsNothingAndASecondOpeningKeepsTheFirst)
{
    CThreatCloudDialog::Open(m_alongX[0], 0);
    QDialog* first = CThreatCloudDialog::GetDialog();
    CThreatCloudDialog::Open(m_alongX[1], 1);
    EXPECT_EQ(first, CThreatCloudDialog::GetDialog());
    Control<QPushButton>("2")->click();
    EXPECT_EQ(nullptr, CThreatCloudDialog::GetDialog());
    EXPECT_EQ(0, CDijkstraNetwork::GetCloudCount());
}

} // namespace
