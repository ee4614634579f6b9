/*
 * Builds the particle editor's modeless dialog and carries values between its controls and the
 * type of the preview system. Two tables tie control ids to fields of the type, and each control
 * bears its id as object name, by which Find gets it back. A user's change is written straight
 * into the type, and the vertex buffer is rebuilt where the particles themselves depend on it.
 * UpdateControls goes the other way and shows a type's values. Open has to set s_pDialog and build
 * both pages before it connects anything, because the lookups start from that pointer.
 */
#include "environment/ParticleSystemDialog.h"

#include "app/controls/TypedNumberNotice.h"
#include "app/services/AppMessages.h"
#include "app/services/MessageService.h"
#include "app/windows/ClearOfReadouts.h"
#include "environment/ParticleSystem.h"
#include "platform/win/FramePlace.h"
#include "platform/win/OpeningWindows.h"
#include "platform/win/ShownText.h"
#include "platform/win/Trackbar.h"
#include "platform/win/Window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <string>

namespace {

using FieldOf = float& (*)(CParticleSystemType&);

// One trackbar: the field it sets, its span and offset over the 0 to 100
// positions, and whether a change draws the particles anew.
struct Trackbar {
    int id;
    FieldOf field;
    // The value is position / 100 * span + offset, so offset is the lowest value and offset + span
    // the highest: 80 and -40 cover -40 to 40.
    float span;
    float offset;
    bool rebuilds;
};

// A lambda without captures converts to the plain function pointer FieldOf. A pointer to member,
// as kFlags uses, cannot reach a component inside a vector such as MinVelocity.x.
#define FIELD(expr) [](CParticleSystemType& t) -> float& { return t.expr; }
// Each id must also be built on one of the pages, since ConnectTrackbars and UpdateControls use
// the result of Find without testing it. The ids do not tell minimum from maximum: 1693 is the
// smallest start size and 1692 the largest.
const Trackbar kParticleTrackbars[] = {
    {1031, FIELD(MinVelocity.x), 80, -40, true},
    {1588, FIELD(MaxVelocity.x), 80, -40, true},
    {1688, FIELD(MinVelocity.y), 80, -40, true},
    {1689, FIELD(MaxVelocity.y), 80, -40, true},
    {1526, FIELD(MinVelocity.z), 80, -40, true},
    {1598, FIELD(MaxVelocity.z), 80, -40, true},
    {1767, FIELD(MinRandomVelocity.x), 80, -40, true},
    {1768, FIELD(MaxRandomVelocity.x), 80, -40, true},
    {1770, FIELD(MinRandomVelocity.y), 80, -40, true},
    {1769, FIELD(MaxRandomVelocity.y), 80, -40, true},
    {1771, FIELD(MinRandomVelocity.z), 80, -40, true},
    {1772, FIELD(MaxRandomVelocity.z), 80, -40, true},
    {1690, FIELD(MinLifespan), 4.9f, 0.1f, true},
    {1691, FIELD(MaxLifespan), 4.9f, 0.1f, true},
    {1693, FIELD(MinStartSize), 1.9f, 0.1f, true},
    {1692, FIELD(MaxStartSize), 1.9f, 0.1f, true},
    {1694, FIELD(MinEndSize), 1.9f, 0.1f, true},
    {1695, FIELD(MaxEndSize), 1.9f, 0.1f, true},
    {1708, FIELD(MinStartPosition.x), 40, -20, true},
    {1709, FIELD(MaxStartPosition.x), 40, -20, true},
    {1710, FIELD(MinStartPosition.y), 40, -20, true},
    {1712, FIELD(MaxStartPosition.y), 40, -20, true},
    {1713, FIELD(MinStartPosition.z), 40, -20, true},
    {1711, FIELD(MaxStartPosition.z), 40, -20, true},
    // Acceleration acts only on the graphics processor: no new particles.
    {1714, FIELD(Acceleration.x), 40, -20, false},
    {1716, FIELD(Acceleration.y), 40, -20, false},
    {1715, FIELD(Acceleration.z), 40, -20, false},
    {1697, FIELD(MinRed), 1, 0, true},
    {1698, FIELD(MaxRed), 1, 0, true},
    {1699, FIELD(MinGreen), 1, 0, true},
    {1700, FIELD(MaxGreen), 1, 0, true},
    {1701, FIELD(MinBlue), 1, 0, true},
    {1702, FIELD(MaxBlue), 1, 0, true},
    {1704, FIELD(MinAlpha), 1, 0, true},
    {1703, FIELD(MaxAlpha), 1, 0, true},
};
#undef FIELD

// The flags: check box id, field, and whether the particles change.
struct Flag {
    int id;
    // The fields are ints holding 0 or 1; UpdateControls shows a nonzero value as checked.
    int CParticleSystemType::*field;
    bool rebuilds;
};
const Flag kFlags[] = {
    {1758, &CParticleSystemType::BindVelocity, true},
    {1572, &CParticleSystemType::TerrainZ, false},
    {1464, &CParticleSystemType::Cyclical, false},
    {1717, &CParticleSystemType::SphericalDistribution, true},
};

constexpr int kCountEdit = 1674, kPlus = 1523, kMinus = 1524;

// Return or Enter typed into the control runs the reading first, and goes
// no further when the reading says so.
class EnterReads : public QObject {
public:
    // The parent owns the filter, so it lives exactly as long as the control it watches.
    EnterReads(std::function<bool()> read, QObject* pParent) : QObject(pParent), m_read(std::move(read)) {}

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(pEvent)->key();
            // A true result swallows the key, so neither the edit box nor the dialog sees it. On
            // false the key goes on: the box emits editingFinished and the dialog then closes.
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_read())
                return true;
        }
        return QObject::eventFilter(pWatched, pEvent);
    }

