/*
 * Lets the user pick a vehicle and opponents, and turns the choice into a race. Create builds the
 * widgets, fills both vehicle lists from the loaded records and then applies the roster file; the
 * add and remove buttons edit the opponent list, and OnStartRace saves the choice and passes the
 * records to CreateRaceField. The widgets themselves hold the state: each entry carries its
 * record's address beside its text, so saving reads the texts and racing reads the addresses.
 * g_pRosterDialog points to the one dialog, and both ways out, Destroy and the closing of the
 * frame, reset it.
 */
#include "vehicles/RaceRosterDialog.h"

#include "app/controls/SortedListItem.h"
#include "app/input/UserControls.h"
#include "app/log/Log.h"
#include "app/services/FileLimit.h"
#include "app/services/KeptFile.h"
#include "app/services/SaveFailures.h"
#include "app/windows/ToolWindow.h"
#include "app/xml/XmlDocument.h"
#include "platform/fs/Path.h"
#include "platform/win/KeyKeepingDialog.h"
#include "platform/win/MessageBox.h"
#include "platform/win/ShownText.h"
#include "platform/win/Window.h"
#include "scene/meshes/MeshProperties.h"
#include "vehicles/PlayerVehicle.h"
#include "vehicles/RaceRoster.h"
#include "vehicles/RaceRosterFile.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

CRaceRosterDialog* g_pRosterDialog = nullptr;

// Turns the address stored in an entry back into the record. The entry does not own the record, so
// the pointer is good only as long as the record exists.
CMeshProperties* RecordOf(const QVariant& data) { return reinterpret_cast<CMeshProperties*>(data.value<quintptr>()); }

QVariant DataOf(CMeshProperties* pRecord) { return QVariant::fromValue(reinterpret_cast<quintptr>(pRecord)); }

QStringList Texts(const QListWidget* pList)
{
    QStringList texts;
    for (int i = 0; i < pList->count(); ++i)
        texts << pList->item(i)->text();
    return texts;
}

// Asks RowFor for the place among the present texts, so the list stays in order without Qt's own
// sorting, and returns that row for the caller to select. The list takes ownership of the new
// item.
int InsertSorted(QListWidget* pList, const QString& text, CMeshProperties* pRecord)
{
    const int row = CSortedListItem::RowFor(Texts(pList), text);
    auto* item = new QListWidgetItem(text);
    item->setData(Qt::UserRole, DataOf(pRecord));
    pList->insertItem(row, item);
    return row;
}

// The id becomes the object name, by which the button can be found among the window's children.
// The parent owns the button.
QPushButton* Button(QWidget* pParent, const char* pszText, int nId)
{
    auto* b = new QPushButton(platform::ShownText(pszText), pParent);
    b->setObjectName(QString::number(nId));
    return b;
}

// Runs from Create before the window is shown. The copy it promises is made later, by
// KeepUnreadRoster during the save.
void ReportDamagedRoster(const RaceRosterFile& file)
{
    const std::string text = std::string(CRaceRosterDialog::kRosterFile) + " " + file.damage +
                             ": the race is set up from the first vehicle and no opponents. The file is kept "
                             "beside under a new name when the race starts.";
    // A file too large is told as a roster of too many opponents is.
    const char* caption = file.bTooLarge ? "File too large" : "Configure race";
    MessageBox(nullptr, text.c_str(), caption, MB_OK | MB_ICONWARNING);
}

// A roster file this save would cost something the dialog did not read (it
// is damaged, or holds more opponents than were read) is first copied to a
// new file beside it. False, with the reason, when that cannot be done.
bool KeepUnreadRoster(std::string* pReason)
{
    const char* name = CRaceRosterDialog::kRosterFile;
    RaceRosterFile file;
    // The result is ignored, because a missing file gives false as well. It leaves damage empty
    // and bTooMany false, so the test below passes it: there is nothing to keep.
    ReadRaceRosterFile(name, CRaceRosterDialog::kMaxOpponents, &file);
    if (file.damage.empty() && !file.bTooMany)
        return true;
    std::string kept;
    if (!KeepCopyBeside(platform::fs::ToNativePath(name), &kept, pReason))
        return false;
    const std::string why = file.damage.empty() ? "held more opponents than the race takes" : file.damage;
    LogPrint((std::string(name) + " " + why + ": it is kept as " + kept).c_str(), true);
    return true;
}

} // namespace

