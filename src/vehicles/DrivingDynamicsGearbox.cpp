// The editor's "Gearbox" page: the number of forward gears and, per shift
// row, the speed factors at which the gearbox shifts up and down; and the
// empty "Bot Driver" page.
#include "vehicles/DrivingDynamicsDialog.h"

#include "app/controls/ArrowsOnly.h"
#include "app/controls/NumberSpinBox.h"
#include "app/controls/ReadOnlyGround.h"
#include "platform/win/ShownText.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QWidget>

namespace {

constexpr int kGearCountEdit = 1260;
constexpr int kGearCountUpDown = 1261;
// With the most gears this allows, six, all kGearRows shift rows are in use; with the fewest,
// three, just the first two are.
constexpr int kMinGears = 3;
constexpr int kMaxGears = 6;
constexpr float kFactorScale = 1000;

// One line of the shift table: its caption and the ids by which its widgets are found again on the
// page.
struct ShiftRow {
    const char* label;
    int labelId; // 0: always shown, no id
    // Indexed with kUpshiftColumn and kDownshiftColumn, so the order of the two ids has to follow
    // those constants.
    int trackbar[2]; // upshift, downshift
};

// The first two rows have no label id because RowShown keeps them visible for any gear count, so
// their labels never need finding again.
const ShiftRow kShiftRows[CDrivingDynamicsDialog::kGearRows] = {
    {"Low gear", 0, {1031, 1032}},     {"Second gear", 0, {1033, 1034}}, {"Third gear", 1262, {1035, 1266}},
    {"Fourth gear", 1263, {1037, 1038}}, {"Fifth gear", 1264, {1039, 1040}},
};

// A vehicle with N gears shifts between them in N - 1 rows.
bool RowShown(int nRow, int nGears) { return nRow < 2 || nGears >= nRow + 2; }

// Returns the record's own array for the column, indexed by shift row, so a write through the
// pointer changes the edited record at once.
float* Column(DRIVINGDYNAMICS* dd, int nColumn)
{
    return nColumn == CDrivingDynamicsDialog::kUpshiftColumn ? dd->UpshiftSpeedFactor : dd->DownshiftSpeedFactor;
}

// The trackbar is looked up by its id as object name within the given page. The result is null
// when the page has no such child, which the callers check for.
QSlider* Trackbar(const QWidget* pPage, int nRow, int nColumn)
{
    return pPage->findChild<QSlider*>(QString::number(kShiftRows[nRow].trackbar[nColumn]));
}

// The inverse of the division in the trackbar callback: a factor of 0.75 stands at position 750,
// and position 750 gives 0.75 back.
double FactorPosition(float fFactor) { return fFactor * kFactorScale; }

} // namespace

