// CRoutingWindow: opening, placing and closing the window, its panel and
// what its buttons and lists do. The map lives in RoutingMap.cpp.
#include "routing/RoutingWindow.h"

#include "app/controls/InfoWindow.h"
#include "app/script/Scenario.h"
#include "app/services/AppMessages.h"
#include "app/windows/ClearOfReadouts.h"
#include "app/windows/UserMovePause.h"
#include "editors/MissionPlanner.h"
#include "editors/SceneSchema.h"
#include "platform/win/DialogProc.h"
#include "platform/win/FramePlace.h"
#include "platform/win/MessageBox.h"
#include "platform/win/ShownText.h"
#include "platform/win/Window.h"
#include "routing/ConvoyDialogs.h"
#include "routing/ConvoyIcons.h"
#include "routing/ConvoyManifest.h"
#include "routing/DijkstraNetwork.h"
#include "routing/PathFollower.h"
#include "routing/Street.h"
#include "scene/objects/GameObject.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <string>
#include <utility>

// The one routing window, or null while none is open. The constructor sets it and
// CloseRoutingWindow clears it; the frame, the map, the buttons and the message procedure hold no
// pointer of their own and look the window up at each event.
CRoutingWindow* CRoutingWindow::s_pWindow = nullptr;
// Where the frame last stood, in screen coordinates, kept between openings for Place. Right and
// bottom are left plus width and top plus height. All zero until a window has closed, which Place
// takes as no saved position.
RECT CRoutingWindow::s_rcFrame = {};

namespace {

// The lists are as wide as this many characters whatever their names, so
// that the panel fits the window's width; the buttons are as large as the
// font asks, the panel as high as its template made it or higher.
constexpr int kListCharacters = 9;
constexpr int kPanelHeight = 37;
constexpr int kWindowNameSize = 300;



// The frame: a tool window whose close box closes the routing window and
// whose moves and resizes by the user hold the simulation still.
class RoutingFrame : public QWidget {
public:
    explicit RoutingFrame(QWidget* pOwner) : QWidget(pOwner, Qt::Tool), m_movePause(this) {}
    ~RoutingFrame() override
    {
        // A frame closed by the window's destructor dies later, through deleteLater, when there is
        // no window or already a new one with another frame. Only a frame that is still the
        // current one, destroyed along with its owner, has to report it.
        if (CRoutingWindow* window = CRoutingWindow::Get(); window && window->GetFrame() == this)
            window->OnFrameDestroyed();
    }

protected:
    void closeEvent(QCloseEvent* pEvent) override
    {
        // Qt must not close the frame itself: hiding and deleting it belong to the window's
        // destructor, which CloseRoutingWindow runs.
        pEvent->ignore();
        CloseRoutingWindow();
    }
    void moveEvent(QMoveEvent* pEvent) override
    {
        // Qt marks events that come from the window system as spontaneous; those it sends itself,
        // such as the pending move at the first show, do not pause anything.
        if (pEvent->spontaneous())
            m_movePause.OnUserMove();
        QWidget::moveEvent(pEvent);
    }
    void resizeEvent(QResizeEvent* pEvent) override
    {
        if (pEvent->spontaneous())
            m_movePause.OnUserMove();
        // Unlike the pause, the layout follows a resize of either kind. The comparison with
        // GetFrame skips events that arrive while the constructor has not stored the frame yet, or
        // after the window has let go of it.
        if (CRoutingWindow* window = CRoutingWindow::Get(); window && window->GetFrame() == this)
            window->Layout(width(), height());
        QWidget::resizeEvent(pEvent);
    }

private:
    CUserMovePause m_movePause;
};

// The map window: it hands its paint and mouse events to the routing window.
class RoutingMap : public QWidget {
public:
    explicit RoutingMap(QWidget* pParent) : QWidget(pParent)
    {
        // Without tracking Qt reports moves only while a button is held, and the rollover names
        // and the crossing highlight need them all the time.
        setMouseTracking(true);
        // PaintMap covers the whole widget with its finished image, so Qt need not erase the
        // background first, which would flicker.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (CRoutingWindow* window = Owner()) {
            QPainter painter(this);
            window->PaintMap(&painter, width(), height());
        }
    }
    void mouseMoveEvent(QMouseEvent* pEvent) override
    {
        if (CRoutingWindow* window = Owner())
            window->OnMouseMove(pEvent->position().toPoint().x(), pEvent->position().toPoint().y());
    }
    void leaveEvent(QEvent*) override
    {
        if (CRoutingWindow* window = Owner())
            window->OnMouseLeave();
    }
    void mousePressEvent(QMouseEvent* pEvent) override
    {
        if (pEvent->button() != Qt::LeftButton)
            return;
        if (CRoutingWindow* window = Owner())
            window->OnClick(pEvent->position().toPoint().x(), pEvent->position().toPoint().y());
    }

private:
    CRoutingWindow* Owner() const
    {
        CRoutingWindow* window = CRoutingWindow::Get();
        // The map outlives its window until the frame's delayed deletion. Comparing it with the
        // current map keeps its late events from reaching a newer window.
        return window && window->GetMap() == this ? window : nullptr;
    }
};

