/*
 * Builds the option window of one autonomy task from a table and writes each change straight into
 * the shared profile, with no later step to commit it. OpenAutonomyOptionsDialog picks the task's
 * table entry and creates the window; the constructor turns that entry into trackbars and check
 * boxes, adds the timeout controls and disables the wizard until the destructor runs. Trackbars
 * work in whole positions, so TrackbarPosition places a stored value and TrackbarValue turns a
 * moved thumb back into one. A single guarded pointer keeps it to one window at a time.
 */
#include "aircraft/AutonomyOptionsDialog.h"

#include "aircraft/AutonomyProfile.h"
#include "aircraft/AutonomyWizard.h"
#include "mission/TrackbarScroll.h"
#include "platform/win/FramePlace.h"
#include "platform/win/ShownText.h"
#include "platform/win/Trackbar.h"
#include "platform/win/TrackbarPosition.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

// The highest position, not the count: 0 to 999 makes 1000 positions.
constexpr int kOptionSliderPositions = 999;
constexpr int kPageSize = 100;
constexpr int kTimeoutId = 1588;
constexpr int kApplyToAllId = 1572;
constexpr float kMinTimeout = 5.0f;
constexpr float kMaxTimeout = 20.0f;

// One trackbar row. The member pointer names the profile field it edits, so the same handler code
// serves each row; fMin and fMax are the field's values at positions 0 and 999.
struct OptionTrackbar {
    int nId;
    const char* caption;
    float fMin, fMax;
    float AutonomyProfile::*value;
    const char* low;
    const char* middle; // null: none
    const char* high;
};

struct OptionCheck {
    int nId;
    const char* text;
    DWORD dwBit;
};

struct OptionDialog {
    int nId;
    const char* caption;
    std::vector<OptionTrackbar> trackbars;
    std::vector<OptionCheck> checks;
};

// nTask must be 1 to 5, as it indexes the table unchecked; OpenAutonomyOptionsDialog turns other
// numbers away first. Ids repeat between tasks, such as 1464 for both Street and Threat spread, so
// they identify a control only within one dialog.
const OptionDialog& DialogOfTask(int nTask)
{
    // The labels are only text and need not match the stored range: Bias reads -1 to +1 on screen
    // but is kept as 0 to 1, so its default of 0.5 sits by the middle label "0".
    static const OptionDialog kDialogs[kAutonomyTasks] = {
        {516,
         "Coverage Autonomy Options",
         {{1031, "Depth of Branching", 0, 5, &AutonomyProfile::fBranchingDepth, "0 Direct Route", nullptr,
           "5\n Many Alternatives"}},
         {{1464, "Street", kCoverageStreet}, {1016, "Window", kCoverageWindow}, {1622, "Roof", kCoverageRoof}}},
        {517,
         "Flightpath Autonomy Options",
         {{1623, "Advance of Convoy", 0, 20, &AutonomyProfile::fConvoyAdvance, "0 min\nAccompany", nullptr,
           "20 min\nScout Ahead"}},
         {}},
        {518,
         "Photo Analysis Autonomy Options",
         {{1624, "Fidelity", 0, 1, &AutonomyProfile::fFidelity, "0\nRandom", nullptr, "1.0\nPerfect"},
          {1625, "Bias", 0, 1, &AutonomyProfile::fBias, "-1\nFalse\nNegatives", "0", "+1\nFalse\nPositives"}},
         {}},
        {519, "Threat Assessment Level", {}, {{1464, "Threat spread", kThreatSpread}, {1625, "Threat decay", kThreatDecay}}},
        {520,
         "Convoy Rerouting",
         {{1626, "Unexamined Area Tolerance", 0, 1, &AutonomyProfile::fUnexaminedTolerance, "0\nCautious", nullptr,
           "1.0\nReckless"}},
         {{1627, "Allow stopping", kAllowStopping}}},
    };
    return kDialogs[nTask - 1];
}

// Turns null by itself when the window is destroyed, so a window that deletes itself on closing
// leaves no dangling pointer.
QPointer<QWidget> s_pOpenAutonomyDialog;