QWidget* CDrivingDynamicsDialog::BuildGearboxPage()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    auto* caption = new QLabel("Forward gears", page);
    grid->addWidget(caption, 0, 0);
    // The count and its arrows stand together as one control, which the
    // caption names.
    auto* counter = new QHBoxLayout;
    counter->setSpacing(0);
    auto* count = new QLineEdit(page);
    count->setObjectName(QString::number(kGearCountEdit));
    count->setReadOnly(true);
    ShowReadOnlyGround(count);
    count->setMaximumWidth(40);
    counter->addWidget(count);
    auto* updown = new CNumberSpinBox(page);
    caption->setBuddy(updown);
    updown->setObjectName(QString::number(kGearCountUpDown));
    updown->setRange(kMinGears, kMaxGears);
    // The spin box clamps to its range, so the edit below takes its text from value() and not from
    // the record; that way both parts of the control show the same number.
    updown->setValue(m_pDynamics->ForwardGears);
    // Arrows only: the count shows in the edit beside them.
    ShowArrowsOnly(updown);
    count->setText(QString::number(updown->value()));
    counter->addWidget(updown);
    counter->addStretch();
    grid->addLayout(counter, 0, 1);
    grid->addWidget(new QLabel("Upshift speed", page), 1, 1);
    grid->addWidget(new QLabel("Downshift speed", page), 1, 2);
    for (int row = 0; row < kGearRows; ++row) {
        auto* label = new QLabel(platform::ShownText(kShiftRows[row].label), page);
        if (kShiftRows[row].labelId)
            label->setObjectName(QString::number(kShiftRows[row].labelId));
        // Grid row 0 holds the gear count and row 1 the column headings, so shift row 0 lands in
        // grid row 2.
        grid->addWidget(label, row + 2, 0);
        for (int column : {kUpshiftColumn, kDownshiftColumn}) {
            const double position = FactorPosition(Column(m_pDynamics, column)[row]);
            // The callback captures row and column by value because it outlives the loop. It works
            // on the record first and then returns the factor for the trackbar.
            grid->addWidget(AddTrackbar(page, kShiftRows[row].trackbar[column], 0, 1000, position,
                                        [this, row, column](int nPosition) {
                                            const float factor = float(nPosition) / kFactorScale;
                                            Column(m_pDynamics, column)[row] = factor;
                                            // The factor must already be in the record here, as
                                            // EnforceShiftOrder reads the moved value from there.
                                            EnforceShiftOrder(row, column);
                                            return factor;
                                        }),
                            row + 2, column + 1);
        }
    }
    UpdateGearRows(page);
    // Connected after the initial setValue, so filling in the page does not run OnGearCount. The
    // receiver is the connection's context: once it is destroyed, the lambda with its captured
    // dialog is no longer called.
    QObject::connect(updown, &QSpinBox::valueChanged, m_pReceiver.get(), [this](int nGears) { OnGearCount(nGears); });
    return page;
}

void CDrivingDynamicsDialog::OnGearCount(int nGears)
{
    QWidget* page = m_pPage[kGearboxPage];
    // Stored before UpdateGearRows runs, since that reads the gear count from the record and not
    // from the control.
    m_pDynamics->ForwardGears = nGears;
    if (auto* count = page->findChild<QLineEdit*>(QString::number(kGearCountEdit)))
        count->setText(QString::number(nGears));
    UpdateGearRows(page);
}

// Shows the rows the gear count needs and resets the others, in the record as well as on the
// trackbars. The reset is lasting: going from six gears to four and back to six leaves the fourth
// and fifth gear rows at 1.0, not at their earlier factors.
void CDrivingDynamicsDialog::UpdateGearRows(QWidget* pPage)
{
    for (int row = 0; row < kGearRows; ++row) {
        // Row 2 needs four gears, row 3 five and row 4 six; with four gears rows 0 to 2 are shown.
        const bool shown = RowShown(row, m_pDynamics->ForwardGears);
        if (const int id = kShiftRows[row].labelId)
            if (auto* label = pPage->findChild<QLabel*>(QString::number(id)))
                label->setVisible(shown);
        for (int column : {kUpshiftColumn, kDownshiftColumn}) {
            QSlider* trackbar = Trackbar(pPage, row, column);
            if (trackbar)
                trackbar->setVisible(shown);
            if (shown)
                continue;
            // An unused row shifts at full speed.
            Column(m_pDynamics, column)[row] = 1.0f;
            if (trackbar)
                trackbar->setValue(FactorPosition(1.0f));
        }
    }
}

void CDrivingDynamicsDialog::EnforceShiftOrder(int nRow, int nColumn)
{
    if (nRow < 0 || nRow >= kGearRows)
        return;
    float* factors = Column(m_pDynamics, nColumn);
    const float moved = factors[nRow];
    for (int row = 0; row < kGearRows; ++row) {
        // Lower rows may not exceed the moved factor and higher rows may not be below it. Equal
        // factors count as in order, and the moved row itself is never touched.
        const bool outOfOrder = row < nRow ? factors[row] > moved : row > nRow && factors[row] < moved;
        if (!outOfOrder)
            continue;
        // The record is corrected even when the trackbar is not found; the trackbar then just
        // follows it.
        factors[row] = moved;
        if (QSlider* trackbar = Trackbar(m_pPage[kGearboxPage], row, nColumn))
            trackbar->setValue(FactorPosition(moved));
    }
}

QWidget* CDrivingDynamicsDialog::BuildBotDriverPage() { return new QWidget; }
