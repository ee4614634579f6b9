/*
 * Builds one task's page of the wizard, where a vertical slider picks the level of automation from
 * 1 to 10. UpdateLevel turns the thumb's position into a level, stores it in the shared autonomy
 * profile, and brings the number, the feature labels, the options button and the description into
 * line. The slider's notifications call it unforced, while ShowStoredLevel first moves the thumb
 * to the stored level and then forces it. The feature table drives both the building of the labels
 * and their enabling.
 */
#include "aircraft/AutonomyLevelPage.h"

#include "aircraft/AutonomyOptionsDialog.h"
#include "aircraft/AutonomyProfile.h"
#include "aircraft/LevelDescriptions.h"
#include "mission/TrackbarScroll.h"
#include "platform/win/ShownText.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTextEdit>
#include <QVBoxLayout>

#include <string_view>
#include <vector>

namespace {

// A label of a task page and the levels at which it is enabled.
struct FeatureLabel {
    const char* group; // "Tools:", "Display:", "Interaction:", or null for the automation row
    const char* text;
    int nId;
    // Both ends are included, so 3, 3 means level 3 alone.
    int nFirst, nLast;
};

// nTask runs from 1 to kAutonomyTasks, while the tables count from 0.
const std::vector<FeatureLabel>& FeatureLabels(int nTask)
{
    // Rows appear on the page in this order, and the rows of a group must stay together or its
    // heading is repeated. Ids recur from task to task, but within a page each has to be unique
    // and differ from 1031, 1523, 1613 and 1614, because UpdateLevel finds the labels by that
    // name.
    static const std::vector<FeatureLabel> kTables[kAutonomyTasks] = {
        {{"Tools:", "Set each camera position", 1602, 1, 2},
         {"Tools:", "Select each surface (Street, Roof, Wall)", 1603, 2, 7},
         {"Tools:", "Select by block", 1604, 2, 7},
         {nullptr, "Automated Sites Selection based on Convoy Routing", 1605, 3, 10},
         {"Display:", "Displayed during Emergencies", 1606, 3, 9},
         {"Display:", "Displayed on Request", 1607, 3, 8},
         {"Display:", "Displayed Always", 1608, 3, 7},
         {"Interaction:", "Rejection permitted", 1609, 3, 6},
         {"Interaction:", "Confirmation required", 1610, 3, 5},
         {"Interaction:", "Request new Selections", 1611, 3, 4},
         {"Interaction:", "Set Heavy, Medium, or Light coverage", 1612, 3, 3}},
        {{"Tools:", "Set each Waypoint", 1602, 1, 7},
         {"Tools:", "Flightpath Wizard", 1603, 2, 7},
         {nullptr, "Automatic Flight Paths based on Site Selection", 1604, 3, 10},
         {"Display:", "Displayed during Exceptions", 1605, 3, 9},
         {"Display:", "Displayed on Request", 1606, 3, 8},
         {"Display:", "Displayed Always", 1607, 3, 7},
         {"Interaction:", "Rejection permitted", 1608, 3, 6},
         {"Interaction:", "Confirmation required", 1609, 3, 5},
         {"Interaction:", "Request new Flightpath", 1610, 3, 4},
         {"Interaction:", "Select Caution, Medium, Quick formation", 1611, 3, 3}},
        {{"Tools:", "Sensor stream navigation", 1602, 1, 2},
         {"Tools:", "Multidimensional Navigation", 1603, 2, 7},
         {"Tools:", "Auto-Advance", 1604, 2, 7},
         {nullptr, "Automatic Threat Cueing", 1605, 3, 5},
         {nullptr, "Automatic Threat Recognition", 1606, 6, 10},
         {"Display:", "Display High Risk during Emergencies", 1607, 3, 9},
         {"Display:", "Display High Risk on Request", 1608, 3, 8},
         {"Display:", "Display High Risk Always", 1609, 3, 7},
         {"Display:", "Display Low Risk Always", 1610, 3, 6},
         {"Interaction:", "Threat Rejection permitted", 1611, 3, 5},
         {"Interaction:", "Threat Confirmation required", 1612, 3, 4},
         {"Interaction:", "Set threat profile", 1616, 3, 3}},
        {{"Tools:", "Set Threat Levels using all Photos", 1602, 1, 2},
         {"Tools:", "Photos are filtered and grouped", 1603, 2, 7},
         {nullptr, "Automatic Threat Map based on Photo Analysis", 1604, 3, 10},
         {"Display:", "Displayed during Exceptions", 1605, 3, 9},
         {"Display:", "Displayed on Request", 1606, 3, 8},
         {"Display:", "Displayed Always", 1607, 3, 7},
         {"Interaction:", "Rejection permitted", 1608, 3, 6},
         {"Interaction:", "Confirmation required", 1609, 3, 5},
         {"Interaction:", "Request new Threat Map", 1610, 3, 4},
         {"Interaction:", "Select High, Medium, Low Risk Tolerance", 1611, 3, 3}},
        {{"Tools:", "Set each node -- linear connection", 1602, 1, 2},
         {"Tools:", "Set nodes - Dijkstra connection", 1603, 2, 7},
         {nullptr, "Automated Convoy Routing based on Threat Map", 1604, 3, 10},
         {"Display:", "Displayed when system decides to", 1605, 3, 9},
         {"Display:", "Displayed on Request", 1606, 3, 8},
         {"Display:", "Displayed Always", 1607, 3, 7},
         {"Interaction:", "Rejection permitted", 1608, 3, 6},
         {"Interaction:", "Confirmation required", 1609, 3, 5},
         {"Interaction:", "Request new Routing", 1610, 3, 4},
         {"Interaction:", "Select Historic, Mixed or Current strategy", 1611, 3, 3}},
    };
    return kTables[nTask - 1];
}

// The last position is 999 because 1000 would already give level 0.
constexpr int kLevelSliderPositions = 999;
constexpr int kBand = 100;
constexpr int kOptionsFromLevel = 4;

} // namespace

