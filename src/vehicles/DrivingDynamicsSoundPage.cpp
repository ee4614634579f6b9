// The editor's "Sound Curves" page: per sound row its file, its volume and
// frequency curves and the boxes that switch them off (a checked box means
// off), inside a scroll frame since the page is taller than the tab. Its
// timer moves the curves' markers with the edited vehicle and hands the
// curves to the record, so the vehicles sound the edit at once.
#include "vehicles/DrivingDynamicsDialog.h"

#include "app/controls/CurveWindow.h"
#include "app/services/AppMessages.h"
#include "app/services/MessageService.h"
#include "app/services/Timer.h"
#include "platform/fs/Path.h"
#include "platform/fs/ReadFile.h"
#include "platform/win/FileDialog.h"
#include "platform/win/MessageBox.h"
#include "platform/win/ShownText.h"
#include "platform/win/Window.h"
#include "scene/meshdialogs/MeshPageControls.h"
#include "scene/meshes/MeshObject.h"
#include "vehicles/Vehicle.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <filesystem>

namespace {

constexpr int kScrollBar = 836;
constexpr int kScrollFrame = 837;
// Both the fixed height of the scroll frame and the distance one page step scrolls.
constexpr int kVisibleHeight = 420;
constexpr int kLineStep = 10;
constexpr int kCurveWidth = 230;
constexpr int kCurveHeight = 110;
// The union of the twelve bits in kRows: four rows with one bit for the row and one for each of
// its two curves.
constexpr DWORD kAllSoundBits = 0xFFF;

// One curve of a row: its box and flag bit, the frame that holds the curve window, and the
// window's index in m_pCurve.
struct SoundCurve {
    int box;
    DWORD bit;
    int frame;
    const char* caption;
    int curve;
};

// Everything that sets one sound row apart, so that building, reading and enabling the rows can
// run over the same table.
struct SoundRow {
    const char* label;
    int rowBox;
    DWORD rowBit;
    SoundCurve volume;
    SoundCurve frequency;
    int openButton;
    int fileLabel;
    // Counted from 1, as ReloadVehicleSounds expects. It is not the row's place in the table: the
    // rows carry 1, 4, 3 and 2 in that order.
    int sound; // the vehicle's sound index
    // A pointer to member, so the constant table names the field and each use applies it to the
    // record being edited.
    char (DRIVINGDYNAMICS::*file)[DRIVINGDYNAMICS::kSoundNameSize];
    const char* title;
};

using D = CDrivingDynamicsDialog;
using DD = DRIVINGDYNAMICS;
// "Road Speed" plays no sound of its own: its row holds the collision sound.
const SoundRow kRows[] = {
    {"Engine RPM", 806, 0x1, {804, 0x2, 812, "Engine RPM Volume", D::kEngineRpmVolumeCurve},
     {805, 0x4, 803, "Engine RPM Frequency", D::kEngineRpmFrequencyCurve}, 808, 839, 1, &DD::MotorSound,
     "Load Sound effect: Engine RPM sound"},
    {"Road Speed", 809, 0x8, {815, 0x10, 817, "Road Speed Volume", D::kRoadSpeedVolumeCurve},
     {816, 0x20, 813, "Road Speed Frequency", D::kRoadSpeedFrequencyCurve}, 810, 842, 4, &DD::CollisionSound,
     "Load Sound effect: Road Speed sound"},
    {"Skidding", 822, 0x40, {825, 0x80, 823, "Skidding Volume", D::kSkiddingVolumeCurve},
     {826, 0x100, 824, "Skidding Frequency", D::kSkiddingFrequencyCurve}, 819, 841, 3, &DD::SkidSound,
     "Load Sound effect: Skidding sound"},
    {"Muffler", 834, 0x200, {832, 0x400, 830, "Muffler Volume", D::kMufflerVolumeCurve},
     {833, 0x800, 831, "Muffler Frequency", D::kMufflerFrequencyCurve}, 828, 840, 2, &DD::MufflerSound,
     "Load Sound effect: Muffler sound"},
};
// Has to equal the number of entries in kRows, because the loops that need a row index count up to
// it.
constexpr int kRowCount = 4;

// A box that is not found counts as unchecked, which on this page means its sound or curve is on.
bool IsChecked(const QWidget* pPage, int nId)
{
    auto* box = meshpage::Control<QCheckBox>(pPage, nId);
    return box && box->isChecked();
}

// Makes just the empty frame and its box; BuildSoundPages finds the frame by its id later and puts
// the curve window into it.
QWidget* AddCurveColumn(QWidget* pPage, const SoundCurve& curve, const char* pszBox)
{
    auto* column = new QWidget(pPage);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(D::MakeCurveFrame(pPage, curve.frame, kCurveWidth, kCurveHeight));
    auto* box = new QCheckBox(platform::ShownText(pszBox), pPage);
    box->setObjectName(QString::number(curve.box));
    layout->addWidget(box);
    return column;
}

QWidget* BuildRow(QWidget* pPage, const SoundRow& row)
{
    auto* group = new QFrame(pPage);
    group->setFrameStyle(QFrame::StyledPanel);
    auto* grid = new QGridLayout(group);
    auto* box = new QCheckBox(platform::ShownText(row.label), pPage);
    box->setObjectName(QString::number(row.rowBox));
    grid->addWidget(box, 0, 0);
    auto* file = new QLabel("Filename", pPage);
    file->setObjectName(QString::number(row.fileLabel));
    grid->addWidget(file, 0, 1);
    auto* open = new QPushButton("Open File", pPage);
    open->setObjectName(QString::number(row.openButton));
    grid->addWidget(open, 0, 2);
    // The volume column spans two grid columns, under the row box and the file name, while the
    // frequency column sits under the button.
    grid->addWidget(AddCurveColumn(pPage, row.volume, "Volume"), 1, 0, 1, 2);
    grid->addWidget(AddCurveColumn(pPage, row.frequency, "Frequency"), 1, 2);
    return group;
}

} // namespace

