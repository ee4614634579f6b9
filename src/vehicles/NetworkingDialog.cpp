/*
 * Builds the form that fits the current network role, and turns its buttons into starting, leaving
 * or changing the game. A start runs from OnNetworkingOk to Start, by way of WaitForNames while a
 * name is still being looked up, and a client's goes on to WatchJoin. Both waits poll with timers
 * owned by the form, so the main thread keeps running. Controls are found again by number, which
 * is their object name. s_pDialog names the open form and is cleared before that form is
 * destroyed, so a handler may close the window it runs in.
 */
#include "vehicles/NetworkingDialog.h"

#include "app/controls/SortedListItem.h"
#include "app/controls/StepOnlySpinBox.h"
#include "app/input/UserControls.h"
#include "app/log/Log.h"
#include "app/windows/ToolWindow.h"
#include "platform/win/KeyKeepingDialog.h"
#include "platform/win/ProgramTextValidator.h"
#include "platform/win/ShownText.h"
#include "platform/win/Window.h"
#include "scene/objects/GameObject.h"
#include "app/services/RegistrySettings.h"
#include "vehicles/NetworkRole.h"
#include "vehicles/Netsock.h"
#include "vehicles/Player.h"
#include "vehicles/Vehicle.h"
#include "view/Camera.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

QWidget* CNetworkingDialog::s_pDialog = nullptr;

namespace {

// Counts the ending zero, which is why the field and the text taken from it stop at 259.
constexpr int kHostNameSize = 260;
// How often the form looks whether the names of a start are known, and
// whether the server has answered a join.
constexpr int kJoinWatchMs = 100;
constexpr const char* kNotJoined = "Not joined: the console says why.";

// A host name may be typed up to 259 characters long: a long one is shown
// whole, in rows of this many, not on one line that would widen the form
// past the screen.
constexpr qsizetype kHostRowLength = 48;

// The step is one more than the row length because each inserted line break pushes the rest along.
// A name of 100 letters is broken at 48 and 97, giving rows of 48, 48 and 4; one of exactly 48
// stays on one line.
QString JoiningText(const std::string& host)
{
    QString name = platform::ShownText(host);
    for (qsizetype at = kHostRowLength; at < name.size(); at += kHostRowLength + 1)
        name.insert(at, u'\n');
    return "Joining " + name + "...";
}

// Relies on Named having stored the same number as the object name. The result is null when the
// form has no such control or it is of another class. Callers use it untested, so they may ask
// only for what their own form has built.
template <class T> T* Control(QWidget* pDialog, int nId)
{
    return pDialog->findChild<T*>(QString::number(nId));
}

template <class T> T* Named(T* pWidget, int nId)
{
    pWidget->setObjectName(QString::number(nId));
    return pWidget;
}

// Cancel is wired here because it does the same in each form. OK is handed back through ppOk for
// the form to connect.
QHBoxLayout* OkCancel(QWidget* pDialog, QPushButton** ppOk)
{
    auto* row = new QHBoxLayout;
    *ppOk = Named(new QPushButton("OK", pDialog), CNetworkingDialog::kOk);
    (*ppOk)->setDefault(true);
    auto* cancel = Named(new QPushButton("Cancel", pDialog), CNetworkingDialog::kCancel);
    QObject::connect(cancel, &QPushButton::clicked, pDialog, &QWidget::close);
    row->addStretch();
    row->addWidget(*ppOk);
    row->addWidget(cancel);
    return row;
}

// The vehicle must not be null. Without a main camera nothing happens, and the vehicle's chase
// camera is not started either.
void FollowWithMainCamera(CVehicle* pVehicle)
{
    if (CCamera* pCamera = CCamera::GetMainCamera()) {
        pCamera->SetMode(CVehicle::kDriverThirdPersonCamera, pVehicle);
        pVehicle->StartChaseCamera();
    }
}

// The list holds only names, so the player is looked up afresh on each call. One who has left
// since the list was filled is not found and gives null, where a pointer kept in the item would
// dangle.
CVehicle* SelectedVehicle(QWidget* pDialog)
{
    QListWidgetItem* item = Control<QListWidget>(pDialog, CNetworkingDialog::kPlayerList)->currentItem();
    CPlayer* pPlayer = item ? CPlayer::FindByName(platform::ProgramText(item->text()).c_str()) : nullptr;
    return pPlayer ? pPlayer->GetVehicle() : nullptr;
}

// QAbstractButton is the common base of radio buttons and check boxes, so this serves both.
bool IsChecked(QWidget* pDialog, int nId) { return Control<QAbstractButton>(pDialog, nId)->isChecked(); }

} // namespace

