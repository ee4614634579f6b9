/*
 * Edits one record in place: every control maps its raw position to a record value and writes it
 * there at once. The constructor builds the groups, then Fill sets the controls from the record,
 * and afterwards the scroll, step and click handlers carry changes the other way. Controls are
 * found again by their numeric id, kept as object name, so the same id has to be used in building,
 * filling and handling. Scale and face changes also make the record's mesh rebuild its bounding
 * box, while brightness, origin and class just store a number.
 */
#include "scene/animateddialogs/AnimatedMeshMeshPage.h"

#include "app/controls/ControlsAtTop.h"
#include "app/controls/DialogTrackbar.h"
#include "app/controls/InfoWindow.h"
#include "app/controls/ArrowsOnly.h"
#include "app/controls/ValueSpinner.h"
#include "app/services/AppMessages.h"
#include "app/services/MessageService.h"
#include "platform/win/ShownText.h"
#include "platform/win/Trackbar.h"
#include "platform/win/Window.h"
#include "scene/animated/AnimatedMesh.h"
#include "scene/animated/AnimatedMeshClasses.h"
#include "scene/animated/AnimatedMeshObject.h"
#include "scene/animated/AnimatedMeshProperties.h"
#include "scene/math/MathUtil.h"
#include "scene/objects/GameObject.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

#include <cmath>

namespace {

constexpr float kQuarterTurn = 1.5707964f;

// The quarter turns of the rotation buttons, in button order.
constexpr float kTurns[6][3] = {
    {kQuarterTurn, 0, 0}, {-kQuarterTurn, 0, 0}, {0, -kQuarterTurn, 0},
    {0, kQuarterTurn, 0}, {0, 0, -kQuarterTurn}, {0, 0, kQuarterTurn},
};

// Which face each up-down control moves: axis and whether it is the maximum.
struct BoxFace {
    int nControl;
    int nAxis;
    bool bMax;
    const char* pszLabel;
};
// The order sets the layout, two faces to a row, and nothing else: OnBoxStep finds its entry by
// control id.
constexpr BoxFace kFaces[] = {
    {CAnimatedMeshMeshPage::kBoxMaxX, 0, true, "Front"}, {CAnimatedMeshMeshPage::kBoxMinX, 0, false, "Back"},
    {CAnimatedMeshMeshPage::kBoxMinY, 1, false, "Left"}, {CAnimatedMeshMeshPage::kBoxMaxY, 1, true, "Right"},
    {CAnimatedMeshMeshPage::kBoxMaxZ, 2, true, "Top"},   {CAnimatedMeshMeshPage::kBoxMinZ, 2, false, "Bottom"},
};

// The two arrows of the rotation buttons: a three-quarter circle with its
// head at the end, turning one way or the other.
QIcon RotationArrow(bool bClockwise)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1.5));
    // The painter applies the later call to a point first: x becomes x - 16, then 16 - x. The
    // head's tip at 12 lands on 4, so the picture is mirrored within its 16 pixels.
    if (bClockwise)
        painter.scale(-1, 1), painter.translate(-16, 0);
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock. This
    // one starts at the top and runs 270 degrees through left and bottom to the right, which
    // leaves the upper right quarter open for the head.
    painter.drawArc(QRectF(3, 3, 10, 10), 90 * 16, 270 * 16);
    QPainterPath head;
    head.moveTo(8, 0.5);
    head.lineTo(12, 3);
    head.lineTo(8, 5.5);
    head.closeSubpath();
    painter.fillPath(head, Qt::black);
    return QIcon(pixmap);
}

// The largest scale at the top.
int ScalePosition(float fScale) { return 2 * kLogScaleMiddle - LogScalePosition(fScale); }

// Tests one unbroken range, so it relies on the numeric order of the scroll codes. A code outside
// it leaves the record unchanged.
bool IsMoveCode(int nCode) { return nCode >= kScrollPageUp && nCode <= kScrollThumbTrack; }

} // namespace

