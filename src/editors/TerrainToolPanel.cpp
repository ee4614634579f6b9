/*
 * Builds the tool panel's controls, reads them on demand and runs the two pop-up sliders. The
 * edits' text is the one store for Height and Range: a slider's value arrives at DialogProc,
 * OnSliderValue writes it into the edit, and the getters parse that text when asked. The owner
 * window hears of changes through messages and then reads the panel. The panel owns its sliders,
 * but its widget is a Qt child of the owner and may be destroyed before the panel is.
 */
#include "editors/TerrainToolPanel.h"

#include "app/services/AppMessages.h"
#include "app/services/MessageService.h"
#include "app/controls/PopupSlider.h"
#include "app/controls/TypedNumber.h"
#include "platform/win/DialogProc.h"
#include "platform/win/ShownText.h"
#include "platform/win/Window.h"
#include "platform/win/ResourceIcon.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVariant>
#include <QWidget>

#include <cfloat>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// An entry's position is the number that GetShape returns and the shape message carries, so
// reordering the list changes what a number means. The same holds for the modes and GetMode.
const char* const kShapes[CTerrainToolPanel::kShapeCount] = {"Box", "Sphere", "Rubber stamp", "Profile", "Smooth"};
const char* const kModes[CTerrainToolPanel::kModeCount] = {"Arithmetic", "Absolute", "Bool -", "Bool +"};
const char kPanelProperty[] = "CTerrainToolPanel";
// These bound the sliders alone; a typed value may lie outside them.
constexpr float kHeightSliderMin = -20, kHeightSliderMax = 20;
constexpr float kRangeSliderMin = 0, kRangeSliderMax = 40;

// The widest value the edits show: a slider's or a stored value in the
// editor's "%f" form.
const char kWidestValue[] = "-20.000000";

QLineEdit* AddValueEdit(QHBoxLayout* pLayout, QWidget* pParent)
{
    auto* edit = new QLineEdit("5", pParent);
    // Measured in the edit's own font, so the minimum width follows the font size.
    const int text = edit->fontMetrics().horizontalAdvance(platform::ShownText(kWidestValue));
    const QMargins margins = edit->textMargins() + edit->contentsMargins();
    // The frame and the line edit's own inner margin come on top of the text.
    constexpr int kFrameAndInnerMargin = 20;
    edit->setMinimumWidth(text + margins.left() + margins.right() + kFrameAndInnerMargin);
    pLayout->addWidget(edit);
    return edit;
}

QLabel* AddLabel(QHBoxLayout* pLayout, QWidget* pParent, const char* pszText)
{
    auto* label = new QLabel(platform::ShownText(pszText), pParent);
    pLayout->addWidget(label);
    return label;
}

} // namespace

CTerrainToolPanel::CTerrainToolPanel(HWND hOwner)
    : m_hWndOwner(hOwner), m_hIconOpen(platform::ResourceIcon(kIconOpen)),
      m_hIconClosed(platform::ResourceIcon(kIconClosed))
{
    m_pDialog = new QWidget(platform::WidgetFromHandle(hOwner));
    // It lies over the planner's window, whose pictures must not show through.
    m_pDialog->setAutoFillBackground(true);
    // DialogProc is static and finds its panel through this property, so it is set before the
    // procedure is installed.
    m_pDialog->setProperty(kPanelProperty, QVariant::fromValue(reinterpret_cast<quintptr>(this)));
    m_hWnd = platform::HandleFromWidget(m_pDialog);
    platform::SetDialogProc(m_hWnd, DialogProc);
    // When the parent destroys the widget first, the cleared handle tells the destructor that
    // nothing is left to delete.
    QObject::connect(m_pDialog, &QObject::destroyed, [this] { m_hWnd = nullptr; });
    Build();
}

CTerrainToolPanel::~CTerrainToolPanel()
{
    delete m_pHeightSlider;
    delete m_pRangeSlider;
    if (m_hWnd) {
        // The procedure is removed and the signal disconnected before the delete, so nothing calls
        // back into a panel that is being torn down.
        platform::SetDialogProc(m_hWnd, nullptr);
        QObject::disconnect(m_pDialog, &QObject::destroyed, nullptr, nullptr);
        delete m_pDialog;
    }
}