class OptionsWindow : public QWidget {
public:
    OptionsWindow(int nTask, const OptionDialog& dialog);
    // Undoes the constructor's EnableAutonomyWizard(false). Without it the wizard would stay
    // disabled after this window is gone.
    ~OptionsWindow() override { EnableAutonomyWizard(true); }

private:
    // The trackbar's handler acts on page steps and the thumb (codes 2 to
    // 5); its line size is the platform's own.
    platform::Trackbar* AddTrackbar(QGridLayout* pGrid, int nRow, int nId, const char* caption, float fValue,
                                    float fMin, float fMax, const char* low, const char* middle, const char* high,
                                    std::function<void(int nPosition)> onChange);
    void SetTimeout(float fSeconds);
    void ApplyTimeoutToAllWhenAsked();

    int m_nTask;
};

OptionsWindow::OptionsWindow(int nTask, const OptionDialog& dialog)
    // No parent: the wizard is disabled while this is open, which would
    // disable its own windows too.
    : QWidget(nullptr, Qt::Dialog), m_nTask(nTask)
{
    setObjectName(QString::number(dialog.nId));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(platform::ShownText(dialog.caption));
    AutonomyProfile& profile = GetAutonomyProfile();
    auto* pLayout = new QVBoxLayout(this);
    auto* pGrid = new QGridLayout;
    int nRow = 0;
    for (const OptionTrackbar& option : dialog.trackbars) {
        AddTrackbar(pGrid, nRow++, option.nId, option.caption, profile.*option.value, option.fMin, option.fMax,
                    option.low, option.middle, option.high, [option](int nPosition) {
                        GetAutonomyProfile().*option.value = TrackbarValue(nPosition, option.fMin, option.fMax);
                    });
    }
    for (const OptionCheck& option : dialog.checks) {
        auto* pCheck = new QCheckBox(platform::ShownText(option.text), this);
        pCheck->setObjectName(QString::number(option.nId));
        pCheck->setChecked((profile.dwFlags & option.dwBit) != 0);
        pGrid->addWidget(pCheck, nRow++, 0, 1, 3);
        // Connected after setChecked, so showing the stored state does not run the handler. The
        // bit is set or cleared alone, because dwFlags also holds the adaptive bits and the other
        // tasks' options.
        connect(pCheck, &QCheckBox::toggled, this, [this, option](bool bOn) {
            DWORD& dwFlags = GetAutonomyProfile().dwFlags;
            dwFlags = bOn ? (dwFlags | option.dwBit) : (dwFlags & ~option.dwBit);
            ApplyTimeoutToAllWhenAsked();
        });
    }
    // The timeout is not in the table because each task has one; it takes the row below the task's
    // own options.
    AddTrackbar(pGrid, nRow++, kTimeoutId, "Timeout", profile.fTimeout[nTask - 1], kMinTimeout, kMaxTimeout, "5 sec",
                nullptr, "20 sec",
                [this](int nPosition) { SetTimeout(TrackbarValue(nPosition, kMinTimeout, kMaxTimeout)); });
    auto* pApply = new QCheckBox("Apply to all", this);
    pApply->setObjectName(QString::number(kApplyToAllId));
    pApply->setChecked((profile.dwFlags & kApplyTimeoutToAll) != 0);
    pGrid->addWidget(pApply, nRow++, 0, 1, 3);
    connect(pApply, &QCheckBox::toggled, this, [this](bool bOn) {
        DWORD& dwFlags = GetAutonomyProfile().dwFlags;
        dwFlags = bOn ? (dwFlags | kApplyTimeoutToAll) : (dwFlags & ~kApplyTimeoutToAll);
        // Ticking the box spreads this task's timeout at once. Clearing it leaves the five equal
        // timeouts as they are, since the earlier ones are not kept.
        ApplyTimeoutToAllWhenAsked();
    });
    pLayout->addLayout(pGrid);
    EnableAutonomyWizard(false);
}