private:
    std::function<bool()> m_read;
};
constexpr int kColorOpList = 1647, kDestBlendList = 1696;
QString Id(int id) { return QString::number(id); }

// Searches the whole tree under the dialog, so an id must be unique across both pages and the
// buttons. The result is null while no dialog is open, or when the control with that id is not a
// T.
template <class T>
T* Find(int id)
{
    QWidget* p = CParticleSystemDialog::GetDialog();
    return p ? p->findChild<T*>(Id(id)) : nullptr;
}

// Asked for anew at each event, because a preview that runs out is replaced by another system
// while the dialog stays open. Null without a preview.
CParticleSystemType* EditedType()
{
    CParticleSystem* pPreview = CParticleSystem::GetPreview();
    return pPreview ? pPreview->GetParticleType() : nullptr;
}

void RenderOneFrame()
{
    // SendMessage returns only after the main window has handled the message, so the scene is
    // redrawn during each step of dragging the dialog.
    if (HWND hMain = CGameObject::GetMainWindow())
        SendMessage(hMain, WM_APP_RENDER_FRAME, 0, 0);
}

// The platform's trackbar as it comes: range 0 to 100, its own line and
// page sizes.
platform::Trackbar* MakeTrackbar(QWidget* pParent, int id)
{
    auto* p = new platform::Trackbar(Qt::Horizontal, pParent);
    p->setObjectName(Id(id));
    return p;
}

// A labelled pair: the upper trackbar sets the minimum, the lower the maximum.
void AddPair(QGridLayout* pGrid, int row, int column, const char* pszLabel, int idMin, int idMax, QWidget* pParent)
{
    // A pair takes two grid columns, the caption and the bars beside it. That is why the second
    // set on the movement page starts at column 2.
    pGrid->addWidget(new QLabel(platform::ShownText(pszLabel), pParent), row, column);
    auto* pBox = new QVBoxLayout;
    pBox->setSpacing(0);
    pBox->addWidget(MakeTrackbar(pParent, idMin));
    // An id of 0 means there is no second bar, as for the three accelerations, which have one
    // value and no range.
    if (idMax)
        pBox->addWidget(MakeTrackbar(pParent, idMax));
    pGrid->addLayout(pBox, row, column + 1);
}