void CTerrainToolPanel::Build()
{
    // The choices and the values are two rows that stand side by side when
    // the editor is wide enough, so no control is ever squeezed or cut.
    m_pRows = new QBoxLayout(QBoxLayout::LeftToRight, m_pDialog);
    m_pRows->setContentsMargins(4, 2, 4, 2);
    auto* choices = new QHBoxLayout;
    auto* values = new QHBoxLayout;
    m_pRows->addLayout(choices);
    m_pRows->addLayout(values);
    AddLabel(choices, m_pDialog, "Shape");
    m_pShape = new QComboBox(m_pDialog);
    for (const char* shape : kShapes)
        m_pShape->addItem(platform::ShownText(shape));
    choices->addWidget(m_pShape);
    AddLabel(choices, m_pDialog, "Mode");
    m_pMode = new QComboBox(m_pDialog);
    for (const char* mode : kModes)
        m_pMode->addItem(platform::ShownText(mode));
    choices->addWidget(m_pMode);
    m_pAutoSmooth = new QCheckBox(m_pDialog);
    choices->addWidget(m_pAutoSmooth);
    m_pAutoSmoothLabel = AddLabel(choices, m_pDialog, "Auto smooth");
    choices->addStretch(1);
    AddLabel(values, m_pDialog, "Height");
    m_pHeight = AddValueEdit(values, m_pDialog);
    m_pHeightButton = new QToolButton(m_pDialog);
    values->addWidget(m_pHeightButton);
    m_pRangeLabel = AddLabel(values, m_pDialog, "Range");
    m_pRange = AddValueEdit(values, m_pDialog);
    m_pRangeButton = new QToolButton(m_pDialog);
    values->addWidget(m_pRangeButton);
    values->addStretch(1);
    ShowSliderIcon(m_pHeightButton, false);
    ShowSliderIcon(m_pRangeButton, false);

    QObject::connect(m_pShape, &QComboBox::currentIndexChanged, m_pDialog, [this](int index) {
        SendMessage(m_hWndOwner, WM_APP_TOOL_VALUE, 0, LPARAM(index));
    });
    QObject::connect(m_pHeightButton, &QToolButton::clicked, m_pDialog, [this] { ToggleSlider(kHeightSliderButton); });
    QObject::connect(m_pRangeButton, &QToolButton::clicked, m_pDialog, [this] { ToggleSlider(kRangeSliderButton); });
    // Filling the list selected entry 0 before the signal was connected, so that first choice is
    // reported by hand. The owner receives it while the panel's constructor is still running.
    SendMessage(m_hWndOwner, WM_APP_TOOL_VALUE, 0, 0);
}

LRESULT CTerrainToolPanel::DialogProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    QWidget* dialog = platform::WidgetFromHandle(hWnd);
    if (!dialog || uMsg != WM_APP_SLIDER_VALUE)
        return 0;
    auto* panel = reinterpret_cast<CTerrainToolPanel*>(dialog->property(kPanelProperty).value<quintptr>());
    // wParam holds the control id of the edit and lParam the address of a float, which is read
    // before the call returns and not kept.
    if (panel && lParam)
        panel->OnSliderValue(int(wParam), *reinterpret_cast<const float*>(lParam));
    return 0;
}

void CTerrainToolPanel::ShowSliderIcon(QToolButton* pButton, bool bOpen) const
{
    const QIcon& icon = bOpen ? m_hIconOpen : m_hIconClosed;
    // Qt's own arrows stand in when the program's icons are missing.
    if (icon.isNull())
        pButton->setArrowType(bOpen ? Qt::UpArrow : Qt::DownArrow);
    else
        pButton->setIcon(icon);
}

// Text that is not a number gives kNoValue, which is FLT_MIN: a tiny positive number that passes
// for a real value in arithmetic. Callers have to test for it with IsNoValue before using the
// result.
float CTerrainToolPanel::ReadNumber(const QLineEdit* pEdit) const
{
    // The whole text: a cut one could read as another number ("123456789"
    // of "1234567890").
    double value = 0;
    if (ReadTypedNumber(platform::ProgramText(pEdit->text()), -FLT_MAX, FLT_MAX, &value) == TypedNumber::kNotANumber)
        return kNoValue;
    // What no float holds stays the largest there is; the editor refuses
    // it as beyond its terrain.
    return float(value);
}

int CTerrainToolPanel::GetShape() const { return m_pShape->currentIndex(); }

int CTerrainToolPanel::GetMode() const { return m_pMode->currentIndex(); }

float CTerrainToolPanel::GetHeight() const { return ReadNumber(m_pHeight); }

// Depth is the Height with its sign turned: 5 gives -5. The marker is passed on unturned, because
// -FLT_MIN differs from it in the sign bit and IsNoValue would take it for a number.
float CTerrainToolPanel::GetDepth() const
{
    const float height = GetHeight();
    return height == kNoValue ? kNoValue : -height;
}

bool CTerrainToolPanel::IsNoValue(float fValue)
{
    const float marker = kNoValue;
    return std::memcmp(&fValue, &marker, sizeof fValue) == 0;
}

float CTerrainToolPanel::GetRange() const { return ReadNumber(m_pRange); }

bool CTerrainToolPanel::IsAutoSmooth() const { return m_pAutoSmooth->isChecked(); }