// The record must not be null and must outlive the page: the pointer is kept as given and Fill
// reads through it at once. The grid has to exist before the builders run, since they fetch it
// with layout(), and the builders have to run before Fill, which looks their controls up.
CAnimatedMeshMeshPage::CAnimatedMeshMeshPage(QWidget* pParent, CAnimatedMeshProperties* pRecord)
    : QWidget(pParent), m_pRecord(pRecord)
{
    setObjectName(QString::number(kPage));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("Properties name:", this), 0, 0);
    grid->addWidget(new QLabel("Mesh file:", this), 1, 0);
    grid->addWidget(new QLabel("Effects file:", this), 2, 0);
    int row = 0;
    // The ids stand in the order of the three captions above, rows 0 to 2.
    for (int id : {kName, kMeshFile, kEffectFile}) {
        auto* text = new QLabel(this);
        text->setObjectName(QString::number(id));
        grid->addWidget(text, row++, 1, 1, 3);
    }
    grid->addWidget(new QLabel("Class:", this), 3, 0);
    auto* classes = new QComboBox(this);
    classes->setObjectName(QString::number(kClass));
    grid->addWidget(classes, 3, 1, 1, 3);
    BuildTransformGroup();
    BuildTrackbars();
    BuildBoxGroup();
    // Given the height of a taller Instance page, the page keeps its
    // controls together at its top and its bars at their own length.
    KeepControlsAtTop(grid);
    Fill();
    // Qt emits activated for a user's choice only, so filling the list does not write to the
    // record. The class number comes from the entry's data, not from its row.
    QObject::connect(classes, &QComboBox::activated, this, [this, classes] {
        if (classes->currentIndex() >= 0)
            m_pRecord->m_nClass = classes->currentData().toInt();
    });
}

// The arrow icons go with their buttons.
CAnimatedMeshMeshPage::~CAnimatedMeshMeshPage() = default;

void CAnimatedMeshMeshPage::BuildTransformGroup()
{
    auto* group = new QGroupBox("Transformation", this);
    auto* layout = new QGridLayout(group);
    const char* axes[] = {"x", "y", "z"};
    const QIcon arrows[] = {RotationArrow(false), RotationArrow(true)};
    // i / 2 picks the axis and row, i % 2 the arrow and column. For i = 3 that is id 1206, the
    // second button of the y row, which has an arrow but no letter.
    for (int i = 0; i < 6; ++i) {
        const int id = kRotateFirst + i;
        auto* button = new QPushButton(arrows[i % 2], platform::ShownText(i % 2 == 0 ? axes[i / 2] : ""), group);
        button->setObjectName(QString::number(id));
        QObject::connect(button, &QPushButton::clicked, this, [this, id] { Rotate(id); });
        layout->addWidget(button, i / 2, i % 2);
    }
    auto* hint = new QLabel("Press buttons to rotate specified axis by 90 degrees.", group);
    hint->setWordWrap(true);
    layout->addWidget(hint, 3, 0, 1, 2);
    // The group stands as tall as the track bars beside it: its buttons keep
    // together at its top.
    KeepControlsAtTop(layout);
    static_cast<QGridLayout*>(this->layout())->addWidget(group, 4, 0, 2, 2);
}

void CAnimatedMeshMeshPage::BuildTrackbars()
{
    auto* grid = static_cast<QGridLayout*>(layout());
    auto add = [this, grid](int id, const char* label, int max, int column, void (CAnimatedMeshMeshPage::*on)(int, int)) {
        // The slider is looked up by id when it reports, because its pointer is not yet assigned
        // while this lambda is being made.
        QSlider* slider = MakeDialogTrackbar(this, id, 0, max, Qt::Vertical,
                                    [this, on, id](int code) { (this->*on)(code, Control<QSlider>(id)->value()); });
        grid->addWidget(new QLabel(platform::ShownText(label), this), 4, column);
        // At its own length under its caption, however tall the
        // Transformation group beside it stands.
        grid->addWidget(slider, 5, column, Qt::AlignTop);
    };
    // Twice the middle is the full range, so mirroring a position as 2 * kLogScaleMiddle -
    // position cannot leave it.
    add(kScale, "Scale", 2 * kLogScaleMiddle, 2, &CAnimatedMeshMeshPage::OnScaleScroll);
    add(kBrightness, "Brightness", 1000, 3, &CAnimatedMeshMeshPage::OnBrightnessScroll);
    add(kOrigin, "Origin", 1000, 4, &CAnimatedMeshMeshPage::OnOriginScroll);
    auto* reset = new QPushButton("Brt", this);
    reset->setObjectName(QString::number(kBrightnessReset));
    // Under the bar it resets, its caption above it.
    grid->addWidget(reset, 6, 3);
    // The record is set directly, so the reset does not depend on setValue reporting a scroll. 500
    // is the position of brightness 0.
    QObject::connect(reset, &QPushButton::clicked, this, [this] {
        m_pRecord->m_fBrightness = 0;
        Control<QSlider>(kBrightness)->setValue(500);
    });
}

