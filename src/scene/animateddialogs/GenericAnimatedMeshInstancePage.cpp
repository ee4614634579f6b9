/*
 * Builds a page of Qt widgets over one figure and passes each user action straight to that figure.
 * The constructor lays out the widgets, installs PageProc for the axis control's drag messages,
 * fills the list from the figure's record and connects the checkbox and list signals last. From
 * then on the figure holds the state: the handlers write to it, and the trackbar and its text are
 * set from its speed factor. List items carry the raw addresses of the record's entries, so those
 * entries must outlive the page.
 */
#include "scene/animateddialogs/GenericAnimatedMeshInstancePage.h"

#include "app/controls/AxisControl.h"
#include "app/controls/DialogTrackbar.h"
#include "app/services/AppMessages.h"
#include "platform/win/DialogProc.h"
#include "platform/win/ShownText.h"
#include "platform/win/Window.h"
#include "scene/animated/GenericAnimatedMesh.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QSlider>

#include <cmath>
#include <strings.h>

namespace {

constexpr int kOrientationSize = 90;

// Reads back the entry address that the constructor stored under Qt::UserRole. A null item, as
// when no row is current, gives null.
CAnimationProperties* EntryOf(const QListWidgetItem* pItem)
{
    return pItem ? reinterpret_cast<CAnimationProperties*>(pItem->data(Qt::UserRole).value<quintptr>()) : nullptr;
}

} // namespace

CGenericAnimatedMeshInstancePage::CGenericAnimatedMeshInstancePage(QWidget* pParent, CGenericAnimatedMesh* pFigure)
    : QWidget(pParent), m_pFigure(pFigure)
{
    setObjectName(QString::number(kPage));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("Animation", this), 0, 0);
    auto* list = new QListWidget(this);
    list->setObjectName(QString::number(kAnimations));
    grid->addWidget(list, 1, 0, 3, 1);
    grid->addWidget(new QLabel("Orientation", this), 0, 1);
    auto* placeholder = new QWidget(this);
    placeholder->setObjectName(QString::number(kOrientation));
    placeholder->setFixedSize(kOrientationSize, kOrientationSize);
    grid->addWidget(placeholder, 1, 1);
    auto* adjust = new QCheckBox("Adjust speed", this);
    adjust->setObjectName(QString::number(kAdjustSpeed));
    grid->addWidget(adjust, 4, 0);
    auto* speed = MakeDialogTrackbar(this, kSpeed, 0, 2 * kLogScaleMiddle, Qt::Horizontal,
                                     [this](int code) { OnSpeedScroll(code, Control<QSlider>(kSpeed)->value()); });
    grid->addWidget(speed, 5, 0, 1, 2);
    auto* text = new QLabel("Speed factor", this);
    text->setObjectName(QString::number(kSpeedText));
    grid->addWidget(text, 6, 0, 1, 2);

    const HWND page = platform::HandleFromWidget(this);
    platform::SetDialogProc(page, &PageProc);
    m_pOrientation = new CAxisControl(platform::HandleFromWidget(placeholder), m_pFigure->GetWorldMatrix(), page, 0);
    CAnimatedMeshProperties* record = m_pFigure->GetProperties();
    for (CAnimationProperties* e = record ? record->GetFirstAnimation() : nullptr; e; e = e->GetNext()) {
        auto* item = new QListWidgetItem(platform::ShownText(e->GetName() ? e->GetName() : ""), list);
        item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(e)));
        // The comparison ignores case, and a null name on either side matches nothing. If two
        // entries share the name, the later one ends up current and its speed factor stays on the
        // figure.
        const char* playing = m_pFigure->GetAnimationName();
        if (playing && e->GetName() && strcasecmp(playing, e->GetName()) == 0) {
            list->setCurrentItem(item);
            m_pFigure->SetSpeedFactor(e->m_fSpeedFactor);
        }
    }
    // Runs after the loop, so that the controls show a factor the loop may just have taken from
    // the playing entry.
    UpdateSpeedControls();
    OnAdjustSpeed(m_pFigure->IsWalking());
    adjust->setChecked(m_pFigure->IsWalking());
    // Connected only now: the setCurrentItem call in the loop would otherwise run
    // OnAnimationChosen during setup and select the animation again.
    QObject::connect(adjust, &QCheckBox::clicked, this, [this](bool on) { OnAdjustSpeed(on); });
    QObject::connect(list, &QListWidget::itemSelectionChanged, this, [this] { OnAnimationChosen(); });
}

CGenericAnimatedMeshInstancePage::~CGenericAnimatedMeshInstancePage()
{
    // Taken off first, because PageProc casts the window back to this class and uses m_pFigure.
    // The page does not own the figure, which must still exist at this point.
    platform::SetDialogProc(platform::HandleFromWidget(this), nullptr);
    // The figure walks only while someone watches its page.
    m_pFigure->SetWalking(false);
}

// The static_cast holds because the constructor installs this procedure on the page's own window
// only. A drag turns the figure by the horizontal angle alone.
LRESULT CGenericAnimatedMeshInstancePage::PageProc(HWND hWnd, UINT uMsg, WPARAM, LPARAM lParam)
{
    if (uMsg != WM_APP_AXIS_DRAG)
        return 0;
    auto* page = static_cast<CGenericAnimatedMeshInstancePage*>(platform::WidgetFromHandle(hWnd));
    const auto* info = reinterpret_cast<const AXISDRAGINFO*>(lParam);
    page->m_pFigure->Turn(info->fHorizontalAngle);
    return 0;
}

void CGenericAnimatedMeshInstancePage::UpdateSpeedControls()
{
    const float speed = m_pFigure->GetSpeedFactor();
    Control<QSlider>(kSpeed)->setValue(LogScalePosition(speed));
    Control<QLabel>(kSpeedText)->setText("Speed factor: " + QString::number(double(speed)));
}

CAnimationProperties* CGenericAnimatedMeshInstancePage::SelectedEntry() const
{
    return EntryOf(Control<QListWidget>(kAnimations)->currentItem());
}

void CGenericAnimatedMeshInstancePage::OnAnimationChosen()
{
    CAnimationProperties* entry = SelectedEntry();
    if (!entry)
        return;
    m_pFigure->SelectAnimation(entry);
    UpdateSpeedControls();
}

void CGenericAnimatedMeshInstancePage::OnSpeedScroll(int nCode, int nPosition)
{
    // Codes outside this range change neither the figure nor the record.
    if (nCode < kScrollPageUp || nCode > kScrollThumbTrack)
        return;
    const float speed = LogScaleFactor(nPosition);
    m_pFigure->SetSpeedFactor(speed);
    Control<QLabel>(kSpeedText)->setText("Speed factor: " + QString::number(double(speed)));
    // The record keeps it for every later figure that plays this animation.
    if (CAnimationProperties* entry = SelectedEntry())
        entry->m_fSpeedFactor = speed;
}

void CGenericAnimatedMeshInstancePage::OnAdjustSpeed(bool bChecked)
{
    m_pFigure->SetWalking(bChecked);
    Control<QSlider>(kSpeed)->setEnabled(bChecked);
    Control<QLabel>(kSpeedText)->setEnabled(bChecked);
}