// Inserts the text with its data where the sorted order puts it.
void AddSorted(QComboBox* pList, const char* pszText, void* pData)
{
    // The list must already be in order. An equal text goes after those present, and case does not
    // count: with "alpha" and "Bravo" in the list, "bravo" compares as 0 with the second and lands
    // at index 2. Equal names thus keep the order in which they were added, and only the data
    // pointer tells them apart.
    const QString text = platform::ShownText(pszText);
    int at = 0;
    while (at < pList->count() && QString::compare(pList->itemText(at), text, Qt::CaseInsensitive) <= 0)
        ++at;
    // The data is stored as a plain void pointer and must be read back with value<void*>() and
    // cast to the class it was added as.
    pList->insertItem(at, text, QVariant::fromValue(pData));
}

int FindData(QComboBox* pList, const void* pData)
{
    for (int i = 0; i < pList->count(); ++i)
        if (pList->itemData(i).value<void*>() == pData)
            return i;
    // As an index for setCurrentIndex, -1 leaves the list with nothing chosen. That is also the
    // outcome for a null pointer, since no entry is added with one.
    return -1;
}

// The scene schema's area when it covers the whole view, in screen
// coordinates.
bool GetMaximisedSchemaRect(RECT* pRect)
{
    const CSceneSchema* schema = CSceneSchema::GetSceneSchema();
    return schema && schema->GetScreenRect(pRect);
}

} // namespace

void OpenRoutingWindow(HWND hOwner, CStreet* pStreet)
{
    // While a window is open the call changes nothing, even for another street. The result of new
    // is not kept here because the constructor stores itself in s_pWindow.
    if (!CRoutingWindow::s_pWindow && pStreet)
        new CRoutingWindow(hOwner, pStreet);
}

void CloseRoutingWindow()
{
    CRoutingWindow* window = CRoutingWindow::s_pWindow;
    // Cleared before the delete, so that whatever the destructor sets off finds no window, and a
    // nested call deletes null, which does nothing.
    CRoutingWindow::s_pWindow = nullptr;
    delete window;
}

bool IsRoutingWindowOpen() { return CRoutingWindow::Get() != nullptr; }

HWND GetRoutingWindowHandle()
{
    CRoutingWindow* window = CRoutingWindow::Get();
    return window ? platform::HandleFromWidget(window->GetFrame()) : nullptr;
}