// A change of index emits the combo box's signal, so the owner gets the same message as for a
// choice by hand; setting the present index again sends nothing.
void CTerrainToolPanel::SetShape(int nShape) { m_pShape->setCurrentIndex(nShape); }

void CTerrainToolPanel::SetMode(int nMode) { m_pMode->setCurrentIndex(nMode); }

void CTerrainToolPanel::SetHeightText(const char* pszText) { m_pHeight->setText(platform::ShownText(pszText)); }

void CTerrainToolPanel::SetRangeText(const char* pszText) { m_pRange->setText(platform::ShownText(pszText)); }

void CTerrainToolPanel::SetAutoSmooth(bool bOn) { m_pAutoSmooth->setChecked(bOn); }

void CTerrainToolPanel::EnableRangeControls(bool bEnable)
{
    m_pRange->setEnabled(bEnable);
    m_pRangeLabel->setEnabled(bEnable);
    m_pRangeButton->setEnabled(bEnable);
    // An open slider would go on writing into the disabled edit, so it is closed too. Enabling the
    // controls again does not bring it back.
    if (!bEnable && m_pRangeSlider) {
        delete m_pRangeSlider;
        m_pRangeSlider = nullptr;
        ShowSliderIcon(m_pRangeButton, false);
    }
}

// The tick itself is kept, so IsAutoSmooth can still return true while the box is disabled.
void CTerrainToolPanel::EnableAutoSmooth(bool bEnable)
{
    m_pAutoSmooth->setEnabled(bEnable);
    m_pAutoSmoothLabel->setEnabled(bEnable);
}

bool CTerrainToolPanel::IsRangeEnabled() const { return m_pRange->isEnabled(); }

bool CTerrainToolPanel::IsAutoSmoothEnabled() const { return m_pAutoSmooth->isEnabled(); }

// Opens the slider if it is closed and closes it if open; the member pointer doubles as the open
// flag. An id other than kHeightSliderButton counts as the range button.
void CTerrainToolPanel::ToggleSlider(int nButton)
{
    const bool height = nButton == kHeightSliderButton;
    // A reference to the member, so that creating and deleting below update the panel's own
    // pointer.
    CPopupSlider*& slider = height ? m_pHeightSlider : m_pRangeSlider;
    QToolButton* button = height ? m_pHeightButton : m_pRangeButton;
    if (slider) {
        delete slider;
        slider = nullptr;
        ShowSliderIcon(button, false);
    } else {
        QWidget* owner = platform::WidgetFromHandle(m_hWndOwner);
        // The slider hangs from the panel's lower edge, under the middle of its button. The point
        // is then mapped to the owner's coordinates, which works because the owner is the panel's
        // parent.
        const QPoint below(button->geometry().center().x(), m_pDialog->height());
        const QPoint at = m_pDialog->mapTo(owner, below);
        const POINT pt{at.x(), at.y()};
        if (height)
            slider = new CPopupSlider(m_hWndOwner, m_hWnd, kHeightEdit, pt, kHeightSliderMax, kHeightSliderMin,
                                      GetHeight());
        else
            slider = new CPopupSlider(m_hWndOwner, m_hWnd, kRangeEdit, pt, kRangeSliderMax, kRangeSliderMin,
                                      GetRange());
        ShowSliderIcon(button, true);
    }
    SendMessage(m_hWndOwner, WM_APP_TOOL_CHANGED, 0, 0);
}

bool CTerrainToolPanel::IsSliderOpen(int nButton) const { return GetSlider(nButton) != nullptr; }

CPopupSlider* CTerrainToolPanel::GetSlider(int nButton) const
{
    return nButton == kHeightSliderButton ? m_pHeightSlider : m_pRangeSlider;
}

void CTerrainToolPanel::OnSliderValue(int nControl, float fValue)
{
    char text[32];
    // Six significant digits are kept, so 12.3456789 becomes 12.3457, and that rounded number is
    // what the getters read back.
    std::snprintf(text, sizeof text, "%g", double(fValue));
    if (nControl == kHeightEdit)
        SetHeightText(text);
    else if (nControl == kRangeEdit)
        SetRangeText(text);
    // Sent after the text is set, so an owner that reads the panel in response sees the new value.
    SendMessage(m_hWndOwner, WM_APP_TOOL_CHANGED, 0, 0);
}

void CTerrainToolPanel::FitWidth(int nWidth)
{
    // The single row is restored first, because the width to compare is that of one row even when
    // two are in use. A hint of 700 in a width of 600 then gives two rows.
    m_pRows->setDirection(QBoxLayout::LeftToRight);
    m_pRows->invalidate();
    if (m_pRows->sizeHint().width() > nWidth)
        m_pRows->setDirection(QBoxLayout::TopToBottom);
}

// The result depends on the row direction, so FitWidth has to run first for the width in question.
int CTerrainToolPanel::GetHeightOfPanel() const { return m_pDialog->sizeHint().height(); }