QWidget* CNetworkingDialog::Open(HWND hParent)
{
    Close();
    QWidget* pParent = platform::WidgetFromHandle(hParent);
    switch (GetNetworkRole()) {
    case kNetworkClient: s_pDialog = CreateClientForm(pParent); break;
    case kNetworkServer: s_pDialog = CreateServerForm(pParent); break;
    default: s_pDialog = CreateNetworkingForm(pParent); break;
    }
    QWidget* pDialog = s_pDialog;
    platform::KeepEveryKey(pDialog);
    // Close only schedules the deletion, so an old form may be destroyed when s_pDialog already
    // names its successor. The comparison keeps the old one from clearing the new one.
    QObject::connect(pDialog, &QObject::destroyed, [pDialog] {
        if (s_pDialog == pDialog)
            s_pDialog = nullptr;
    });
    // Valid because all three Create functions build a CToolWindow; a new form must do so too.
    static_cast<CToolWindow*>(pDialog)->ShowInParentCorner();
    return pDialog;
}

void CNetworkingDialog::Close()
{
    // Hidden at once, so the next form is the only one; deleted later, as
    // this may run inside one of the dialog's own buttons.
    QWidget* pDialog = s_pDialog;
    s_pDialog = nullptr;
    if (pDialog) {
        pDialog->hide();
        pDialog->deleteLater();
    }
}

void CNetworkingDialog::EnableServerControls(QWidget* pDialog, bool bOn)
{
    Control<QWidget>(pDialog, kHostName)->setEnabled(!bOn);
    for (int id : {kMaxPlayersLabel, kMaxPlayersStepper, kFillWithBots})
        Control<QWidget>(pDialog, id)->setEnabled(bOn);
    Control<QWidget>(pDialog, kMaxPlayersText)->setEnabled(bOn);
}

QWidget* CNetworkingDialog::CreateNetworkingForm(QWidget* pParent)
{
    QWidget* d = Named(new CToolWindow(pParent), kNetworkingDialog);
    d->setWindowTitle("Networking");
    auto* grid = new QGridLayout(d);
    auto* server = Named(new QRadioButton("Start server:", d), kStartServer);
    auto* connect = Named(new QRadioButton("Connect to server:", d), kConnect);
    auto* host = Named(new QLineEdit(d), kHostName);
    host->setMaxLength(kHostNameSize - 1);
    platform::ProgramTextValidator::Guard(host);
    // The number of players is stepped, never typed.
    auto* stepper = Named(new CStepOnlySpinBox(d), kMaxPlayersStepper);
    stepper->GetNumberBox()->setObjectName(QString::number(kMaxPlayersText));
    stepper->setAlignment(Qt::AlignRight);
    auto* fill = Named(new QCheckBox("Fill quota with bots", d), kFillWithBots);
    grid->addWidget(server, 0, 0);
    grid->addWidget(Named(new QLabel("Max players:", d), kMaxPlayersLabel), 1, 0);
    grid->addWidget(stepper, 1, 1);
    grid->addWidget(fill, 2, 0, 1, 2);
    grid->addWidget(connect, 3, 0);
    grid->addWidget(host, 4, 0, 1, 2);
    grid->addWidget(Named(new QLabel(d), kJoinStatus), 5, 0, 1, 2);
    QPushButton* ok = nullptr;
    grid->addLayout(OkCancel(d, &ok), 6, 0, 1, 2);

    // The toggled signal is connected further down, so this does not reach EnableServerControls
    // and the first state is set by hand. Later that one signal is enough for both choices, as
    // radio buttons with the same parent exclude each other.
    server->setChecked(true);
    EnableServerControls(d, true);
    // The stored settings are put into the game first and the controls are then filled from it.
    // Opening the form therefore already sets the player limit and bot filling, even if it is
    // cancelled.
    SetMaxPlayers(int(ReadRegistryChoice(kNetworkingSection, "Max players", 4, kMinPlayers, kMaxPlayers)));
    SetFillWithBots(ReadRegistryFlag(kNetworkingSection, "Fill with bots", false) ? 1 : 0);
    stepper->setRange(kMinPlayers, kMaxPlayers);
    stepper->setValue(GetMaxPlayers());
    fill->setChecked(GetFillWithBots() != 0);
    char name[kHostNameSize] = "";
    ReadRegistryString(kNetworkingSection, "Host name", "", name, sizeof name);
    host->setText(platform::ShownText(name));

    QObject::connect(server, &QRadioButton::toggled, d, [d](bool on) { EnableServerControls(d, on); });
    QObject::connect(ok, &QPushButton::clicked, d, [d] { OnNetworkingOk(d); });
    return d;
}