CRaceRosterDialog::~CRaceRosterDialog() { Destroy(); }

void CRaceRosterDialog::Create(HWND hParent)
{
    auto* window = new CToolWindow(platform::WidgetFromHandle(hParent));
    m_pWindow = window;
    platform::KeepEveryKey(window);
    m_pWindow->setObjectName(QString::number(kDialogId));
    m_pWindow->setWindowTitle("Configure race");
    BuildControls();
    FillVehicles();
    QObject::connect(m_pAdd, &QPushButton::clicked, [this] { OnAdd(); });
    QObject::connect(m_pRemove, &QPushButton::clicked, [this] { OnRemove(); });
    QObject::connect(m_pStart, &QPushButton::clicked, [this] { OnStartRace(); });
    QObject::connect(m_pCancel, &QPushButton::clicked, [] { CloseRaceRosterDialog(); });
    // Closed by its frame: the object goes with the window.
    m_closedByFrame = QObject::connect(m_pWindow, &QObject::destroyed, [this] {
        // Set to null before the delete, so that the destructor's call of Destroy finds no window
        // and leaves alone the one already being destroyed.
        m_pWindow = nullptr;
        if (g_pRosterDialog == this)
            g_pRosterDialog = nullptr;
        delete this;
    });
    window->ShowInParentCorner();
}

void CRaceRosterDialog::BuildControls()
{
    auto* grid = new QGridLayout(m_pWindow);
    grid->addWidget(new QLabel("My vehicle:", m_pWindow), 0, 0);
    m_pPlayer = new QComboBox(m_pWindow);
    m_pPlayer->setObjectName(QString::number(kPlayerVehicle));
    grid->addWidget(m_pPlayer, 0, 1, 1, 2);
    grid->addWidget(new QLabel("Select opponents", m_pWindow), 1, 0);
    grid->addWidget(new QLabel("Opponent vehicles", m_pWindow), 1, 2);
    m_pVehicles = new QListWidget(m_pWindow);
    m_pVehicles->setObjectName(QString::number(kVehicles));
    m_pOpponents = new QListWidget(m_pWindow);
    m_pOpponents->setObjectName(QString::number(kOpponents));
    grid->addWidget(m_pVehicles, 2, 0);
    grid->addWidget(m_pOpponents, 2, 2);
    // The buttons between the lists share one cell: a grid gives an item
    // spread over rows less than its height, which squeezed the lists.
    auto* moves = new QVBoxLayout;
    m_pAdd = Button(m_pWindow, "Add opponent", kAddOpponent);
    m_pRemove = Button(m_pWindow, "Remove opponent", kRemoveOpponent);
    moves->addWidget(m_pAdd);
    moves->addWidget(m_pRemove);
    moves->addStretch();
    grid->addLayout(moves, 2, 1);
    auto* buttons = new QHBoxLayout;
    m_pStart = Button(m_pWindow, "Start race", kStartRace);
    m_pStart->setDefault(true);
    m_pCancel = Button(m_pWindow, "Cancel", kCancel);
    buttons->addStretch();
    buttons->addWidget(m_pStart);
    buttons->addWidget(m_pCancel);
    grid->addLayout(buttons, 3, 0, 1, 3);
}

