/*
 * Builds the editor's window, tabs, pages and trackbars and governs how an edit ends. The
 * constructor saves the record and the shared settings before any control exists, then makes the
 * window and tabs, the pages, shows the first one and places the window. Trackbars write through
 * OnTrackbar at once, so OnOK has only the curves and sound flags left to collect, while OnCancel
 * writes the saved values back. Object and window can each go first: the destructor detaches a
 * living window and deletes it later, and a dying window calls OnWindowDestroyed, which deletes
 * the object.
 */
#include "vehicles/DrivingDynamicsDialog.h"

#include "app/controls/ControlsAtTop.h"
#include "app/controls/CurveWindow.h"
#include "app/controls/DialogTrackbar.h"
#include "app/controls/InfoWindow.h"
#include "app/services/AppMessages.h"
#include "app/services/MessageService.h"
#include "app/windows/ClearOfReadouts.h"
#include "app/windows/UserMovedWindow.h"
#include "platform/win/FramePlace.h"
#include "platform/win/OpeningWindows.h"
#include "platform/win/ShownText.h"
#include "platform/win/TrackbarPosition.h"
#include "platform/win/Window.h"
#include "scene/meshes/Mesh.h"
#include "scene/meshes/MeshObject.h"
#include "scene/meshes/MeshProperties.h"
#include "scene/objects/GameObject.h"
#include "vehicles/TireTrack.h"
#include "vehicles/Vehicle.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cstring>

namespace {

// In the order of the Page enum; each id becomes the object name of its page.
constexpr int kPageIds[CDrivingDynamicsDialog::kPageCount] = {274, 300, 305, 308, 342, 835, 800};
const char* const kTabNames[] = {"Base Dynamics", "Performance Curves", "Gearbox", "Globals", "Bot Driver",
                                 "Sound Curves"};
constexpr int kTabCount = 6;
// Tabs 0 to 4 have the same numbers as their pages. The sound tab shows the scroll frame, and the
// seventh page lives inside that frame without a tab.
constexpr int kSoundTab = 5;
constexpr int kTrackbarWidth = 150;

// The dialog's window: the close box cancels; a move by the user asks for
// a frame, since the view behind the window is not redrawn otherwise.
class DrivingDynamicsWindow : public CUserMovedWindow {
public:
    DrivingDynamicsWindow(QWidget* pParent, CDrivingDynamicsDialog* pDialog)
        : CUserMovedWindow(pParent, Qt::Tool), m_pDialog(pDialog)
    {
        setWindowTitle("Driving Dynamics");
        setObjectName(QString::number(CDrivingDynamicsDialog::kDialogId));
    }
    // Runs before Qt deletes the pages: the dialog can still let go of
    // what lives on them.
    ~DrivingDynamicsWindow() override
    {
        if (m_pDialog)
            m_pDialog->OnWindowDestroyed();
    }
    // Called by the dialog's destructor, so that neither a late event nor the window's own end
    // reaches a deleted object.
    void Detach() { m_pDialog = nullptr; }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        // Qt must not close the window by itself: OnCancel restores the record, deletes the dialog
        // and has the window hidden and deleted later. The window is thus still alive when this
        // handler returns.
        event->ignore();
        if (m_pDialog)
            m_pDialog->OnCancel();
    }
    void OnUserMoved() override
    {
        if (m_pDialog)
            m_pDialog->OnMoved();
    }

private:
    CDrivingDynamicsDialog* m_pDialog;
};

} // namespace

CDrivingDynamicsDialog* CDrivingDynamicsDialog::s_pOpen = nullptr;

// Without a mesh the extent stays zero. The record must outlive the editor, which keeps a pointer
// to it and writes through it.
CDrivingDynamicsDialog::CDrivingDynamicsDialog(HWND hParent, DRIVINGDYNAMICS* pDynamics, CMesh* pMesh)
    : m_hParent(hParent), m_pParent(platform::WidgetFromHandle(hParent)), m_pDynamics(pDynamics), m_pMesh(pMesh),
      m_pReceiver(std::make_unique<QObject>())
{
    if (m_pMesh)
        m_vExtent = m_pMesh->GetBoundingBoxSize();
    // Taken before any control exists, so Cancel can undo everything done through the controls.
    m_backup = *m_pDynamics;
    m_fSavedGravity = CMeshProperties::GetGravity();
    m_fSavedDustIntensity = CMeshProperties::GetDustIntensity();
    m_fSavedTireTrackLifetime = CTireTrack::GetLifetime();
    m_fSavedTireDebrisFactor = CMeshProperties::GetTireDebrisFactor();
    // The mesh-properties dialog can be neither used nor closed meanwhile.
    if (m_pParent)
        m_pParent->setEnabled(false);
    s_pOpen = this;
    CreateWindowAndTabs();
    CreatePages();
    // Needed although tab 0 is already current: no change of tab is signalled for it, and the
    // pages' visibility has not been set yet.
    ShowTab(0);
    Place();
    m_pWindow->show();
}