// A server's limit and bot choice are handed to the game before the start, and Start later saves
// them from there. For a server the host stays empty, and null is passed in its place when asking
// whether the start is ready.
void CNetworkingDialog::OnNetworkingOk(QWidget* d)
{
    CUserControls::OnUserCommand();
    const bool bServer = IsChecked(d, kStartServer);
    if (bServer) {
        SetMaxPlayers(Control<QSpinBox>(d, kMaxPlayersStepper)->value());
        SetFillWithBots(IsChecked(d, kFillWithBots) ? 1 : 0);
    }
    // The field's guard keeps out any letter the code page lacks, so the
    // name is program text whole.
    const std::string host =
        bServer ? std::string() : platform::ProgramText(Control<QLineEdit>(d, kHostName)->text()).substr(0, kHostNameSize - 1);
    if (IsNetworkStartReady(bServer ? nullptr : host.c_str()))
        Start(d, bServer, host);
    else
        WaitForNames(d, bServer, host);
}

// Asks every 100 ms until the names are known and sets no limit of its own. OK is disabled so that
// a second click cannot set off a second wait.
void CNetworkingDialog::WaitForNames(QWidget* d, bool bServer, const std::string& host)
{
    Control<QLabel>(d, kJoinStatus)->setText(bServer ? QString("Starting the server...") : JoiningText(host));
    Control<QPushButton>(d, kOk)->setEnabled(false);
    auto* timer = new QTimer(d);
    // The host is captured by value, as the reference would be gone by the first tick. With d as
    // the context, the handler is dropped when the form is destroyed.
    QObject::connect(timer, &QTimer::timeout, d, [d, bServer, host, timer] {
        if (!IsNetworkStartReady(bServer ? nullptr : host.c_str()))
            return;
        // The timer cannot be deleted outright inside its own signal. It is stopped before Start,
        // so the same wait cannot start the game twice.
        timer->deleteLater();
        timer->stop();
        Start(d, bServer, host);
    });
    timer->start(kJoinWatchMs);
}

// A started server saves its choices and closes the form. A started client has only sent its
// request, so the host name is saved and WatchJoin takes over. A failure of either falls through
// to the end, where OK is enabled for another try and the log window opens.
void CNetworkingDialog::Start(QWidget* d, bool bServer, const std::string& host)
{
    if (bServer) {
        if (StartNetworkServer() != 0) {
            WriteRegistryDword(kNetworkingSection, "Max players", DWORD(GetMaxPlayers()));
            WriteRegistryDword(kNetworkingSection, "Fill with bots", DWORD(GetFillWithBots()));
            Close();
            return;
        }
        // Takes away the "Starting the server..." that WaitForNames may have left.
        Control<QLabel>(d, kJoinStatus)->clear();
    } else {
        if (StartNetworkClient(host.c_str()) != 0) {
            WriteRegistryString(kNetworkingSection, "Host name", host.c_str());
            WatchJoin(d, host);
            return;
        }
        Control<QLabel>(d, kJoinStatus)->setText(platform::ShownText(kNotJoined));
    }
    Control<QPushButton>(d, kOk)->setEnabled(true);
    // The errors were logged: the console shows them.
    CreateLogWindow(CGameObject::GetMainWindow());
}

// Judges the join by two things: while the role is still client, a local player means the server
// has let us in, and none means waiting for the next tick. Any other role means the client has
// shut down.
void CNetworkingDialog::WatchJoin(QWidget* d, const std::string& host)
{
    auto* status = Control<QLabel>(d, kJoinStatus);
    auto* ok = Control<QPushButton>(d, kOk);
    status->setText(JoiningText(host));
    ok->setEnabled(false);
    auto* timer = new QTimer(d);
    // The captured label, button and timer are all children of d, and d is the connection's
    // context, so the handler cannot run after they are gone.
    QObject::connect(timer, &QTimer::timeout, d, [status, ok, timer] {
        if (GetNetworkRole() == kNetworkClient) {
            // The timer needs no stop here: it belongs to the form and is deleted with it.
            if (CPlayer::FindLocal())
                Close();
            return;
        }
        // Refused, rejected or unanswered: the client has shut down and
        // the console holds the reason.
        timer->stop();
        status->setText(platform::ShownText(kNotJoined));
        ok->setEnabled(true);
        CreateLogWindow(CGameObject::GetMainWindow());
    });
    timer->start(kJoinWatchMs);
}

QWidget* CNetworkingDialog::CreateClientForm(QWidget* pParent)
{
    QWidget* d = Named(new CToolWindow(pParent), kClientDialog);
    d->setWindowTitle("Network client dialog");
    auto* column = new QVBoxLayout(d);
    column->addWidget(new QLabel("Disconnect from server?", d));
    QPushButton* ok = nullptr;
    column->addLayout(OkCancel(d, &ok));
    // True asks for a leave message to the server. Close puts off the deletion, so the button
    // whose click this is outlives the handler.
    QObject::connect(ok, &QPushButton::clicked, d, [] {
        ShutdownNetworkClient(true);
        Close();
    });
    return d;
}