void CRaceRosterDialog::FillVehicles()
{
    // Mirrors the texts of the player's box, since RowFor needs them as a list; both must receive
    // each name at the same row.
    QStringList players;
    for (CMeshProperties* p = CMeshProperties::GetFirstVehicle(); p; p = p->GetNextVehicle()) {
        const QString text = platform::ShownText(p->GetMeshName());
        const int row = CSortedListItem::RowFor(players, text);
        players.insert(row, text);
        m_pPlayer->insertItem(row, text, DataOf(p));
        InsertSorted(m_pVehicles, text, p);
    }
    const bool bAny = m_pPlayer->count() > 0;
    m_pStart->setEnabled(bAny);
    m_pAdd->setEnabled(bAny);
    if (bAny) {
        m_pVehicles->setCurrentRow(0);
        // Inserting an entry above the current one moves the selection down with it, so the first
        // row is chosen explicitly once the box is full. LoadRoster comes last because it looks
        // its names up in the filled lists, and may replace this choice.
        m_pPlayer->setCurrentIndex(0);
        LoadRoster();
    }
    if (m_pOpponents->count() > 0)
        m_pOpponents->setCurrentRow(0);
    m_pRemove->setEnabled(m_pOpponents->count() > 0);
}

void CRaceRosterDialog::LoadRoster()
{
    // No file leaves the first vehicle and no opponents; so does a damaged
    // one, of which the user is told.
    RaceRosterFile file;
    if (!ReadRaceRosterFile(kRosterFile, kMaxOpponents, &file)) {
        if (!file.damage.empty())
            ReportDamagedRoster(file);
        return;
    }
    // MatchFixedString ignores case. A name that no loaded record bears leaves the first vehicle
    // selected.
    const int found = m_pPlayer->findText(platform::ShownText(file.player), Qt::MatchFixedString);
    if (found >= 0)
        m_pPlayer->setCurrentIndex(found);
    for (const std::string& opponent : file.opponents) {
        const QString name = platform::ShownText(opponent);
        // The matching vehicle entry supplies the record; an empty or unknown name is passed over,
        // and of several matches the first is taken.
        const QList<QListWidgetItem*> matches = m_pVehicles->findItems(name, Qt::MatchFixedString);
        // The file's spelling stays: it is what the next save writes.
        if (!name.isEmpty() && !matches.isEmpty())
            AddOpponent(opponent.c_str(), RecordOf(matches.front()->data(Qt::UserRole)));
    }
    // The names that were read are already listed by now. A file with 63 opponents passes, and a
    // 64th sets the flag.
    if (file.bTooMany)
        ReportFileLimit(kRosterFile, "opponents", kMaxOpponents);
}

// Shared by LoadRoster and OnAdd. The new row becomes the current one, so "Remove opponent"
// pressed right after an addition takes out the same entry.
void CRaceRosterDialog::AddOpponent(const char* pszText, CMeshProperties* pRecord)
{
    m_pOpponents->setCurrentRow(InsertSorted(m_pOpponents, platform::ShownText(pszText), pRecord));
}

void CRaceRosterDialog::OnAdd()
{
    QListWidgetItem* item = m_pVehicles->currentItem();
    if (!item)
        return;
    // No more than the roster file gives back when the dialog next opens.
    if (m_pOpponents->count() >= kMaxOpponents) {
        const std::string text = "A race takes at most " + std::to_string(kMaxOpponents) +
                                 " opponents: remove one to add another.";
        MessageBox(platform::HandleFromWidget(m_pWindow), text.c_str(), "Configure race", MB_OK | MB_ICONINFORMATION);
        return;
    }
    AddOpponent(platform::ProgramText(item->text()).c_str(), RecordOf(item->data(Qt::UserRole)));
    m_pRemove->setEnabled(true);
}

void CRaceRosterDialog::OnRemove()
{
    const int row = m_pOpponents->currentRow();
    if (row < 0)
        return;
    // takeItem hands the item over to the caller, who has to delete it.
    delete m_pOpponents->takeItem(row);
    const int n = m_pOpponents->count();
    // The entry that moved up becomes current, or the new last one: removing row 2 of 3 leaves n =
    // 2 and selects min(2, 1) = 1.
    if (n > 0)
        m_pOpponents->setCurrentRow(std::min(row, n - 1));
    m_pRemove->setEnabled(n > 0);
}