// Everything that could still call into the object is stopped first: the tip, the sound timer and,
// with the receiver, all connections made in its name. Only then is the window dealt with.
CDrivingDynamicsDialog::~CDrivingDynamicsDialog()
{
    if (s_pOpen == this)
        s_pOpen = nullptr;
    m_pValueTip.reset();
    if (m_pSoundTimer)
        m_pSoundTimer->stop();
    m_pReceiver.reset();
    if (!m_pWindow)
        return; // gone with the parent, which needs nothing more
    static_cast<DrivingDynamicsWindow*>(m_pWindow)->Detach();
    m_pWindow->hide();
    // Later, never inside the click that closed it.
    m_pWindow->deleteLater();
    // The pointer to the parent clears itself when the parent is destroyed, so this is skipped
    // then.
    if (m_pParent)
        m_pParent->setEnabled(true);
}

// Called from the window's destructor. Clearing m_pWindow tells the destructor that the window is
// already on its way out and must not be hidden or deleted again.
void CDrivingDynamicsDialog::OnWindowDestroyed()
{
    m_pValueTip.reset();
    m_pWindow = nullptr;
    delete this;
}

HWND CDrivingDynamicsDialog::GetWindow() const { return platform::HandleFromWidget(m_pWindow); }

void CDrivingDynamicsDialog::CreateWindowAndTabs()
{
    auto* window = new DrivingDynamicsWindow(m_pParent, this);
    m_pWindow = window;
    // A window of its own is not disabled with its parent.
    window->setEnabled(true);
    auto* layout = new QVBoxLayout(window);
    m_pTabs = new QTabBar(window);
    m_pTabs->setObjectName(QString::number(kTabControl));
    for (const char* name : kTabNames)
        m_pTabs->addTab(platform::ShownText(name));
    layout->addWidget(m_pTabs);
    platform::KeepWholeAcrossTabs(m_pTabs);
    // Connected only after the tabs are added: QTabBar makes its first tab current and signals it,
    // and ShowTab would then reach for pages that do not exist yet.
    QObject::connect(m_pTabs, &QTabBar::currentChanged, m_pReceiver.get(), [this](int nTab) { ShowTab(nTab); });
}

// Expects the window and its vertical layout from CreateWindowAndTabs, and adds the pages and
// buttons below the tabs.
void CDrivingDynamicsDialog::CreatePages()
{
    auto* display = new QWidget(m_pWindow);
    auto* grid = new QGridLayout(display);
    m_pPage[kBaseDynamicsPage] = BuildBaseDynamicsPage();
    m_pPage[kCurvesPage] = BuildCurvesPage();
    // Has to fill both the scroll page and the sound page inside it, since the loop below uses
    // every entry of m_pPage.
    BuildSoundPages();
    m_pPage[kGearboxPage] = BuildGearboxPage();
    m_pPage[kGlobalsPage] = BuildGlobalsPage();
    m_pPage[kBotDriverPage] = BuildBotDriverPage();
    for (int i = 0; i < kPageCount; ++i) {
        QWidget* page = m_pPage[i];
        page->setObjectName(QString::number(kPageIds[i]));
        if (i == kSoundCurvesPage)
            continue; // inside the scroll frame
        page->setParent(display);
        // Every page as tall as the largest and centred across its width.
        QSizePolicy policy = page->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        page->setSizePolicy(policy);
        if (auto* pageGrid = qobject_cast<QGridLayout*>(page->layout()))
            KeepControlsAtTop(pageGrid);
        // All pages share one cell and lie on top of each other; ShowTab leaves one of them
        // visible.
        grid->addWidget(page, 0, 0, Qt::AlignHCenter);
    }
    auto* layout = static_cast<QVBoxLayout*>(m_pWindow->layout());
    layout->addWidget(display);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (int id : {kOK, kCancel}) {
        auto* button = new QPushButton(platform::ShownText(id == kOK ? "OK" : "Cancel"), m_pWindow);
        button->setObjectName(QString::number(id));
        // Enter is OK, as in any dialog.
        button->setDefault(id == kOK);
        buttons->addWidget(button);
        // The click deletes the dialog and the receiver of this very connection, but the button
        // stays alive, because the window is only deleted later.
        QObject::connect(button, &QPushButton::clicked, m_pReceiver.get(), [this, id] {
            id == kOK ? OnOK() : OnCancel();
        });
    }
    layout->addLayout(buttons);
}

// Serves both the tab bar's signal and direct calls. A number outside the tabs, such as -1, hides
// every page and leaves the bar alone.
void CDrivingDynamicsDialog::ShowTab(int nTab)
{
    for (int i = 0; i < kPageCount; ++i) {
        if (i == kSoundCurvesPage)
            continue; // shown and hidden with its frame
        const bool shown = nTab == kSoundTab ? i == kSoundScrollPage : i == nTab;
        m_pPage[i]->setVisible(shown);
    }
    // Setting the index signals a change and enters ShowTab a second time; the index matches by
    // then, which ends it.
    if (nTab >= 0 && nTab < kTabCount && m_pTabs->currentIndex() != nTab)
        m_pTabs->setCurrentIndex(nTab);
}