void CAnimatedMeshMeshPage::BuildBoxGroup()
{
    auto* group = new QGroupBox("Bounding box", this);
    auto* layout = new QGridLayout(group);
    int i = 0;
    // Label and spinner take two columns per face: "Right", with i = 3, goes to row 1, columns 2
    // and 3.
    for (const BoxFace& face : kFaces) {
        const int id = face.nControl;
        auto* updown = new CValueSpinner(group, nullptr, [this, id](int nDirection) { OnBoxStep(id, nDirection); });
        updown->setObjectName(QString::number(id));
        // Arrows only: the position is no value the author sets.
        ShowArrowsOnly(updown);
        layout->addWidget(new QLabel(platform::ShownText(face.pszLabel), group), i / 2, (i % 2) * 2);
        layout->addWidget(updown, i / 2, (i % 2) * 2 + 1);
        ++i;
    }
    auto* show = new QCheckBox("Show", group);
    show->setObjectName(QString::number(kShowBox));
    // The flag is a static of CAnimatedMeshObject, not part of the record, so it is not tied to
    // the figure shown.
    QObject::connect(show, &QCheckBox::toggled, this, [](bool on) { CAnimatedMeshObject::SetShowBoundingBox(on); });
    layout->addWidget(show, 3, 0, 1, 4);
    static_cast<QGridLayout*>(this->layout())->addWidget(group, 7, 0, 1, 5);
}

void CAnimatedMeshMeshPage::Fill()
{
    const CAnimatedMeshProperties& r = *m_pRecord;
    Control<QLabel>(kName)->setText(platform::ShownText(r.m_pszName));
    Control<QLabel>(kMeshFile)->setText(platform::ShownText(r.m_pszMeshName));
    Control<QLabel>(kEffectFile)->setText(platform::ShownText(r.m_pszEffectName));
    Control<QSlider>(kScale)->setValue(ScalePosition(r.m_fScalingFactor));
    // The inverse of OnBrightnessScroll: brightness 1 is position 0, 0 is 500 and -1 is 1000. A
    // value of 0.25 gives 500 - 125 = 375, which reads back as 0.625 * 2 - 1 = 0.25.
    platform::ShowTrackbarPosition(Control<QSlider>(kBrightness), 500 - std::trunc(r.m_fBrightness * 1000 / 2));
    // Runs backwards as well: an origin factor of 0.25 stands at 750, and OnOriginScroll turns
    // that into 1 - 0.75 again.
    platform::ShowTrackbarPosition(Control<QSlider>(kOrigin), (1 - r.m_fOriginFactor) * 1000);
    Control<QCheckBox>(kShowBox)->setChecked(CAnimatedMeshObject::GetShowBoundingBox());
    FillAnimatedMeshClassList(Control<QComboBox>(kClass), r.m_nClass);
}

void CAnimatedMeshMeshPage::Rotate(int nButton)
{
    const int i = nButton - kRotateFirst;
    if (i < 0 || i >= 6)
        return;
    // The order of signs differs by axis: button 1203 turns x by plus a quarter, but 1205 and 1207
    // turn y and z by minus a quarter.
    MatrixRotateWorldAxes(&m_pRecord->m_matTransform, kTurns[i][0], kTurns[i][1], kTurns[i][2]);
    // Quarter turns stay exact however many are made.
    MatrixSnapAxes(&m_pRecord->m_matTransform);
}