QWidget* CNetworkingDialog::CreateServerForm(QWidget* pParent)
{
    QWidget* d = Named(new CToolWindow(pParent), kServerDialog);
    d->setWindowTitle("Network server dialog");
    auto* column = new QVBoxLayout(d);
    CNetsock* pInput = GetNetworkInputSocket();
    const std::string address = FormatIPAddress(pInput ? pInput->GetAddress() : 0);
    column->addWidget(Named(new QLabel("Server running on " + platform::ShownText(address), d), kServerAddress));
    auto* shutdown = Named(new QRadioButton("Shutdown the server", d), kShutdown);
    auto* quit = Named(new QRadioButton("Quit racing but keep server up", d), kQuitRacing);
    auto* rejoin = Named(new QRadioButton("Rejoin the race", d), kRejoin);
    auto* spectate = Named(new QRadioButton("Spectate", d), kSpectate);
    auto* list = Named(new QListWidget(d), kPlayerList);
    for (QWidget* w : std::initializer_list<QWidget*>{shutdown, quit, rejoin, spectate, list})
        column->addWidget(w);
    QPushButton* ok = nullptr;
    column->addLayout(OkCancel(d, &ok));

    // The choices are enabled from the state of the race at this moment and do not follow it while
    // the form is open.
    CPlayer* pLocal = CPlayer::FindLocal();
    shutdown->setChecked(true);
    quit->setEnabled(pLocal != nullptr);
    // Rejoining needs an absent driver and either a free place or a bot that can give way.
    rejoin->setEnabled(!pLocal && (CPlayer::GetCount() < GetMaxPlayers() || CPlayer::FindBot()));
    // There must be somebody else to watch: a driver alone gives 1 - 1 = 0 and leaves it off, a
    // driver and one bot give 1.
    spectate->setEnabled(CPlayer::GetCount() - (pLocal ? 1 : 0) >= 1);
    list->setSortingEnabled(true);
    for (CPlayer* p = CPlayer::GetFirst(); p; p = p->GetNext())
        if (!(p->GetFlags() & CPlayer::kFlagLocal) && p->GetVehicle())
            list->addItem(new CSortedListItem(platform::ShownText(p->GetName())));
    // Done before currentRowChanged is connected, so opening the form does not move the camera.
    // The list stays disabled until Spectate is chosen.
    list->setCurrentRow(0);
    list->setEnabled(false);

    QObject::connect(spectate, &QRadioButton::toggled, list, &QWidget::setEnabled);
    // With no driver of our own, the camera follows the selection at once. While one is racing,
    // the view stays with the race until OK.
    QObject::connect(list, &QListWidget::currentRowChanged, d, [d] {
        CVehicle* pVehicle = SelectedVehicle(d);
        if (!CPlayer::FindLocal() && pVehicle)
            FollowWithMainCamera(pVehicle);
    });
    // OnServerOk reads the form's controls, so it runs before Close. The form closes even when
    // nothing could be done.
    QObject::connect(ok, &QPushButton::clicked, d, [d] {
        OnServerOk(d);
        Close();
    });
    return d;
}

void CNetworkingDialog::OnServerOk(QWidget* d)
{
    if (IsChecked(d, kShutdown)) {
        ShutdownNetworkServer();
    } else if (IsChecked(d, kQuitRacing)) {
        // The driver's place is then free, and a bot takes it if filling is on.
        RemovePlayerFromGame(CPlayer::FindLocal());
        FillWithBots();
    } else if (IsChecked(d, kRejoin)) {
        // Counted again, as players may have come since the form was built. In a full game of 4 a
        // bot leaves first, making 3, and the driver becomes the fourth. If there is no bot,
        // nobody is removed and the second test keeps the driver out.
        if (CPlayer::GetCount() >= GetMaxPlayers())
            RemovePlayerFromGame(CPlayer::FindBot());
        if (CPlayer::GetCount() < GetMaxPlayers())
            AddLocalServerPlayer();
    } else if (IsChecked(d, kSpectate)) {
        CVehicle* pVehicle = SelectedVehicle(d);
        // Tested before the driver is removed, so with no vehicle to follow the driver stays in
        // the race.
        if (!pVehicle)
            return;
        if (CPlayer* pLocal = CPlayer::FindLocal()) {
            RemovePlayerFromGame(pLocal);
            FillWithBots();
        }
        FollowWithMainCamera(pVehicle);
    }
}
