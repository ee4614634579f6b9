#include "app/script/ScriptWindow.h"

#include "app/controls/ArrowsOnly.h"
#include "app/controls/NumberSpinBox.h"
#include "app/controls/ReadOnlyGround.h"
#include "app/script/EventTimeDialog.h"
#include "app/script/Scenario.h"
#include "platform/win/FramePlace.h"
#include "platform/win/ShownText.h"
#include "platform/win/Trackbar.h"
#include "platform/win/Window.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>


namespace {

constexpr const char* kCaption = "Scrub forward";
// Layout in pixels: rows top down, the list last.
constexpr int kWidth = 400;
constexpr int kMargin = 6;
constexpr int kRowHeight = 24;
constexpr int kTrackbarTop = 6;
constexpr int kTimeTop = 36;
constexpr int kButtonsTop = 66;
constexpr int kEditRowTop = 96;
constexpr int kListTop = 126;
constexpr int kListHeight = 140;
constexpr int kCaptionGap = 4;
constexpr int kBottomGap = 10;
constexpr int kScriptMinutesRange = 30000;
// How much paler than the selection colour a focused control's ground is.
constexpr int kFocusLighter = 170;

} // namespace

CScriptWindow::CScriptWindow(QWidget* pOwner) : QWidget(pOwner, Qt::Tool)
{
    setObjectName("ScriptWindow");
    setWindowTitle(platform::ShownText(kCaption));
    setAttribute(Qt::WA_DeleteOnClose);
    BuildControls();
    ConnectControls();
    setFixedSize(kWidth, kButtonsTop + kRowHeight + kBottomGap);
}

CScriptWindow::~CScriptWindow()
{
    const QPoint topLeft = pos();
    CScenario::OnScriptWindowDestroyed(POINT{topLeft.x(), topLeft.y()});
}

void CScriptWindow::BuildControls()
{
    const int inner = kWidth - 2 * kMargin;
    // As computing the script's times sets it: line size 0, page size 1.
    m_pTrackbar = new platform::Trackbar(Qt::Horizontal, this);
    m_pTrackbar->setObjectName("ScriptTrackbar");
    m_pTrackbar->setRange(0, kTrackbarRange);
    m_pTrackbar->SetLineSize(0);
    m_pTrackbar->SetPageSize(1);
    m_pTrackbar->setGeometry(kMargin, kTrackbarTop, inner, kRowHeight);

    BuildTimeRow();

    const int half = (inner - kMargin) / 2;
    m_pRun = new QPushButton("Pause", this);
    m_pRun->setGeometry(kMargin, kButtonsTop, half, kRowHeight);
    m_pExpand = new QPushButton("Edit script >>", this);
    m_pExpand->setGeometry(2 * kMargin + half, kButtonsTop, half, kRowHeight);

    const int third = (inner - 2 * kMargin) / 3;
    m_pEdit = new QPushButton("Edit", this);
    m_pEdit->setGeometry(kMargin, kEditRowTop, third, kRowHeight);
    m_pDelete = new QPushButton("Delete", this);
    m_pDelete->setGeometry(2 * kMargin + third, kEditRowTop, third, kRowHeight);
    m_pSave = new QPushButton("Save", this);
    m_pSave->setGeometry(3 * kMargin + 2 * third, kEditRowTop, third, kRowHeight);
    m_pList = new QListWidget(this);
    m_pList->setGeometry(kMargin, kListTop, inner, kListHeight);
    m_pEdit->setEnabled(false);
    m_pDelete->setEnabled(false);
    // The controls that do take the keys say so plainly, however the focus
    // came to them (the style marks only a focus reached by the keyboard).
    m_pTrackbar->installEventFilter(this);
    m_pList->installEventFilter(this);
}

void CScriptWindow::BuildTimeRow()
{
    // The arrows step the time when clicked but, like the arrows they stand
    // for, never take the keys from the 3-D view; the time shows between
    // them, not beside each. Each is named beside it: two bare pairs of
    // arrows either side of the time would not say which is which.
    auto* minutesCaption = new QLabel("Minutes", this);
    m_pMinutes = new CNumberSpinBox(this);
    ShowArrowsOnly(m_pMinutes, ArrowsClick::kLeavesKeyboard);
    m_pMinutes->setRange(0, kScriptMinutesRange);
    m_pTime = new QLineEdit(this);
    m_pTime->setObjectName("ScriptTime");
    m_pTime->setReadOnly(true);
    ShowReadOnlyGround(m_pTime);
    m_pTime->setAlignment(Qt::AlignCenter);
    m_pSeconds = new CNumberSpinBox(this);
    ShowArrowsOnly(m_pSeconds, ArrowsClick::kLeavesKeyboard);
    m_pSeconds->setRange(-1, 60);
    auto* secondsCaption = new QLabel("Seconds", this);
    // Left to right: caption, arrows, the time in what is left, arrows,
    // caption.
    const int arrows = m_pMinutes->maximumWidth();
    const int minutesWidth = minutesCaption->sizeHint().width();
    const int secondsWidth = secondsCaption->sizeHint().width();
    int x = kMargin;
    minutesCaption->setGeometry(x, kTimeTop, minutesWidth, kRowHeight);
    x += minutesWidth + kCaptionGap;
    m_pMinutes->setGeometry(x, kTimeTop, arrows, kRowHeight);
    x += arrows + kMargin;
    const int timeWidth = kWidth - kMargin - secondsWidth - kCaptionGap - arrows - kMargin - x;
    m_pTime->setGeometry(x, kTimeTop, timeWidth, kRowHeight);
    x += timeWidth + kMargin;
    m_pSeconds->setGeometry(x, kTimeTop, arrows, kRowHeight);
    x += arrows + kCaptionGap;
    secondsCaption->setGeometry(x, kTimeTop, secondsWidth, kRowHeight);
}