// The dialog's window: Enter, Escape and the close box all end the editor
// the one way, with its save prompt. Enter on a focused push button never
// comes here: the button takes it, as in every dialog.
class ParticleDialogWidget : public QDialog {
public:
    explicit ParticleDialogWidget(QWidget* pParent) : QDialog(pParent) {}

protected:
    void closeEvent(QCloseEvent* pEvent) override
    {
        // Ignoring the event keeps Qt from closing the window on its own; CloseEditorDialog
        // decides what happens. Destroy hides the dialog instead of closing it, so it does not
        // come back through here.
        pEvent->ignore();
        CParticleSystem::CloseEditorDialog();
    }
    void keyPressEvent(QKeyEvent* pEvent) override
    {
        const int key = pEvent->key();
        // Left to QDialog, Escape would only hide the dialog. s_pDialog would stay set, and the
        // next Open would return without showing anything.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)
            CParticleSystem::CloseEditorDialog();
        else
            QDialog::keyPressEvent(pEvent);
    }
    void moveEvent(QMoveEvent* pEvent) override
    {
        QDialog::moveEvent(pEvent);
        RenderOneFrame();
    }
};

} // namespace

QWidget* CParticleSystemDialog::s_pDialog = nullptr;

// The inverse of ValueFor. A lifespan of 2.55 with span 4.9 and offset 0.1 gives (2.55 - 0.1) /
// 4.9 * 100 = 50. The result is neither rounded nor limited here: a velocity of 50 on a bar from
// -40 to 40 gives 112.5.
double CParticleSystemDialog::PositionFor(float fValue, float fSpan, float fOffset)
{
    return (fValue - fOffset) / fSpan * 100.0f;
}

// Position 0 gives the offset itself and 100 gives offset + span; position 50 of the lifespan bar
// gives 0.5 * 4.9 + 0.1 = 2.55.
float CParticleSystemDialog::ValueFor(int nPosition, float fSpan, float fOffset)
{
    return float(nPosition) / 100.0f * fSpan + fOffset;
}

void CParticleSystemDialog::Open()
{
    // One dialog at a time: a second call leaves the open one as it is.
    if (s_pDialog)
        return;
    QWidget* pMain = platform::WidgetFromHandle(CGameObject::GetMainWindow());
    auto* pDialog = new ParticleDialogWidget(pMain);
    // Set before the contents are built, because the Find calls below look under this pointer.
    s_pDialog = pDialog;
    pDialog->setObjectName("574");
    pDialog->setWindowTitle("Particle System Dialog");
    pDialog->setModal(false);
    auto* pLayout = new QVBoxLayout(pDialog);
    auto* pTabs = new QTabWidget(pDialog);
    pTabs->setObjectName(Id(1719));
    pTabs->addTab(BuildMovementPage(pTabs), "Movement");
    pTabs->addTab(BuildColorsPage(pTabs), "Colors");
    pTabs->setCurrentIndex(0);
    pLayout->addWidget(pTabs);
    auto* pButtons = new QHBoxLayout;
    const struct {
        int id;
        const char* text;
    } buttons[] = {{1402, "Texture"}, {1561, "Load"}, {1552, "Save"}};
    for (const auto& b : buttons) {
        auto* p = new QPushButton(platform::ShownText(b.text), pDialog);
        p->setObjectName(Id(b.id));
        pButtons->addWidget(p);
    }
    pLayout->addLayout(pButtons);
    QObject::connect(Find<QPushButton>(1402), &QPushButton::clicked, [] {
        CParticleSystem::LoadTypeTexture(EditedType(), nullptr);
    });
    QObject::connect(Find<QPushButton>(1552), &QPushButton::clicked, [] { CParticleSystem::SaveTypeToFile(); });
    QObject::connect(Find<QPushButton>(1561), &QPushButton::clicked,
                     [] { CParticleSystem::CreateFromFile(nullptr, nullptr); });
    // Needs both pages in place. It only connects the controls; their values come from
    // UpdateControls.
    ConnectTrackbars();
    // Done before show, so that the window appears in its corner and does not jump there.
    PlaceAtMainWindowCorner();
    pDialog->show();
}