void CDrivingDynamicsDialog::Place()
{
    // The size has to be settled first, as everything below is reckoned from the frame's width and
    // height.
    m_pWindow->adjustSize();
    platform::FitForOpening(m_pWindow);
    const QRect frame(platform::FrameTopLeft(m_pWindow), platform::FrameSize(m_pWindow));
    QRect around = frame;
    if (m_pParent)
        around = m_pParent->frameGeometry();
    // With the parent's centre at 500 and a frame 400 wide the left edge is 300; with the centre
    // at 150 it would be -50 and becomes 0. Without a parent the window is centred on its own
    // place.
    const int left = std::max(0, around.center().x() - frame.width() / 2);
    const int top = std::max(0, around.center().y() - frame.height() / 2);
    // Centred on the mesh properties it comes from, and then, in the racing
    // game, moved left of the speedometer and the standings it would cover;
    // whole on the screen's work area.
    const QPoint clear = readouts::ClearOfMainView(QPoint(left, top), frame.size());
    platform::PlaceFrameTopLeft(m_pWindow, platform::InsideWorkArea(QRect(clear, frame.size())));
}

void CDrivingDynamicsDialog::OnMoved()
{
    // SendMessage returns only once the main window has handled the message, so the request is not
    // left waiting in the queue during the drag.
    if (HWND main = CGameObject::GetMainWindow())
        SendMessage(main, WM_APP_RENDER_FRAME, 0, 0);
}

// The curves and flags are read from their controls, so this must happen before the object goes.
// Trackbar changes are in the record already.
void CDrivingDynamicsDialog::OnOK()
{
    for (int i = 0; i < kCurveCount; ++i)
        CopyCurveToRecord(i);
    ReadSoundFlags();
    delete this;
}

void CDrivingDynamicsDialog::OnCancel()
{
    *m_pDynamics = m_backup;
    // Must follow the restored record: with no name given, the sounds are loaded from what the
    // record says now.
    for (int nSound = 1; nSound <= 5; ++nSound)
        ReloadVehicleSounds(nSound, nullptr);
    CMeshProperties::SetDustIntensity(m_fSavedDustIntensity);
    CMeshProperties::SetGravity(m_fSavedGravity);
    CTireTrack::SetLifetime(m_fSavedTireTrackLifetime);
    CMeshProperties::SetTireDebrisFactor(m_fSavedTireDebrisFactor);
    CMeshObject::RealignAllWithMesh(m_pMesh);
    delete this;
}

// Replaces any earlier tip and remembers the trackbar's top left corner in the page's coordinates,
// where ShowTipValue puts each number.
void CDrivingDynamicsDialog::CreateValueTip(QWidget* pPage, QWidget* pTrackbar)
{
    m_pValueTip = std::make_unique<CInfoWindow>(platform::HandleFromWidget(pPage), CInfoWindow::kLeftOfPoint);
    const QPoint corner = pTrackbar->mapTo(pPage, QPoint(0, 0));
    m_nTipX = corner.x();
    m_nTipY = corner.y();
}

void CDrivingDynamicsDialog::ShowTipValue(float fValue)
{
    if (m_pValueTip)
        m_pValueTip->SetNumber(fValue, m_nTipX, m_nTipY);
}

// Dragging the thumb brings up the tip on its first tracking code, and letting go removes it.
// Codes outside the range from page up to thumb track change nothing.
void CDrivingDynamicsDialog::OnTrackbar(QWidget* pPage, QSlider* pTrackbar, int nCode, const ApplyPosition& apply)
{
    if (nCode == kScrollThumbPosition && m_pValueTip)
        m_pValueTip.reset();
    else if (nCode == kScrollThumbTrack && !m_pValueTip)
        CreateValueTip(pPage, pTrackbar);
    if (nCode < kScrollPageUp || nCode > kScrollThumbTrack)
        return;
    // The position is applied before the tip is considered, so a step without a tip still reaches
    // the record.
    ShowTipValue(apply(pTrackbar->value()));
}

QSlider* CDrivingDynamicsDialog::AddTrackbar(QWidget* pPage, int nId, int nMin, int nMax, double fPosition,
                                             ApplyPosition apply)
{
    // The trackbar's own connection outlives the object while the window
    // waits to be deleted.
    const QPointer<QObject> alive = m_pReceiver.get();
    // The slider is looked up by name at each call because its pointer does not exist yet when
    // this function is made. The check of alive comes first, since the captured dialog may be
    // gone.
    QSlider* trackbar = MakeDialogTrackbar(pPage, nId, nMin, nMax, Qt::Horizontal, [=, this](int nCode) {
        if (alive)
            OnTrackbar(pPage, pPage->findChild<QSlider*>(QString::number(nId)), nCode, apply);
    });
    trackbar->setMinimumWidth(kTrackbarWidth);
    trackbar->setValue(platform::TrackbarPositionOf(fPosition, nMin, nMax));
    return trackbar;
}