bool CScriptWindow::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pEvent->type() == QEvent::FocusIn || pEvent->type() == QEvent::FocusOut) {
        auto* control = static_cast<QWidget*>(pWatched);
        const bool focused = pEvent->type() == QEvent::FocusIn;
        QPalette palette = control->palette();
        palette.setColor(QPalette::Window, focused ? palette.color(QPalette::Highlight).lighter(kFocusLighter)
                                                   : this->palette().color(QPalette::Window));
        control->setPalette(palette);
        control->setAutoFillBackground(focused);
        control->update();
    }
    return QWidget::eventFilter(pWatched, pEvent);
}

void CScriptWindow::ConnectControls()
{
    // Page steps, dragging and letting go of the thumb scrub; line steps,
    // Home and End leave the thumb where it is.
    m_pTrackbar->SetNotify([this](int nCode, int nPosition) {
        if (!m_bFilling && nCode >= TB_PAGEUP && nCode <= TB_THUMBTRACK)
            CScenario::ScrubToTrackbar(nPosition);
    }, kTrackbarPageAndThumb);
    connect(m_pMinutes, &QSpinBox::valueChanged, this, [this] { OnArrowsStepped(); });
    connect(m_pSeconds, &QSpinBox::valueChanged, this, [this] { OnArrowsStepped(); });
    connect(m_pRun, &QPushButton::clicked, this, [] { CScenario::ToggleScriptRunning(); });
    connect(m_pExpand, &QPushButton::clicked, this, [] { CScenario::ToggleScriptExpanded(); });
    connect(m_pSave, &QPushButton::clicked, this, [] { CScenario::SaveAs(); });
    connect(m_pEdit, &QPushButton::clicked, this, [this] { EditSelectedEvent(); });
    connect(m_pDelete, &QPushButton::clicked, this, [this] { CScenario::DeleteScriptEvent(GetSelectedSerial()); });
    connect(m_pList, &QListWidget::itemSelectionChanged, this, [this] { OnSelectionChanged(); });
    connect(m_pList, &QListWidget::itemDoubleClicked, this, [this] { EditSelectedEvent(); });
}

void CScriptWindow::OnArrowsStepped()
{
    if (!m_bFilling)
        CScenario::ScrubToMinutes(m_pMinutes->value(), m_pSeconds->value());
}

void CScriptWindow::SetRunning(bool bRunning) { m_pRun->setText(bRunning ? QString("Pause") : QString("Run")); }

void CScriptWindow::SetExpanded(bool bExpanded)
{
    m_pExpand->setText(bExpanded ? "Edit script <<" : "Edit script >>");
    const int bottom = bExpanded ? kListTop + kListHeight : kButtonsTop + kRowHeight;
    // Collapsed, the list's row would show as a sliver under the buttons.
    for (QWidget* control : {static_cast<QWidget*>(m_pEdit), static_cast<QWidget*>(m_pDelete),
                             static_cast<QWidget*>(m_pSave), static_cast<QWidget*>(m_pList)})
        control->setVisible(bExpanded);
    // Fixed both ways: the controls sit where they are placed, and a window
    // that could be resized would get a handle along its lower edge from
    // the window manager, which reads as the edge of the hidden row.
    setFixedSize(kWidth, bottom + kBottomGap);
    if (isVisible())
        platform::KeepOnScreen(this);
}

void CScriptWindow::ShowTime(float fTime, float fLength)
{
    m_bFilling = true;
    m_pTime->setText(platform::ShownText(FormatScriptTime(fTime)));
    platform::ShowTrackbarPosition(m_pTrackbar, fTime * kTrackbarRange / fLength);
    const int whole = int(fTime);
    m_pMinutes->setValue(whole / 60);
    m_pSeconds->setValue(whole % 60);
    m_bFilling = false;
}

void CScriptWindow::FillList(int nSelectSerial)
{
    m_bFilling = true;
    m_pList->clear();
    for (int i = 0; i < CScenario::GetEventCount(); ++i) {
        const SCRIPTEVENT* pEvent = CScenario::GetEvent(i);
        auto* pItem = new QListWidgetItem(platform::ShownText(DescribeScriptEvent(*pEvent)), m_pList);
        pItem->setData(Qt::UserRole, pEvent->nSerial);
        if (pEvent->nSerial == nSelectSerial)
            m_pList->setCurrentItem(pItem);
    }
    m_bFilling = false;
    OnSelectionChanged();
}

int CScriptWindow::GetSelectedSerial() const
{
    const QList<QListWidgetItem*> selected = m_pList->selectedItems();
    return selected.isEmpty() ? 0 : selected.first()->data(Qt::UserRole).toInt();
}

void CScriptWindow::OnSelectionChanged()
{
    const bool selected = GetSelectedSerial() != 0;
    m_pEdit->setEnabled(selected);
    m_pDelete->setEnabled(selected);
}

void CScriptWindow::EditSelectedEvent()
{
    const int index = CScenario::FindEventBySerial(GetSelectedSerial());
    if (index < 0)
        return;
    CScenario::StopScript();
    setEnabled(false);
    auto* pDialog = new CEventTimeDialog(this, CScenario::GetEvent(index)->nSerial,
                                         CScenario::GetEvent(index)->fStartTime);
    const QPoint centre = m_pList->mapToGlobal(m_pList->rect().center());
    platform::PlaceFrameTopLeft(pDialog, centre - QPoint(pDialog->width() / 2, pDialog->height() / 2));
    pDialog->show();
}
