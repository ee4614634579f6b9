/*
 * Builds the controls that edit one placed light and writes each change straight to that light,
 * with no working copy and no undo. SetLight only stores the pointer, so Fill must follow it
 * before the controls show the new light. Radio and check box clicks change the light and then
 * call Fill, which reads everything back, while the sliders and the colour button refresh just
 * their own text or swatch. Step walks the linked list of lights and moves selection, camera
 * target and page together. The handlers do nothing while no light is set.
 */
#include "environment/LightingLightPage.h"

#include "app/controls/AxisControl.h"
#include "environment/Light.h"
#include "platform/math/Pi.h"
#include "platform/win/ShownText.h"
#include "platform/win/Trackbar.h"
#include "platform/win/Window.h"
#include "scene/math/MathUtil.h"
#include "view/Camera.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <climits>
#include <cmath>

namespace {

// The colour chooser's sixteen custom colours, kept for the whole run.
QColor s_customColors[16];

// Red sits in the low byte here, although the type is D3DCOLOR: 0x00FF8040 gives red 64, green
// 128, blue 255. The top byte is ignored.
QColor FromColorRef(D3DCOLOR c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

// The reverse packing, with the top byte left at zero: red 64, green 128, blue 255 gives
// 0x00FF8040.
D3DCOLOR ToColorRef(const QColor& c) { return D3DCOLOR(c.red() | (c.green() << 8) | (c.blue() << 16)); }

// The swatch: the light's colour, light grey while disabled.
class ColorSwatch : public QFrame {
public:
    // Keeps the page rather than a colour and asks it for the light at each paint, so whoever
    // changes the light or its colour has to call update().
    ColorSwatch(QWidget* pParent, CLightingLightPage* pPage) : QFrame(pParent), m_pPage(pPage)
    {
        setFixedSize(40, 20);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        CLight* light = m_pPage->GetLight();
        painter.fillRect(rect(), isEnabled() && light ? FromColorRef(light->GetColor()) : QColor(0xC0, 0xC0, 0xC0));
    }

private:
    CLightingLightPage* m_pPage;
};

// Flies the camera from where it is to a stored viewpoint.
void MoveCameraTo(CCamera* pCamera, const D3DXMATRIX* pTo)
{
    // The start is a copy of the camera's matrix, so it stays put while the camera itself moves.
    const D3DXMATRIX from = *pCamera->GetWorldMatrix();
    pCamera->BeginTransition(&from, pTo);
    pCamera->SetMode(CCamera::kModeTransition, nullptr);
}

} // namespace

CLightingLightPage::CLightingLightPage(QWidget* pParent) : m_pPage(new QWidget(pParent)), m_controls(m_pPage)
{
    // No light is set yet, so the page is built but not filled, and the direction control does not
    // exist until Fill first runs with a light.
    Build();
}

CLightingLightPage::~CLightingLightPage() = default;

void CLightingLightPage::Build()
{
    // Both builders must run before the grid is laid out, because Find returns null for a number
    // that has not been added.
    BuildTypeAndFalloff();
    BuildColorAndRange();
    auto* grid = new QGridLayout(m_pPage);
    int row = 0;
    for (int id : {1656, 1571, 1658, 1464, 1720, 1578})
        grid->addWidget(m_controls.Find(id), row++, 0);
    grid->addWidget(m_controls.Find(1661), 0, 1);
    grid->addWidget(m_controls.Find(1659), 1, 1);
    grid->addWidget(m_controls.Find(1406), 2, 1);
    grid->addWidget(m_controls.Find(1662), 0, 2);
    grid->addWidget(m_controls.Find(1031), 1, 2, 4, 1);
    grid->addWidget(m_controls.Find(1663), 5, 2);
    grid->addWidget(m_controls.Find(1664), 0, 3);
    grid->addWidget(m_controls.Find(1032), 1, 3, 4, 1);
    grid->addWidget(m_controls.Find(1665), 5, 3);
    auto* frame = m_controls.Add(1654, new QGroupBox(m_pPage));
    auto* frameLayout = new QVBoxLayout(frame);
    // Only reserves the room; Fill later creates the direction control on this widget's handle.
    m_pDirectionPlaceholder = new QWidget(frame);
    m_pDirectionPlaceholder->setFixedSize(90, 90);
    frameLayout->addWidget(m_pDirectionPlaceholder);
    grid->addWidget(m_controls.AddLabel(1660, "Direction"), 0, 4);
    grid->addWidget(frame, 1, 4, 4, 1);
    auto* prev = m_controls.Add(1523, new QPushButton("<--  Prev light", m_pPage));
    auto* next = m_controls.Add(1402, new QPushButton("Next light -->", m_pPage));
    QObject::connect(prev, &QPushButton::clicked, m_pPage, [this] { Step(-1); });
    QObject::connect(next, &QPushButton::clicked, m_pPage, [this] { Step(1); });
    grid->addWidget(prev, 6, 0);
    grid->addWidget(next, 6, 4);
}

void CLightingLightPage::BuildTypeAndFalloff()
{
    auto addRadio = [this](int id, const char* text, std::function<void()> onClick) {
        auto* radio = m_controls.Add(id, new QRadioButton(platform::ShownText(text), m_pPage));
        // All five radios have the page as parent, so Qt would treat them as one exclusive group.
        // Type and falloff are two separate choices, so exclusion is turned off and Fill sets the
        // marks.
        radio->setAutoExclusive(false);
        QObject::connect(radio, &QRadioButton::clicked, m_pPage, [this, onClick] {
            if (m_pLight)
                onClick();
            // Without exclusion a click on a marked radio clears it; reading the light back
            // restores the mark and unmarks the others.
            Fill();
        });
    };
    addRadio(1656, "Point source", [this] { m_pLight->SetKind(CLight::kKindPoint); });
    addRadio(1571, "Spotlight", [this] { m_pLight->SetKind(CLight::kKindSpot); });
    addRadio(1658, "Camera position", [this] { m_pLight->SetKind(CLight::kKindCameraPosition); });
    addRadio(1720, "Distance Squared", [this] { m_pLight->SetFalloffType(CLight::kFalloffSquared); });
    addRadio(1578, "Outer Edges", [this] { m_pLight->SetFalloffType(CLight::kFalloffOuterEdge); });
    auto* view = m_controls.Add(1464, new QCheckBox("View Illustrator", m_pPage));
    QObject::connect(view, &QCheckBox::clicked, m_pPage, [this] {
        // Flips the light's own flag instead of taking the box's state; Fill then makes the box
        // agree.
        if (m_pLight)
            m_pLight->SetViewModeOneOnly(!m_pLight->GetViewModeOneOnly());
        Fill();
    });
}

void CLightingLightPage::BuildColorAndRange()
{
    m_controls.AddLabel(1661, "Color");
    m_controls.Add(1659, new ColorSwatch(m_pPage, this));
    auto* choose = m_controls.Add(1406, new QPushButton("Choose color...", m_pPage));
    QObject::connect(choose, &QPushButton::clicked, m_pPage, [this] { OnChooseColor(); });
    m_controls.AddLabel(1662, "Range");
    m_controls.AddLabel(1663, "");
    m_controls.AddTrackbar(1031, 1, 100, Qt::Vertical, [this] {
        if (!m_pLight)
            return;
        // The slider runs backwards: position 1 is range 100 and position 100 is range 1. The text
        // is read back from the light.
        m_pLight->SetRange(float(101 - m_controls.Get<QSlider>(1031)->value()));
        m_controls.SetText(1663, "%d", int(m_pLight->GetRange()));
    });
    m_controls.AddLabel(1664, "Angle");
    m_controls.AddLabel(1665, "");
    m_controls.AddTrackbar(1032, 1, 90, Qt::Vertical, [this] {
        if (!m_pLight)
            return;
        // Also backwards: position 1 is 90 degrees and position 46 is 45 degrees, which the light
        // receives in radians as a quarter of pi.
        const int degrees = 91 - m_controls.Get<QSlider>(1032)->value();
        m_pLight->SetConeAngle(float(degrees) / 180 * kPi);
        m_controls.SetText(1665, "%d", degrees);
    });
}

// Reads the whole page back from the light. Without a light it returns early and the controls keep
// their last state.
void CLightingLightPage::Fill()
{
    if (!m_pLight)
        return;
    FillRadios();
    FillTrackbars();
    const bool lights = m_pLight->GetKind() != CLight::kKindCameraPosition;
    // Colour and range apply to point lights and spotlights but not to camera positions; the cone
    // angle below is for spotlights alone.
    m_controls.Enable({1661, 1659, 1406, 1031, 1662, 1663}, lights);
    m_controls.Find(1659)->update();
    const bool spot = m_pLight->GetKind() == CLight::kKindSpot;
    m_controls.Enable({1032, 1664, 1665}, spot);
    m_controls.Enable({1523}, FindEditable(m_pLight, -1) != nullptr);
    m_controls.Enable({1402}, FindEditable(m_pLight, 1) != nullptr);
    // The control needs a light's matrix to be created, so it is made on the first fill and
    // afterwards only pointed at the current light's matrix.
    if (!m_pDirection)
        m_pDirection = new CAxisControl(platform::HandleFromWidget(m_pDirectionPlaceholder), m_pLight->GetWorldMatrix(),
                                        platform::HandleFromWidget(m_pPage), 0);
    else
        m_pDirection->SetMatrix(m_pLight->GetWorldMatrix());
    m_controls.Enable({1654, 1660}, m_pLight->GetKind() != CLight::kKindPoint);
}

void CLightingLightPage::FillRadios()
{
    // setChecked does not emit clicked, so marking the buttons here cannot run their handlers and
    // call Fill again.
    const int kind = m_pLight->GetKind();
    m_controls.Get<QRadioButton>(1656)->setChecked(kind == CLight::kKindPoint);
    m_controls.Get<QRadioButton>(1571)->setChecked(kind == CLight::kKindSpot);
    m_controls.Get<QRadioButton>(1658)->setChecked(kind == CLight::kKindCameraPosition);
    m_controls.Get<QCheckBox>(1464)->setChecked(m_pLight->GetViewModeOneOnly());
    m_controls.Get<QRadioButton>(1720)->setChecked(m_pLight->GetFalloffType() == CLight::kFalloffSquared);
    m_controls.Get<QRadioButton>(1578)->setChecked(m_pLight->GetFalloffType() == CLight::kFalloffOuterEdge);
}

void CLightingLightPage::FillTrackbars()
{
    // Fractions are cut off before the position is mirrored: range 37.8 becomes 37, which puts the
    // slider at 64. The text comes from the range itself and not from the slider, whose limits are
    // 1 to 100.
    const double range = std::trunc(double(m_pLight->GetRange()));
    platform::ShowTrackbarPosition(m_controls.Get<QSlider>(1031), 101 - range);
    m_controls.SetText(1663, "%d", platform::TrackbarPositionOf(range, INT_MIN, INT_MAX));
    const double degrees = std::trunc(double(m_pLight->GetConeAngle() * 180 / kPi));
    platform::ShowTrackbarPosition(m_controls.Get<QSlider>(1032), 91 - degrees);
    m_controls.SetText(1665, "%d", platform::TrackbarPositionOf(degrees, INT_MIN, INT_MAX));
}

void CLightingLightPage::OnChooseColor()
{
    if (!m_pLight)
        return;
    for (int i = 0; i < 16; ++i)
        QColorDialog::setCustomColor(i, s_customColors[i]);
    const QColor chosen = QColorDialog::getColor(FromColorRef(m_pLight->GetColor()), m_pPage, "Color");
    // Read back before the test for cancel, so custom colours edited in a cancelled dialog are
    // still kept for the next one.
    for (int i = 0; i < 16; ++i)
        s_customColors[i] = QColorDialog::customColor(i);
    // An invalid colour means the dialog was cancelled, and the light keeps its colour.
    if (!chosen.isValid())
        return;
    m_pLight->SetColor(ToColorRef(chosen));
    m_controls.Find(1659)->update();
}

void CLightingLightPage::TurnLight(float fHorizontal, float fVertical)
{
    if (!m_pLight)
        return;
    // Both turns change the light's matrix in place. The vertical angle turns about one of the
    // light's own axes and the horizontal one about a world axis, so the order and the choice of
    // axes both matter.
    MatrixRotateLocalAxes(m_pLight->GetWorldMatrix(), 0, fVertical, 0);
    MatrixRotateWorldAxes(m_pLight->GetWorldMatrix(), 0, 0, fHorizontal);
}

CLight* CLightingLightPage::FindEditable(CLight* pFrom, int nDirection)
{
    // Starts at the neighbour, so pFrom itself is never returned, and stops at the end of the list
    // without wrapping round. pFrom must not be null; Fill and Step check that first.
    for (CLight* p = nDirection > 0 ? pFrom->GetNext() : pFrom->GetPrevious(); p;
         p = nDirection > 0 ? p->GetNext() : p->GetPrevious())
        if (p->GetFlags() & CLight::kFlagEditable)
            return p;
    return nullptr;
}

void CLightingLightPage::Step(int nDirection)
{
    if (!m_pLight)
        return;
    CLight* pFound = FindEditable(m_pLight, nDirection);
    if (!pFound)
        return;
    CGameObject::SetSelected(pFound);
    CCamera* pCamera = CCamera::GetMainCamera();
    if (pCamera)
        pCamera->SetTarget(pFound);
    // Set before Fill, which reads m_pLight for every control and for the state of the two step
    // buttons.
    m_pLight = pFound;
    Fill();
    // Only a camera position is a viewpoint to fly to; for other lights the camera just gets a new
    // target.
    if (pCamera && pFound->GetKind() == CLight::kKindCameraPosition)
        MoveCameraTo(pCamera, pFound->GetWorldMatrix());
}

void CLightingLightPage::RepaintDirection()
{
    // Null until Fill has run once with a light.
    if (m_pDirection)
        m_pDirection->Redraw();
}