// The order matters: the panel must exist before its lists are filled and its buttons updated, the
// map before the info window that is made on its handle, and all of them before Place, which
// measures the panel. The frame is shown last, already filled and in position.
CRoutingWindow::CRoutingWindow(HWND hOwner, CStreet* pStreet) : m_hOwner(hOwner), m_pSeed(pStreet)
{
    // The frame's events, from its first resize on, find the window here.
    s_pWindow = this;
    m_pNetwork = new CDijkstraNetwork(pStreet);
    m_pFrame = new RoutingFrame(platform::WidgetFromHandle(hOwner));
    m_pFrame->setWindowTitle("Routing window");
    m_pFrame->setAttribute(Qt::WA_DeleteOnClose, false);
    m_pMap = new RoutingMap(m_pFrame);
    m_pMap->setWindowTitle("Routing window");
    BuildPanel();
    m_pInfo = new CInfoWindow(platform::HandleFromWidget(m_pMap), 0);
    platform::SetDialogProc(platform::HandleFromWidget(m_pFrame), StaticWindowProc);
    FillFollowerList();
    FillManifestList();
    UpdateButtons();
    Place();
    m_pFrame->show();
}

CRoutingWindow::~CRoutingWindow()
{
    // The info window was made on the map's handle, so it goes while the map still exists. That
    // holds on the way through OnFrameDestroyed too, as a widget's children are deleted only after
    // the frame's own destructor body has run.
    delete m_pInfo;
    m_pInfo = nullptr;
    // The network is a scene object: its deletion is announced to this
    // window too, which must find it gone by then.
    delete std::exchange(m_pNetwork, nullptr);
    // Null when OnFrameDestroyed led here: the frame is then already being destroyed and must not
    // be deleted a second time. The panel and the map are its children and go with it in both
    // cases.
    if (m_pFrame) {
        const QRect r = m_pFrame->geometry();
        s_rcFrame = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
        platform::SetDialogProc(platform::HandleFromWidget(m_pFrame), nullptr);
        // The frame may be closing from inside one of its own buttons: it
        // goes once that handler has returned.
        m_pFrame->hide();
        m_pFrame->deleteLater();
        m_pFrame = nullptr;
    }
    CMissionPlanner::Enable(true);
    if (QWidget* owner = platform::WidgetFromHandle(m_hOwner)) {
        owner->activateWindow();
        owner->setFocus();
    }
}