QWidget* CParticleSystemDialog::BuildMovementPage(QWidget* pParent)
{
    auto* pPage = new QWidget(pParent);
    pPage->setObjectName("562");
    auto* pGrid = new QGridLayout(pPage);
    auto* pCount = new QLineEdit(pPage);
    pCount->setObjectName(Id(kCountEdit));
    // Its caption stands after its buttons.
    pCount->setAccessibleName("Particles");
    auto* pPlus = new QPushButton("+", pPage);
    pPlus->setObjectName(Id(kPlus));
    auto* pMinus = new QPushButton("-", pPage);
    pMinus->setObjectName(Id(kMinus));
    constexpr int kCountWidth = 64, kStepWidth = 28;
    pCount->setFixedWidth(kCountWidth);
    pPlus->setFixedWidth(kStepWidth);
    pMinus->setFixedWidth(kStepWidth);
    auto* pCountRow = new QHBoxLayout;
    pCountRow->addWidget(pCount);
    pCountRow->addWidget(pPlus);
    pCountRow->addWidget(pMinus);
    pCountRow->addWidget(new QLabel("Particles", pPage));
    pCountRow->addStretch();
    // The count row spans all four columns of the grid; the pairs follow from row 1.
    pGrid->addLayout(pCountRow, 0, 0, 1, 4);
    const struct {
        const char* label;
        int idMin, idMax;
    } left[] = {{"Velocity X", 1031, 1588},        {"Velocity Y", 1688, 1689},
                {"Velocity Z", 1526, 1598},        {"Random Velocity X", 1767, 1768},
                {"Random Velocity Y", 1770, 1769}, {"Random Velocity Z", 1771, 1772},
                {"StartSize ", 1693, 1692},        {"End Size", 1694, 1695}},
      right[] = {{"Start Position X", 1708, 1709}, {"Start Position Y", 1710, 1712},
                 {"Start Position Z", 1713, 1711}, {"Acceleration X", 1714, 0},
                 {"Acceleration Y", 1716, 0},      {"Acceleration Z", 1715, 0},
                 {"Lifespan", 1690, 1691}};
    int row = 1;
    for (const auto& p : left)
        AddPair(pGrid, row++, 0, p.label, p.idMin, p.idMax, pPage);
    row = 1;
    for (const auto& p : right)
        AddPair(pGrid, row++, 2, p.label, p.idMin, p.idMax, pPage);
    const struct {
        int id;
        const char* text;
    } boxes[] = {{1758, "Bind Velocity/Start Position"},
                 {1572, "Bound by terrain Z"},
                 {1464, "Cyclical"},
                 {1717, "Spherical Distribution"}};
    // The first row below the eight pairs on the left, which fill rows 1 to 8. Another pair there
    // needs this number raised, or the check boxes would share its row.
    row = 9;
    int column = 0;
    for (const auto& b : boxes) {
        auto* p = new QCheckBox(platform::ShownText(b.text), pPage);
        p->setObjectName(Id(b.id));
        pGrid->addWidget(p, row, column, 1, 2);
        // Fills the boxes two to a row: (9, 0), (9, 2), (10, 0), (10, 2). The row advances only
        // when the column has returned to 0.
        column = column == 0 ? 2 : 0;
        row += column == 0 ? 1 : 0;
    }
    // Enter reads the count first: on a text not taken as typed it stops at
    // the word said, where it would close the dialog.
    pCount->installEventFilter(new EnterReads([] { return OnCountEdited(); }, pCount));
    // Also fires when the focus leaves the box. The result matters only to the Enter filter, so it
    // is dropped here.
    QObject::connect(pCount, &QLineEdit::editingFinished, [] { OnCountEdited(); });
    QObject::connect(pPlus, &QPushButton::clicked, [] { OnCountStep(+1); });
    QObject::connect(pMinus, &QPushButton::clicked, [] { OnCountStep(-1); });
    return pPage;
}