QFont LevelFont()
{
    QFont font;
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(30);
    font.setBold(true);
    return font;
}

QLabel* MakeLevelBox(QWidget* pParent)
{
    auto* pBox = new QLabel(pParent);
    pBox->setObjectName("1613");
    pBox->setFont(LevelFont());
    pBox->setAlignment(Qt::AlignCenter);
    pBox->setMinimumWidth(60);
    return pBox;
}

QTextEdit* MakeDescriptionBox(QWidget* pParent)
{
    auto* pBox = new QTextEdit(pParent);
    pBox->setObjectName("1614");
    pBox->setReadOnly(true);
    pBox->setFrameShape(QFrame::NoFrame);
    pBox->viewport()->setAutoFillBackground(false); // the dialog's background shows through
    pBox->setFixedHeight(70);
    return pBox;
}

// Integer division gives each level a band of 100 positions: 0 to 99 is level 10, 350 is 10 - 3 =
// 7, and 900 to 999 is level 1.
int CAutonomyLevelPage::LevelAtPosition(int nPosition) { return 10 - nPosition / kBand; }

// Aims at the middle of the level's band: level 7 gives 1050 - 700 = 350, which LevelAtPosition
// turns back into 7.
int CAutonomyLevelPage::PositionOfLevel(int nLevel) { return 1050 - kBand * nLevel; }