platform::Trackbar* OptionsWindow::AddTrackbar(QGridLayout* pGrid, int nRow, int nId, const char* caption,
                                               float fValue, float fMin, float fMax, const char* low,
                                               const char* middle, const char* high,
                                               std::function<void(int nPosition)> onChange)
{
    pGrid->addWidget(new QLabel(platform::ShownText(caption), this), nRow, 0);
    auto* pScale = new QGridLayout;
    auto* pSlider = new platform::Trackbar(Qt::Horizontal, this);
    pSlider->setObjectName(QString::number(nId));
    pSlider->setRange(0, kOptionSliderPositions);
    pSlider->SetPageSize(kPageSize);
    // Placed before SetNotify, so this cannot write a rounded value back. A timeout of 12 shows at
    // position 466, which reads back as about 11.997; the profile keeps 12 until the user moves
    // the thumb.
    pSlider->setValue(TrackbarPosition(fValue, fMin, fMax));
    pSlider->SetNotify([onChange = std::move(onChange)](int nCode, int nPosition) {
        if (trackbar::Acts(nCode))
            onChange(nPosition);
    }, kTrackbarPageAndThumb);
    pSlider->setMinimumWidth(200);
    pScale->addWidget(pSlider, 0, 0, 1, 3);
    pScale->addWidget(new QLabel(platform::ShownText(low), this), 1, 0, Qt::AlignLeft | Qt::AlignTop);
    if (middle)
        pScale->addWidget(new QLabel(platform::ShownText(middle), this), 1, 1, Qt::AlignHCenter | Qt::AlignTop);
    pScale->addWidget(new QLabel(platform::ShownText(high), this), 1, 2, Qt::AlignRight | Qt::AlignTop);
    pGrid->addLayout(pScale, nRow, 1, 1, 2);
    return pSlider;
}

void OptionsWindow::SetTimeout(float fSeconds)
{
    GetAutonomyProfile().fTimeout[m_nTask - 1] = fSeconds;
    ApplyTimeoutToAllWhenAsked();
}

// Called after a change of the timeout or of a check box. While the flag is set, the timeout of
// the task whose dialog is open overwrites the other four.
void OptionsWindow::ApplyTimeoutToAllWhenAsked()
{
    AutonomyProfile& profile = GetAutonomyProfile();
    if ((profile.dwFlags & kApplyTimeoutToAll) == 0)
        return;
    // The fill value is a reference into the array being filled. That works because its own
    // element is only ever assigned itself, so the value stays the same throughout.
    std::fill(std::begin(profile.fTimeout), std::end(profile.fTimeout), profile.fTimeout[m_nTask - 1]);
}

} // namespace

// Linear: position 0 gives fMin and 999 gives fMax. With bounds 0 and 20, position 500 gives about
// 10.01.
float TrackbarValue(int nPosition, float fMin, float fMax)
{
    return fMin + float(nPosition) / float(kOptionSliderPositions) * (fMax - fMin);
}

// The inverse of TrackbarValue, rounded to the nearest position: 10 between 0 and 20 is 499.5 and
// becomes 500.
int TrackbarPosition(float fValue, float fMin, float fMax)
{
    // An empty or reversed range has no scale and would divide by zero when the bounds are equal.
    if (fMax <= fMin)
        return 0;
    return platform::TrackbarPositionOf(std::round((fValue - fMin) / (fMax - fMin) * float(kOptionSliderPositions)), 0,
                                        kOptionSliderPositions);
}

void OpenAutonomyOptionsDialog(int nTask, QWidget* pOptionsButton)
{
    if (s_pOpenAutonomyDialog || nTask < 1 || nTask > kAutonomyTasks)
        return;
    auto* pDialog = new OptionsWindow(nTask, DialogOfTask(nTask));
    s_pOpenAutonomyDialog = pDialog;
    // Sized before it is placed, as the centring below needs the final width.
    pDialog->adjustSize();
    if (pOptionsButton) {
        // Centred under the button, 2 pixels below it.
        const QPoint below = pOptionsButton->mapToGlobal(QPoint(pOptionsButton->width() / 2, pOptionsButton->height() + 2));
        platform::PlaceFrameTopLeft(pDialog, QPoint(below.x() - pDialog->frameGeometry().width() / 2, below.y()));
    }
    pDialog->show();
}

QWidget* GetAutonomyOptionsDialog() { return s_pOpenAutonomyDialog; }

void CloseAutonomyOptionsDialog()
{
    if (s_pOpenAutonomyDialog)
        s_pOpenAutonomyDialog->close();
}