QWidget* CParticleSystemDialog::BuildColorsPage(QWidget* pParent)
{
    auto* pPage = new QWidget(pParent);
    pPage->setObjectName("575");
    auto* pGrid = new QGridLayout(pPage);
    const struct {
        int id;
        const char* label;
        const char* items[2];
        // The number stored in the type when the item beside it is chosen: the second entry of the
        // first list stores 10.
        int data[2];
    } lists[] = {{kColorOpList, "D3DTSS_COLOROP", {"D3DTOP_MODULATE", "D3DTOP_SUBTRACT"}, {4, 10}},
                 {kDestBlendList, "D3DRS_DESTBLEND", {"D3DBLEND_ONE", "D3DBLEND_INVSRCALPHA"}, {2, 6}}};
    int row = 0;
    for (const auto& l : lists) {
        pGrid->addWidget(new QLabel(platform::ShownText(l.label), pPage), row++, 0, 1, 2);
        auto* pList = new QComboBox(pPage);
        pList->setObjectName(Id(l.id));
        for (int i = 0; i < 2; ++i)
            pList->addItem(platform::ShownText(l.items[i]), l.data[i]);
        pGrid->addWidget(pList, row++, 0, 1, 2);
        const bool bColorOp = l.id == kColorOpList;
        // activated comes only from the user's choice, so setCurrentIndex in UpdateControls does
        // not write back into the type. The flag is captured by value because the list table is
        // local to this function.
        QObject::connect(pList, &QComboBox::activated, [pList, bColorOp](int index) {
            if (CParticleSystemType* t = EditedType())
                (bColorOp ? t->ColorOp : t->DestBlend) = pList->itemData(index).toInt();
        });
    }
    const struct {
        const char* label;
        int idMin, idMax;
    } pairs[] = {{"Red", 1697, 1698}, {"Green", 1699, 1700}, {"Blue", 1701, 1702}, {"Alpha", 1704, 1703}};
    for (const auto& p : pairs)
        AddPair(pGrid, row++, 0, p.label, p.idMin, p.idMax, pPage);
    return pPage;
}

void CParticleSystemDialog::ConnectTrackbars()
{
    for (const Trackbar& bar : kParticleTrackbars) {
        // Every scroll notification sets the value the trackbar then shows,
        // also one that leaves its position where it was (a line step at an
        // end, the end of a drag).
        Find<platform::Trackbar>(bar.id)->SetNotify([&bar](int, int nPosition) {
            CParticleSystemType* t = EditedType();
            if (!t)
                return;
            // The field is written before the rebuild, since the new particles are drawn from the
            // type's current ranges. The captured bar is an entry of a static table and outlives
            // the dialog.
            bar.field(*t) = ValueFor(nPosition, bar.span, bar.offset);
            if (bar.rebuilds)
                CParticleSystem::CreateTypeVertexBuffer(t);
        });
    }
    for (const Flag& flag : kFlags) {
        QCheckBox* pBox = Find<QCheckBox>(flag.id);
        // clicked, unlike toggled, stays silent when UpdateControls calls setChecked, so showing a
        // type does not rebuild its particles.
        QObject::connect(pBox, &QCheckBox::clicked, [&flag](bool bChecked) {
            CParticleSystemType* t = EditedType();
            if (!t)
                return;
            t->*flag.field = bChecked ? 1 : 0;
            if (flag.rebuilds)
                CParticleSystem::CreateTypeVertexBuffer(t);
        });
    }
}

void CParticleSystemDialog::OnCountStep(int nStep)
{
    CParticleSystemType* t = EditedType();
    if (!t)
        return;
    // At a count of 1 the minus button leaves 1, and at kMaxParticles the plus button changes
    // nothing.
    t->NumParticles = std::clamp(t->NumParticles + nStep, 1, CParticleSystemType::kMaxParticles);
    CParticleSystem::CreateTypeVertexBuffer(t);
    CParticleSystem::UpdateEditorControls();
}

