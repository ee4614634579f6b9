/*
 * Lists the five tasks with their levels, read afresh from the profile each time the page is
 * shown.
 */
#include "aircraft/AutonomySummaryPage.h"

#include "aircraft/AutonomyLevelPage.h"
#include "aircraft/AutonomyProfile.h"
#include "platform/win/ShownText.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

const char* const kTaskNames[kAutonomyTasks] = {"Coverage", "Flights", "Analysis", "Threats", "Routes"};
constexpr int kFirstBoxId = 1617;

} // namespace

CAutonomySummaryPage::CAutonomySummaryPage(QWidget* pParent) : QWidget(pParent)
{
    setObjectName("515");
    auto* pLayout = new QGridLayout(this);
    for (int i = 0; i < kAutonomyTasks; ++i) {
        auto* pBox = new QLabel(this);
        // Ids 1617 to 1621 are how Refresh finds the boxes again, as no pointers are kept.
        pBox->setObjectName(QString::number(kFirstBoxId + i));
        pBox->setFont(LevelFont());
        pBox->setAlignment(Qt::AlignCenter);
        pBox->setMinimumWidth(50);
        pLayout->addWidget(pBox, i, 0);
        pLayout->addWidget(new QLabel(platform::ShownText(kTaskNames[i]), this), i, 1);
    }
    // No profile file exists to save to; the button stays for the layout's sake.
    auto* pSave = new QPushButton("Save...", this);
    pSave->setObjectName("1552");
    pLayout->addWidget(pSave, kAutonomyTasks, 1, Qt::AlignRight);
    // Only after the loop: Refresh uses each box it looks up without a null check.
    Refresh();
}

void CAutonomySummaryPage::Refresh()
{
    const AutonomyProfile& profile = GetAutonomyProfile();
    for (int i = 0; i < kAutonomyTasks; ++i) {
        auto* pBox = findChild<QLabel*>(QString::number(kFirstBoxId + i));
        // Tasks count from 1 but the arrays from 0, so box 0 tests AdaptiveBit(1), which is 0x20.
        const bool bAdaptive = (profile.dwFlags & AdaptiveBit(i + 1)) != 0;
        pBox->setText(bAdaptive ? QString("A") : QString::number(profile.nLevel[i]));
    }
}

void CAutonomySummaryPage::showEvent(QShowEvent* pEvent)
{
    // Levels and adaptive bits change while other pages are in front, so the texts set earlier may
    // be out of date.
    Refresh();
    QWidget::showEvent(pEvent);
}