// Builds the page in a fixed order: widgets first, then the scroll range from their measured size,
// then the curves in their frames, and last the timer, the flags and the box and button handlers,
// which rely on all of these being there.
void CDrivingDynamicsDialog::BuildSoundPages()
{
    auto* scroll = new QWidget;
    auto* layout = new QHBoxLayout(scroll);
    auto* frame = new QFrame(scroll);
    frame->setObjectName(QString::number(kScrollFrame));
    auto* bar = new QScrollBar(Qt::Vertical, scroll);
    bar->setObjectName(QString::number(kScrollBar));
    layout->addWidget(frame);
    layout->addWidget(bar);

    // A plain child of the frame without a layout around it, so that the scroll bar can move it
    // freely and the frame cuts off what sticks out.
    auto* page = new QWidget(frame);
    auto* rows = new QVBoxLayout(page);
    for (const SoundRow& row : kRows)
        rows->addWidget(BuildRow(page, row));
    // No layout sizes the page from outside, so it must take its full size here, before its width
    // and height are used for the frame and the bar.
    page->adjustSize();
    page->move(0, 0);
    frame->setFixedSize(page->width(), kVisibleHeight);
    // The bar runs over what does not fit; without that it stays, disabled.
    bar->setRange(0, std::max(0, page->height() - kVisibleHeight));
    bar->setPageStep(kVisibleHeight);
    bar->setSingleStep(kLineStep);
    bar->setValue(0);
    bar->setEnabled(page->height() > kVisibleHeight);
    // Scrolling moves the page up by the bar's position. A page 900 high gives a range of 0 to
    // 480, and at 480 the page's lower edge meets that of the 420 high frame.
    QObject::connect(bar, &QScrollBar::valueChanged, m_pReceiver.get(), [page](int nPosition) {
        page->move(0, -nPosition);
        page->show();
    });
    // The outer widget with frame and bar is kept apart from the page inside it; the handlers look
    // up their controls on the inner one.
    m_pPage[kSoundScrollPage] = scroll;
    m_pPage[kSoundCurvesPage] = page;

    // The curves must exist before the timer runs, because OnSoundTimer uses the m_pCurve entries
    // without testing them for null.
    for (const SoundRow& row : kRows)
        for (const SoundCurve* curve : {&row.volume, &row.frequency})
            CreateCurve(curve->curve, meshpage::Control<QFrame>(page, curve->frame), 1, curve->caption);
    for (const SoundRow& row : kRows)
        meshpage::SetText(page, row.fileLabel, platform::ShownText(m_pDynamics->*row.file));
    // The page owns the timer, so the ticks end when the page is destroyed.
    m_pSoundTimer = new QTimer(page);
    QObject::connect(m_pSoundTimer, &QTimer::timeout, m_pReceiver.get(), [this] { OnSoundTimer(); });
    m_pSoundTimer->start(kSoundTimerMs);
    // Showing the flags does not write them back: the boxes are connected to clicked, which
    // setting a check mark from code does not emit.
    ShowSoundFlags(page);

    // The handlers capture the row's index, with which they find the row in kRows again when they
    // run.
    for (int i = 0; i < kRowCount; ++i) {
        const SoundRow& row = kRows[i];
        for (int id : {row.rowBox, row.volume.box, row.frequency.box})
            QObject::connect(meshpage::Control<QCheckBox>(page, id), &QCheckBox::clicked, m_pReceiver.get(),
                             [this, i] { OnSoundBox(i); });
        QObject::connect(meshpage::Control<QPushButton>(page, row.openButton), &QPushButton::clicked,
                         m_pReceiver.get(), [this, i] { OnOpenFile(i); });
    }
}