CAutonomyLevelPage::CAutonomyLevelPage(int nTask, QWidget* pParent) : QWidget(pParent), m_nTask(nTask)
{
    setObjectName(QString::number(506 + nTask));
    auto* pLayout = new QGridLayout(this);
    m_pSlider = new platform::Trackbar(Qt::Vertical, this); // position 0, level 10, at the top
    m_pSlider->setObjectName("1031");
    m_pSlider->setRange(0, kLevelSliderPositions);
    m_pSlider->SetPageSize(kBand);
    m_pSlider->setMinimumHeight(240);
    pLayout->addWidget(m_pSlider, 0, 0, 2, 1);
    m_pLevelBox = MakeLevelBox(this);
    pLayout->addWidget(m_pLevelBox, 0, 1, Qt::AlignTop);

    auto* pFeatures = new QVBoxLayout;
    // Empty and not null, because the loop compares it as a string and reads its first character.
    const char* pGroup = "";
    for (const FeatureLabel& feature : FeatureLabels(nTask)) {
        // The string_view makes this compare the text and not the pointers, so a heading appears
        // only where the group changes.
        if (feature.group && std::string_view(feature.group) != pGroup) {
            auto* pHeading = new QLabel(platform::ShownText(feature.group), this);
            QFont bold = pHeading->font();
            bold.setBold(true);
            pHeading->setFont(bold);
            pFeatures->addWidget(pHeading);
        }
        // Space sets an automation row off from the group above it; a second automation row
        // directly after the first gets none.
        if (!feature.group && *pGroup)
            pFeatures->addSpacing(6);
        // An automation row clears the group, so a group that resumed after it would get its
        // heading again.
        pGroup = feature.group ? feature.group : "";
        auto* pLabel = new QLabel(platform::ShownText(feature.text), this);
        pLabel->setObjectName(QString::number(feature.nId));
        pLabel->setIndent(12);
        pFeatures->addWidget(pLabel);
    }
    pFeatures->addStretch();
    pLayout->addLayout(pFeatures, 0, 2, 2, 1);
    m_pOptions = new QPushButton("Options...", this);
    m_pOptions->setObjectName("1523");
    pLayout->addWidget(m_pOptions, 1, 1, Qt::AlignBottom);
    m_pDescription = MakeDescriptionBox(this);
    pLayout->addWidget(m_pDescription, 2, 0, 1, 3);

    // Page steps and the thumb set the level; line steps (the platform's
    // line size), Home and End leave the thumb where it is.
    m_pSlider->SetNotify([this](int nCode, int) {
        if (trackbar::Acts(nCode))
            UpdateLevel(false);
    }, kTrackbarPageAndThumb);
    connect(m_pOptions, &QPushButton::clicked, this, [this] { OpenOptions(); });
    // Has to come last, since UpdateLevel uses the level box, the labels, the options button and
    // the description.
    ShowStoredLevel();
}

void CAutonomyLevelPage::ShowStoredLevel()
{
    m_pSlider->setValue(PositionOfLevel(GetTaskLevel(m_nTask)));
    // The thumb was just set from the stored level, so an unforced update would find no change and
    // leave the number, labels and description unset.
    UpdateLevel(true);
}

void CAutonomyLevelPage::UpdateLevel(bool bForced)
{
    // sliderPosition follows the thumb during a drag, even where value lags behind because
    // tracking is off.
    const int nLevel = LevelAtPosition(m_pSlider->sliderPosition());
    int& nStored = GetAutonomyProfile().nLevel[m_nTask - 1];
    // Moves within one band, such as from 350 to 390, end here and change nothing.
    if (!bForced && nLevel == nStored)
        return;
    nStored = nLevel;
    m_pLevelBox->setText(QString::number(nLevel));
    for (const FeatureLabel& feature : FeatureLabels(m_nTask)) {
        // In the third task, going from level 5 to 6 switches "Automatic Threat Cueing" (3 to 5)
        // off and "Automatic Threat Recognition" (6 to 10) on.
        if (QWidget* pLabel = findChild<QWidget*>(QString::number(feature.nId)))
            pLabel->setEnabled(nLevel >= feature.nFirst && nLevel <= feature.nLast);
    }
    // Levels 1 to 3 leave the button disabled, so a click can reach OpenOptions only from level 4
    // up.
    m_pOptions->setEnabled(nLevel >= kOptionsFromLevel);
    m_pDescription->setPlainText(platform::ShownText(GetLevelDescription(m_nTask, nLevel)));
}

void CAutonomyLevelPage::OpenOptions() { OpenAutonomyOptionsDialog(m_nTask, m_pOptions); }