void CRoutingWindow::OnFrameDestroyed()
{
    // The owner is taking the frame with it: nothing is left to hide.
    platform::SetDialogProc(platform::HandleFromWidget(m_pFrame), nullptr);
    // Read before the pointer is dropped. With m_pFrame null the destructor skips its own saving
    // of the position, so it is stored below from this local copy; by then this object is deleted,
    // but s_rcFrame is static.
    const QRect r = m_pFrame->geometry();
    m_pFrame = nullptr;
    CloseRoutingWindow();
    s_rcFrame = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void CRoutingWindow::BuildPanel()
{
    m_pPanel = new QWidget(m_pFrame);
    const struct {
        int id;
        int icon;
        const char* text;
    } buttons[] = {{kClearPath, convoyicons::kClearPathIcon, "Clear path"},
                   {kFollowPath, convoyicons::kFollowPathIcon, "Follow path"},
                   {kEdit, 0, "Edit..."},
                   {kScrub, 0, "Scrub"},
                   {kSetPath, 0, "Set path"}};
    // One row, left to right: path buttons, manifests and their editor; at
    // the right end the followers and what is done with them.
    auto* row = new QHBoxLayout(m_pPanel);
    row->setContentsMargins(4, 4, 4, 4);
    // Both lists are made ahead of the loop because it puts them between the buttons: the
    // manifests after "Follow path", the followers before "Scrub".
    m_pManifests = new QComboBox(m_pPanel);
    m_pFollowers = new QComboBox(m_pPanel);
    for (const auto& b : buttons) {
        QAbstractButton* button = nullptr;
        if (b.icon) {
            auto* tool = new QToolButton(m_pPanel);
            tool->setIcon(convoyicons::LoadIcon(b.icon));
            tool->setToolTip(platform::ShownText(b.text));
            button = tool;
        } else {
            button = new QPushButton(platform::ShownText(b.text), m_pPanel);
        }
        // The id, written as a decimal number, is the name by which GetButton finds the button
        // again.
        button->setObjectName(QString::number(b.id));
        button->setAccessibleName(platform::ShownText(b.text));
        if (b.id == kScrub)
            row->addWidget(m_pFollowers);
        row->addWidget(button);
        if (b.id == kFollowPath)
            row->addWidget(m_pManifests);
        else if (b.id == kEdit)
            row->addStretch();
        const int id = b.id;
        // Only the id is captured and the window is looked up at the click. "Follow path" can
        // delete the window within its handler, so nothing after the switch may use the pointer.
        QObject::connect(button, &QAbstractButton::clicked, [id] {
            CRoutingWindow* window = CRoutingWindow::Get();
            if (!window)
                return;
            switch (id) {
            case kClearPath: window->OnClearPath(); break;
            case kFollowPath: window->OnFollowPath(); break;
            case kEdit: window->OnEdit(); break;
            case kScrub: window->OnScrub(); break;
            case kSetPath: window->OnSetPath(); break;
            default: break;
            }
        });
    }
    m_pManifests->setObjectName(QString::number(kManifestList));
    m_pManifests->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_pManifests->setMinimumContentsLength(kListCharacters);
    QObject::connect(m_pManifests, &QComboBox::activated, [](int index) {
        if (CRoutingWindow* window = CRoutingWindow::Get())
            window->OnManifestChosen(index);
    });
    m_pFollowers->setObjectName(QString::number(kFollowerList));
    m_pFollowers->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_pFollowers->setMinimumContentsLength(kListCharacters);
    QObject::connect(m_pFollowers, &QComboBox::activated, [](int index) {
        if (CRoutingWindow* window = CRoutingWindow::Get())
            window->OnFollowerChosen(index);
    });
}

QAbstractButton* CRoutingWindow::GetButton(int nId) const
{
    return m_pPanel->findChild<QAbstractButton*>(QString::number(nId));
}

void CRoutingWindow::Layout(int nWidth, int nHeight)
{
    // The panel takes its height first and the map gets the rest, never below zero. In a frame 300
    // high with a panel that asks for 30, the panel gets 37 and the map 263.
    const int panel = std::max(kPanelHeight, m_pPanel->sizeHint().height());
    m_pPanel->setGeometry(0, 0, nWidth, panel);
    m_pMap->setGeometry(0, panel, nWidth, std::max(0, nHeight - panel));
}

void CRoutingWindow::Place()
{
    // Never narrower than its panel of buttons.
    const int openingWidth = std::max(kDefaultWidth, m_pPanel->sizeHint().width());
    // The sizes are set by hand because Qt holds back the resize event of a hidden frame until it
    // is shown, and the map's offset is needed just below.
    m_pFrame->resize(openingWidth, kDefaultHeight);
    Layout(openingWidth, kDefaultHeight);
    RECT schema{};
    if (GetMaximisedSchemaRect(&schema)) {
        // The map's client area goes exactly over the schema's.
        const QPoint mapOffset = m_pMap->geometry().topLeft();
        const int width = int(schema.right - schema.left), height = int(schema.bottom - schema.top);
        // The frame grows by what lies above the map. With a panel of 37 and a schema 600 high
        // whose top is at 100, the frame starts at 63 and is 637 high, which leaves the map from
        // 100 to 700.
        m_pFrame->setGeometry(int(schema.left) - mapOffset.x(), int(schema.top) - mapOffset.y(), width,
                              height + mapOffset.y());
        return;
    }
    if (s_rcFrame.right - s_rcFrame.left >= 1 && s_rcFrame.bottom - s_rcFrame.top >= 1) {
        m_pFrame->setGeometry(int(s_rcFrame.left), int(s_rcFrame.top), int(s_rcFrame.right - s_rcFrame.left),
                              int(s_rcFrame.bottom - s_rcFrame.top));
        return;
    }
    if (QWidget* owner = platform::WidgetFromHandle(m_hOwner)) {
        // Centred on the view, in the racing game moved left of its standings.
        const QRect area(owner->mapToGlobal(QPoint(0, 0)), owner->size());
        const QPoint centred(area.center().x() - openingWidth / 2, area.center().y() - kDefaultHeight / 2);
        platform::PlaceFrameTopLeft(m_pFrame, readouts::ClearOfMainView(centred, platform::FrameSize(m_pFrame)));
    }
}

LRESULT CRoutingWindow::StaticWindowProc(HWND hWnd, UINT uMsg, WPARAM, LPARAM)
{
    CRoutingWindow* window = Get();
    // Messages for another window, or those that come when none is open, are ignored. The two
    // handled ones are not asked which follower or convoy changed, so the lists are rebuilt whole.
    if (!window || hWnd != GetRoutingWindowHandle())
        return 0;
    if (uMsg == WM_APP_PATH_FOLLOWERS_CHANGED) {
        window->FillFollowerList();
        window->UpdateButtons();
        window->Redraw();
    } else if (uMsg == WM_APP_CONVOYS_CHANGED) {
        window->FillManifestList();
    }
    return 0;
}

void CRoutingWindow::FillFollowerList()
{
    // Keeps the list from sending signals while it is emptied and refilled; it lifts when the
    // method returns.
    const QSignalBlocker blocker(m_pFollowers);
    m_pFollowers->clear();
    for (CPathFollower* p = CPathFollower::GetFirst(); p; p = p->GetNextFollower()) {
        char name[kWindowNameSize];
        p->GetName(name, kWindowNameSize);
        AddSorted(m_pFollowers, name, p);
    }
    m_pFollowers->setCurrentIndex(FindData(m_pFollowers, CPathFollower::GetSelected()));
}

void CRoutingWindow::FillManifestList()
{
    const QSignalBlocker blocker(m_pManifests);
    m_pManifests->clear();
    for (CConvoyManifest* p = CConvoyManifest::GetFirst(); p; p = p->GetNext())
        AddSorted(m_pManifests, p->GetName(), p);
    m_pManifests->setCurrentIndex(FindData(m_pManifests, CConvoyManifest::GetCurrent()));
}

void CRoutingWindow::UpdateButtons()
{
    // Has to be called after each change to m_Route or to the selected follower, as the buttons do
    // not watch either.
    const bool route = !m_Route.empty();
    const bool follower = CPathFollower::GetSelected() != nullptr;
    GetButton(kClearPath)->setEnabled(route);
    GetButton(kFollowPath)->setEnabled(route);
    GetButton(kScrub)->setEnabled(follower);
    GetButton(kSetPath)->setEnabled(follower);
}

CConvoyManifest* CRoutingWindow::ChosenManifest() const
{
    // The index is -1 when the list is empty or nothing is chosen; callers take the null as
    // nothing to do.
    const int index = m_pManifests->currentIndex();
    return index < 0 ? nullptr : static_cast<CConvoyManifest*>(m_pManifests->itemData(index).value<void*>());
}

void CRoutingWindow::OnClearPath()
{
    // The route lives in two places: the network's own path, and the segments in m_Route that the
    // map draws and LaunchConvoy sends off. Both are cleared together so that they agree.
    m_pNetwork->ClearPath();
    m_Route.clear();
    Redraw();
    UpdateButtons();
}

void CRoutingWindow::OnFollowPath()
{
    CConvoyManifest* manifest = ChosenManifest();
    if (!manifest)
        return;
    if (manifest->GetMemberCount() == 0) {
        MessageBox(platform::HandleFromWidget(m_pFrame), "No vehicles in convoy manifest", "Error starting convoy",
                   MB_OK | MB_ICONWARNING);
        return;
    }
    // The launch reads m_Route, so it comes before the close, which deletes this object; nothing
    // may follow that.
    LaunchConvoy(manifest);
    CloseRoutingWindow();
}

void CRoutingWindow::OnEdit()
{
    if (CConvoyManifest* manifest = ChosenManifest())
        OpenManifestEditor(manifest, platform::HandleFromWidget(m_pFrame));
}

void CRoutingWindow::OnFollowerChosen(int nIndex)
{
    if (nIndex >= 0)
        CPathFollower::Select(static_cast<CPathFollower*>(m_pFollowers->itemData(nIndex).value<void*>()));
}

void CRoutingWindow::OnManifestChosen(int nIndex)
{
    if (nIndex >= 0)
        CConvoyManifest::SetCurrent(static_cast<CConvoyManifest*>(m_pManifests->itemData(nIndex).value<void*>()));
}

void CRoutingWindow::OnScrub()
{
    // The convoy's members go with it; it tells this window as it goes.
    delete CPathFollower::GetSelected();
    // Refilled at once, so that no entry keeps the pointer of the deleted follower for a later
    // choice to select.
    FillFollowerList();
    UpdateButtons();
}

void CRoutingWindow::OnSetPath()
{
    const CPathFollower* follower = CPathFollower::GetSelected();
    if (!follower)
        return;
    // The path goes from the follower to the window: its segments replace the drawn route, and the
    // follower itself is not changed.
    m_Route.clear();
    for (int i = 0; i < follower->GetSegmentCount(); ++i)
        m_Route.push_back(*follower->GetSegment(i));
    // The next click goes on from the route's end.
    if (!m_Route.empty())
        m_pNetwork->SetStartNode(m_Route.back().pStreet, m_Route.back().nTo);
    else
        m_pNetwork->ClearPath();
    Redraw();
    UpdateButtons();
}

bool CRoutingWindow::HoldsStreet(const CGameObject* pObject) const
{
    // The network is null while it is being deleted or replaced, and the deletions announced in
    // that time must not start another rebuild.
    if (!m_pNetwork)
        return false;
    const std::vector<CStreet*>& streets = m_pNetwork->GetStreets();
    if (std::find(streets.begin(), streets.end(), pObject) != streets.end())
        return true;
    // The route is searched as well because "Set path" can bring in streets that the network does
    // not list. The object is only compared by address, never read, as it may be in the middle of
    // its deletion.
    return std::any_of(m_Route.begin(), m_Route.end(),
                       [pObject](const PATHSEGMENT& segment) { return segment.pStreet == pObject; });
}

void CRoutingWindow::OnStreetDeleted(const CGameObject* pDeleted)
{
    // The deletion of an object that neither the network nor the route uses leaves the drawn route
    // alone.
    if (!HoldsStreet(pDeleted))
        return;
    if (pDeleted == m_pSeed)
        m_pSeed = CStreet::GetFirst();
    if (!m_pSeed) {
        // Without a street there is nothing to build a network from. The close deletes this
        // object, hence the return straight after it.
        CloseRoutingWindow();
        return;
    }
    // The crossings of the streets that stay are numbered anew, so the
    // drawn route and the marks go with the old network.
    m_Route.clear();
    delete std::exchange(m_pNetwork, nullptr);
    m_pNetwork = new CDijkstraNetwork(m_pSeed);
    Redraw();
    UpdateButtons();
}

void CRoutingWindow::LaunchConvoy(CConvoyManifest* pManifest)
{
    // In this script state the launch is handed to the scenario as an event, with the manifest and
    // the route, and no follower is made here.
    if (CScenario::GetScriptState() == 2) {
        CScenario::AddLaunchConvoyPathEvent(pManifest, int(m_Route.size()), m_Route.data());
        return;
    }
    // The follower must exist before PopulatePath, which adds the convoy's members to it. The
    // temporary name string lasts until the constructor has returned, no longer.
    auto* follower = new CPathFollower(m_Route.data(), int(m_Route.size()), pManifest->GetSpeed(),
                                       pManifest->MakeConvoyName().c_str());
    pManifest->PopulatePath(follower);
}