// The counterpart of ReadSoundFlags: spreads the record's bits over the boxes.
void CDrivingDynamicsDialog::ShowSoundFlags(QWidget* pPage)
{
    const DWORD flags = m_pDynamics->SoundEditorFlags;
    for (int i = 0; i < kRowCount; ++i) {
        const SoundRow& row = kRows[i];
        meshpage::ShowChecked(pPage, row.rowBox, flags & row.rowBit);
        for (const SoundCurve* curve : {&row.volume, &row.frequency})
            meshpage::ShowChecked(pPage, curve->box, flags & curve->bit);
        // Comes after the row's three boxes are set, since EnableSoundRow works from their check
        // marks and not from the flags.
        EnableSoundRow(pPage, i);
    }
}

// A checked row box disables the row's button, both curve boxes and both frames. The curve boxes
// keep their own check marks, so unchecking the row box brings back the state from before.
void CDrivingDynamicsDialog::EnableSoundRow(QWidget* pPage, int nRow)
{
    const SoundRow& row = kRows[nRow];
    const bool rowOn = !IsChecked(pPage, row.rowBox);
    meshpage::Enable(pPage, row.openButton, rowOn);
    for (const SoundCurve* curve : {&row.volume, &row.frequency}) {
        meshpage::Enable(pPage, curve->box, rowOn);
        // A curve can be edited only while neither its row's box nor its own is checked.
        meshpage::Enable(pPage, curve->frame, rowOn && !IsChecked(pPage, curve->box));
        if (CCurveWindow* window = m_pCurve[curve->curve])
            platform::WidgetFromHandle(window->GetHwnd())->update();
    }
}

// Serves all three boxes of a row; whichever was clicked, the row's controls and the whole flag
// word are worked out anew.
void CDrivingDynamicsDialog::OnSoundBox(int nRow)
{
    EnableSoundRow(m_pPage[kSoundCurvesPage], nRow);
    ReadSoundFlags();
}