void CRaceRosterDialog::OnStartRace()
{
    CUserControls::OnUserCommand();
    // Saved before the field is built, so the choice is written even when CreateRaceField then
    // returns without a race.
    SaveRoster();
    std::vector<CMeshProperties*> records;
    GetRoster(&records);
    CRaceRoster roster(records);
    CreateRaceField(&roster);
    // Closing deletes this object, so no member may be used after it.
    if (roster.IsClosed())
        CloseRaceRosterDialog();
}

// The order matters: CreateRaceField gives entry 0 to the local user and makes bots of the rest. A
// vehicle listed several times is returned as often.
int CRaceRosterDialog::GetRoster(std::vector<CMeshProperties*>* pRoster) const
{
    pRoster->clear();
    if (m_pPlayer->currentIndex() >= 0)
        pRoster->push_back(RecordOf(m_pPlayer->currentData()));
    for (int i = 0; i < m_pOpponents->count(); ++i)
        pRoster->push_back(RecordOf(m_pOpponents->item(i)->data(Qt::UserRole)));
    return int(pRoster->size());
}

// The document is built in memory first and every node handle released. KeepUnreadRoster must run
// before Save, which replaces the file and with it whatever the dialog had not read.
void CRaceRosterDialog::SaveRoster() const
{
    CXmlDocument doc;
    XMLNODE root = doc.AddElement(nullptr, "RaceRoster", nullptr);
    XMLNODE player = doc.AddElement(root, "Player", nullptr);
    doc.SetAttribute(player, "Name", platform::ProgramText(m_pPlayer->currentText()).c_str());
    XMLNODE opponents = doc.AddElement(root, "Opponents", nullptr);
    for (int i = 0; i < m_pOpponents->count(); ++i) {
        XMLNODE o = doc.AddElement(opponents, "Opponent", nullptr);
        doc.SetAttribute(o, "Name", platform::ProgramText(m_pOpponents->item(i)->text()).c_str());
        doc.ReleaseNode(o);
    }
    doc.ReleaseNode(player);
    doc.ReleaseNode(opponents);
    doc.ReleaseNode(root);
    std::string reason;
    if (!KeepUnreadRoster(&reason)) {
        // The file keeps what it holds; this race's roster is not remembered.
        ReportFailedSave(kRosterFile, reason);
        return;
    }
    if (doc.Save(kRosterFile) != S_OK)
        ReportFailedSave(kRosterFile);
}

// Gives null for an id other than the four buttons', and for these too until Create has made them.
QPushButton* CRaceRosterDialog::GetButton(int nId) const
{
    switch (nId) {
    case kAddOpponent: return m_pAdd;
    case kRemoveOpponent: return m_pRemove;
    case kStartRace: return m_pStart;
    case kCancel: return m_pCancel;
    default: return nullptr;
    }
}

// May run twice, as the destructor calls it too; the second time there is no window left. The
// window itself goes later, from the event loop, when this object may already be freed, so its
// destroyed handler has to be disconnected here.
void CRaceRosterDialog::Destroy()
{
    if (g_pRosterDialog == this)
        g_pRosterDialog = nullptr;
    if (!m_pWindow)
        return;
    // Deleted later: this may run inside one of the window's own buttons.
    QObject::disconnect(m_closedByFrame);
    m_pWindow->hide();
    m_pWindow->deleteLater();
    m_pWindow = nullptr;
}

void OpenRaceRosterDialog(HWND hParent)
{
    if (g_pRosterDialog)
        return;
    // Set before Create, which can show message boxes while it loads the roster: an open command
    // arriving meanwhile finds the pointer set and makes no second dialog.
    g_pRosterDialog = new CRaceRosterDialog;
    g_pRosterDialog->Create(hParent);
}

// The destructor resets the pointer through Destroy, so a repeated call deletes null, which does
// nothing.
void CloseRaceRosterDialog() { delete g_pRosterDialog; }

CRaceRosterDialog* GetRaceRosterDialog() { return g_pRosterDialog; }