// Returns true only when the user has been told something about the text. Without a type or a box,
// with an unchanged text, or with a count taken without remark it returns false, which lets Enter
// go on to close the dialog.
bool CParticleSystemDialog::OnCountEdited()
{
    CParticleSystemType* t = EditedType();
    QLineEdit* pCount = Find<QLineEdit>(kCountEdit);
    if (!t || !pCount)
        return false;
    // The whole text, as every number the program reads, once the user
    // leaves the box or presses Enter: "12abc" is no count, where its first
    // digits would have been taken.
    const QString typed = pCount->text();
    // Leaving the box untouched costs no rebuild. It also ends the second reading after an
    // accepted Enter, when editingFinished arrives with the box already showing the new count.
    if (typed == QString::number(t->NumParticles))
        return false;
    const TypedCount read = ReadTypedCount(typed, 1, CParticleSystemType::kMaxParticles,
                                           std::clamp(t->NumParticles, 1, CParticleSystemType::kMaxParticles));
    t->NumParticles = read.count;
    CParticleSystem::CreateTypeVertexBuffer(t);
    // The box shows the count in force before a word is said of the text.
    pCount->setText(QString::number(t->NumParticles));
    // An empty outcome means there is nothing to say about the text.
    if (read.outcome.isEmpty())
        return false;
    SayOfTypedNumber(pCount, typed, read.outcome);
    return true;
}

void CParticleSystemDialog::UpdateControls(const CParticleSystemType* t)
{
    if (!s_pDialog || !t)
        return;
    // Setting positions from here emits no user action.
    Find<QLineEdit>(kCountEdit)->setText(
        QString::number(std::clamp(t->NumParticles, 1, CParticleSystemType::kMaxParticles)));
    // The table's accessors take a type they may change, but here they are only read through, so
    // the caller's type stays as it was.
    auto& edited = const_cast<CParticleSystemType&>(*t);
    for (const Trackbar& bar : kParticleTrackbars)
        platform::ShowTrackbarPosition(Find<QSlider>(bar.id), PositionFor(bar.field(edited), bar.span, bar.offset));
    // Any value other than 4 shows the second entry, and the list below does the same for anything
    // but 2. Only the display is affected; the type keeps its number.
    Find<QComboBox>(kColorOpList)->setCurrentIndex(t->ColorOp == 4 ? 0 : 1);
    Find<QComboBox>(kDestBlendList)->setCurrentIndex(t->DestBlend == 2 ? 0 : 1);
    for (const Flag& flag : kFlags)
        Find<QCheckBox>(flag.id)->setChecked(t->*flag.field != 0);
}

// Without a main window there is no corner to aim at, and the position is left to the platform.
void CParticleSystemDialog::PlaceAtMainWindowCorner()
{
    QWidget* pMain = s_pDialog->parentWidget();
    if (!pMain)
        return;
    // The dialog has not been shown yet, so its size is settled first; the placing below depends
    // on the frame's measurements.
    s_pDialog->adjustSize();
    platform::FitForOpening(s_pDialog);
    const QRect client(pMain->mapToGlobal(QPoint(0, 0)), pMain->size());
    platform::PlaceFrameTopLeft(s_pDialog, readouts::InCornerClearOfMainView(client, platform::FrameSize(s_pDialog)));
}

void CParticleSystemDialog::Destroy()
{
    if (!s_pDialog)
        return;
    QWidget* pDialog = s_pDialog;
    // Cleared before hiding, so that a handler set off by the hiding, such as the count box losing
    // the focus, finds no control and does nothing.
    s_pDialog = nullptr;
    pDialog->hide();
    // Destruction waits for the event loop, because the call may come from the dialog's own close
    // or key handler, which is then still running.
    pDialog->deleteLater();
}