// Builds the flags from zero out of all the boxes, so no earlier bit survives. Boxes disabled by
// their row still count: Engine RPM switched off together with the Skidding volume gives 0x1 |
// 0x80 = 0x81.
void CDrivingDynamicsDialog::ReadSoundFlags()
{
    const QWidget* page = m_pPage[kSoundCurvesPage];
    DWORD flags = 0;
    for (const SoundRow& row : kRows) {
        if (IsChecked(page, row.rowBox))
            flags |= row.rowBit;
        for (const SoundCurve* curve : {&row.volume, &row.frequency})
            if (IsChecked(page, curve->box))
                flags |= curve->bit;
    }
    m_pDynamics->SoundEditorFlags = flags & kAllSoundBits;
}

void CDrivingDynamicsDialog::OnOpenFile(int nRow)
{
    const SoundRow& row = kRows[nRow];
    char current[DRIVINGDYNAMICS::kSoundNameSize];
    std::snprintf(current, sizeof current, "%s", m_pDynamics->*row.file);
    // The simulation waits while the user looks for a file.
    CTimer::StopMaster();
    // LoadFile reports its failures itself and returns normally on cancel or refusal, so the
    // simulation is started again after those too.
    LoadFile(row.sound, row.title, current);
    CTimer::StartMaster();
}

// Lets the user pick a file, tests that it can be opened and only then passes its name on.
// Cancelling or a refused file leaves record, vehicles and page as they were.
void CDrivingDynamicsDialog::LoadFile(int nSound, const char* pszTitle, const char* pszCurrent)
{
    // Pairs of shown text and pattern, each ended by a null. The list itself needs one more null
    // at its end, which the string literal adds.
    static const char kFilter[] = "Sound Effect (*.wav)\0*.wav\0";
    const std::string folder = platform::fs::ToProgramPath(platform::fs::ProgramWorkingFolder());
    char path[MAX_PATH];
    // The dialog uses this buffer both ways: it starts from the Sounds folder and the current
    // name, and the chosen full path comes back in it.
    std::snprintf(path, sizeof path, "%s\\Sounds\\%s", folder.c_str(), pszCurrent ? pszCurrent : "");
    char name[MAX_PATH] = "";
    QWidget* page = m_pPage[kSoundCurvesPage];
    OPENFILENAME ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = platform::HandleFromWidget(page);
    ofn.lpstrFilter = kFilter;
    ofn.lpstrFile = path;
    ofn.nMaxFile = sizeof path;
    // Receives the chosen file's name without its folder; that bare name is what goes to
    // ReloadVehicleSounds, while the full path serves for the opening test and the message.
    ofn.lpstrFileTitle = name;
    ofn.nMaxFileTitle = sizeof name;
    ofn.lpstrTitle = pszTitle;
    ofn.lpstrDefExt = "wav";
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
    if (!GetOpenFileName(&ofn))
        return;
    std::string reason;
    int fd = -1;
    {
        // The box below says why, once.
        platform::fs::CallerSaysRefusals callerSays;
        // Opened just to learn whether it can be read; nothing is read through the descriptor, and
        // it is closed before the vehicles load the sound.
        fd = platform::fs::OpenForReading(platform::fs::ToNativePath(path), platform::fs::FileKind::kSound, &reason);
    }
    if (fd < 0) {
        const std::string text = std::string(path) + ": " + reason;
        MessageBox(ofn.hwndOwner, text.c_str(), "Failed to load file in CDrivingDynamicsDialog::LoadFile().", MB_OK);
        return;
    }
    ::close(fd);
    ReloadVehicleSounds(nSound, name);
}