void CAnimatedMeshMeshPage::OnScaleScroll(int nCode, int nPosition)
{
    // The info window lasts for one drag: the first track code makes it, later ones reuse it, and
    // the thumb's final position code drops it.
    if (nCode == kScrollThumbPosition)
        m_pScaleInfo.reset();
    else if (nCode == kScrollThumbTrack && !m_pScaleInfo)
        ShowScaleInfoWindow();
    if (!IsMoveCode(nCode))
        return;
    // Undoes the mirroring of ScalePosition, so position 0 stands for the largest scale.
    const float scale = LogScaleFactor(2 * kLogScaleMiddle - nPosition);
    UpdateScaleInfoWindow(scale);
    // The box is kept in scaled units: it grows and shrinks with the figure.
    // A record read without its scale has none to grow from, and its box
    // stays as it is rather than turning infinite.
    const float ratio = scale / m_pRecord->m_fScalingFactor;
    if (std::isfinite(ratio) && ratio > 0) {
        m_pRecord->m_vBoundingBoxMin *= ratio;
        m_pRecord->m_vBoundingBoxMax *= ratio;
    }
    // Stored only now, because the ratio above needs the old factor. Going from 2 to 3 gives a
    // ratio of 1.5, and a face at 4 moves to 6.
    m_pRecord->m_fScalingFactor = scale;
    RebuildBox();
}

void CAnimatedMeshMeshPage::ShowScaleInfoWindow()
{
    m_pScaleInfo = std::make_unique<CInfoWindow>(platform::HandleFromWidget(this), CInfoWindow::kLeftOfPoint);
}

void CAnimatedMeshMeshPage::UpdateScaleInfoWindow(float fScale)
{
    if (!m_pScaleInfo)
        return;
    // The corner is in this page's coordinates, and the info window was made with this page's
    // handle.
    const QPoint corner = Control<QSlider>(kScale)->geometry().topLeft();
    m_pScaleInfo->SetNumber(fScale, corner.x(), corner.y());
}

void CAnimatedMeshMeshPage::OnBrightnessScroll(int nCode, int nPosition)
{
    // Maps 0 .. 1000 to 1 .. -1, so one position is worth 0.002.
    if (IsMoveCode(nCode))
        m_pRecord->m_fBrightness = (1000 - nPosition) / 1000.0f * 2 - 1;
}

void CAnimatedMeshMeshPage::OnOriginScroll(int nCode, int nPosition)
{
    if (IsMoveCode(nCode))
        m_pRecord->m_fOriginFactor = 1 - nPosition / 1000.0f;
}

void CAnimatedMeshMeshPage::OnBoxStep(int nControl, int nDirection)
{
    for (const BoxFace& face : kFaces) {
        if (face.nControl != nControl)
            continue;
        // The corners are indexed as arrays of three floats, x, y, z, which is why nAxis must stay
        // within 0 .. 2.
        float* min = &m_pRecord->m_vBoundingBoxMin.x;
        float* max = &m_pRecord->m_vBoundingBoxMax.x;
        // Taken from the present extent at every step: a box from -1 to 4 gives 0.1, so a step up
        // moves "Front" to 4.1 or "Back" to -1.1. A step inward leaves 98 percent of the extent,
        // so the faces do not cross.
        const float step = kBoxStep * (max[face.nAxis] - min[face.nAxis]);
        // A step up moves the face outward, a step down inward.
        const float outward = nDirection > 0 ? step : -step;
        (face.bMax ? max[face.nAxis] += outward : min[face.nAxis] -= outward);
        break;
    }
    RebuildBox();
    // Asks for a frame right away, so the moved face shows while the author is still clicking.
    if (HWND main = CGameObject::GetMainWindow())
        SendMessage(main, WM_APP_RENDER_FRAME, 0, 0);
}

void CAnimatedMeshMeshPage::RebuildBox()
{
    // Without a mesh there is nothing to rebuild, and the new values simply stay in the record.
    if (CAnimatedMesh* mesh = m_pRecord->GetAnimatedMesh())
        mesh->RebuildBoundingBox();
}