// Gives sound nSound, 1 to 5, a new name in the vehicles, the record and the page. A null name
// reloads the sound under the name the record already has; a number out of range does nothing.
void CDrivingDynamicsDialog::ReloadVehicleSounds(int nSound, const char* pszName)
{
    // In the order of the sound numbers, which is not that of kRows: number 2 is the muffler, at
    // index 1.
    char* const fields[] = {m_pDynamics->MotorSound, m_pDynamics->MufflerSound, m_pDynamics->SkidSound,
                            m_pDynamics->CollisionSound, m_pDynamics->CourseGateSound};
    if (nSound < 1 || nSound > 5)
        return;
    // A copy: the vehicle writes the name into the record it may come from.
    char name[DRIVINGDYNAMICS::kSoundNameSize];
    // Cuts a longer name to what the record's field can hold, so vehicles, record and page all get
    // the same text.
    std::snprintf(name, sizeof name, "%s", pszName ? pszName : fields[nSound - 1]);
    QWidget* page = m_pPage[kSoundCurvesPage];
    // The vehicles of the edited record, whatever is selected meanwhile.
    for (CVehicle* v = CVehicle::GetFirst(); v; v = v->GetNext())
        if (v->GetDrivingDynamics() == m_pDynamics)
            v->ReloadSound(nSound, name, page);
    // With no such vehicle the record and the page still take the name.
    std::snprintf(fields[nSound - 1], DRIVINGDYNAMICS::kSoundNameSize, "%s", name);
    // Sound 5, the course gate's, has no row here, so for it no label changes.
    for (const SoundRow& row : kRows)
        if (row.sound == nSound)
            meshpage::SetText(page, row.fileLabel, platform::ShownText(name));
}

// Asks the parent window for the object. SendMessage returns only after the message is handled, so
// the address of a local can be passed for the answer. The result is null if nothing was filled in
// or the object is not a vehicle.
CVehicle* CDrivingDynamicsDialog::QueryEditedVehicle() const
{
    CMeshObject* object = nullptr;
    SendMessage(m_hParent, WM_APP_QUERY_VEHICLE, reinterpret_cast<WPARAM>(&object), 0);
    // Only a vehicle has the engine speed and skid the markers show.
    return dynamic_cast<CVehicle*>(object);
}

// Markers move only while there is an edited vehicle. The engine and muffler curves follow the
// engine speed, the road speed curves the share of top speed, and the skidding curves a smoothed
// skid.
void CDrivingDynamicsDialog::OnSoundTimer()
{
    if (CVehicle* vehicle = QueryEditedVehicle()) {
        const float rpm = vehicle->GetEngineRpm();
        for (int curve : {kEngineRpmVolumeCurve, kEngineRpmFrequencyCurve, kMufflerVolumeCurve, kMufflerFrequencyCurve})
            m_pCurve[curve]->SetMarker(rpm);
        const float top = m_pDynamics->ForwardSpeed;
        // A vehicle moving at 20 with a forward speed of 80 puts the marker at 0.25. A top speed
        // of zero gives 0 instead of a division by zero.
        const float road = top > 0 ? D3DXVec3Length(vehicle->GetVelocity()) / top : 0.0f;
        m_pCurve[kRoadSpeedVolumeCurve]->SetMarker(road);
        m_pCurve[kRoadSpeedFrequencyCurve]->SetMarker(road);
        const float skid = vehicle->GetSkid();
        const float m = m_fSmoothedSkid;
        // The marker moves at most one kSkidMarkerStep per tick and takes the exact value once it
        // is within a step. From 0 towards a skid of three steps it needs three ticks.
        const float next = skid - m > kSkidMarkerStep ? m + kSkidMarkerStep
                           : skid - m < -kSkidMarkerStep ? m - kSkidMarkerStep
                                                        : skid;
        m_pCurve[kSkiddingVolumeCurve]->SetMarker(next);
        m_pCurve[kSkiddingFrequencyCurve]->SetMarker(next);
        // Read back from the curve, so the next tick goes on from where the marker really stands.
        m_fSmoothedSkid = m_pCurve[kSkiddingVolumeCurve]->GetMarker();
        for (int i = kEngineRpmVolumeCurve; i < kCurveCount; ++i)
            platform::WidgetFromHandle(m_pCurve[i]->GetHwnd())->update();
    }
    // Outside the vehicle test, so edited curves reach the record even when no vehicle is there to
    // move the markers.
    for (int i = kEngineRpmVolumeCurve; i < kCurveCount; ++i)
        CopyCurveToRecord(i);
}
