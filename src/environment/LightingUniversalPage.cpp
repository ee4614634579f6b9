/*
 * Edits the program-wide lighting, fog, terrain and sky settings, which live in CTerrain,
 * CGameObject and the lighting functions, not in the page. Handlers write a setting at once and,
 * where needed, apply it or read related values back. Fill goes the other way and loads every
 * control from those settings, with m_bFilling raised so that the colour boxes do not write back.
 * RefreshCheckStates is the part of Fill that can also run alone: it sets most of the marks and
 * decides what is enabled from the quadtree, shader and scheme state.
 */
#include "environment/LightingUniversalPage.h"

#include "app/controls/AxisControl.h"
#include "app/controls/NumberSpinBox.h"
#include "environment/Horizon.h"
#include "environment/Lighting.h"
#include "platform/win/ShownText.h"
#include "platform/win/Trackbar.h"
#include "platform/win/Window.h"
#include "scene/math/MathUtil.h"
#include "scene/objects/GameObject.h"
#include "terrain/Terrain.h"
#include "terrain/TerrainLayerFiles.h"
#include "view/Camera.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Ties one radio button to a terrain colour scheme and to the sky bitmaps that go with it, one for
// fog off and one for fog on.
struct SchemeRadio {
    int nId;
    const char* pszText;
    int nScheme;
    int nSkyWithoutFog; // 0: the sky is left alone
    int nSkyWithFog;
};

// Used to build the radios in this order, to mark the current one and to choose the sky. Mars
// takes sky 174 without fog and 286 with it; Monochrome leaves the sky as it is.
const SchemeRadio kSchemes[] = {
    {1142, "Default", CTerrain::kColorSchemeDefault, 284, 285},
    {1463, "Desert", CTerrain::kColorSchemeDesert, 397, 398},
    {1143, "Mars", CTerrain::kColorSchemeMars, 174, 286},
    {1144, "Monochrome", CTerrain::kColorSchemeMonochrome, 0, 0},
    {1656, "Default No Water", CTerrain::kColorSchemeDefaultNoWater, 284, 285},
    {1184, "Rockies", CTerrain::kColorSchemeRockies, 246, 287},
    {1185, "Sandstone", CTerrain::kColorSchemeSandstone, 247, 288},
};

// Up-downs (red, green, blue) and their edit fields.
const int kTerrainSpins[3] = {1146, 1076, 1149};
// The index is also the byte number in the packed colour: entry c is shifted by 8 * c bits, so
// both arrays must stay in red, green, blue order.
const int kSkySpins[3] = {1151, 1077, 1154};
const int kColorControls[] = {1145, 1146, 1147, 1148, 1149, 1150, 1151, 1152, 1153, 1154, 1155, 1156, 1157, 1158,
                              1159, 1076, 1077};

// Factors on the drag angles in TurnSun: coarse passes them on unchanged, fine takes a tenth.
constexpr float kCoarseStep = 1.0f;
constexpr float kFineStep = 0.1f;

// Reads the fog state itself, so a change of fog has to be stored before this is called. A scheme
// that is not in the table changes nothing.
void ApplySkyForScheme(int nScheme)
{
    for (const SchemeRadio& s : kSchemes)
        if (s.nScheme == nScheme && s.nSkyWithoutFog)
            CHorizon::SetSkyBitmap(CGameObject::IsDistanceFogOn() ? s.nSkyWithFog : s.nSkyWithoutFog);
}

} // namespace

CLightingUniversalPage::CLightingUniversalPage(QWidget* pParent) : m_pPage(new QWidget(pParent)), m_controls(m_pPage)
{
    // Fill uses the controls without null checks, so Build has to come first.
    Build();
    Fill();
}

CLightingUniversalPage::~CLightingUniversalPage() = default;

void CLightingUniversalPage::Build()
{
    auto* grid = new QGridLayout(m_pPage);
    // The four builders register the controls by number; the layout below only looks them up and
    // would get null for one not yet added.
    BuildTrackbars();
    BuildSwitches();
    BuildSchemes();
    BuildColors();
    // Each row holds value text, slider and caption. A caption of 0 means that none is registered
    // yet, so one is made from captions at the same index.
    const int rows[][3] = {{1053, 1052, 0}, {1054, 1031, 0}, {1587, 1163, 1586}, {1137, 1136, 1141},
                           {1139, 1138, 1140}, {1760, 1588, 0}, {1761, 1526, 0}};
    const char* captions[] = {"Ambient intensity:", "Directional intensity:", nullptr, nullptr, nullptr, "Fog Start",
                              "Fog End"};
    for (int r = 0; r < 7; ++r) {
        // Captions made here get negative numbers, -100 for row 0 down to -106 for row 6, which
        // cannot collide with the positive numbers of the other controls.
        QWidget* caption = rows[r][2] ? m_controls.Find(rows[r][2]) : m_controls.AddLabel(-100 - r, captions[r]);
        grid->addWidget(caption, r, 0);
        grid->addWidget(m_controls.Find(rows[r][1]), r, 1);
        grid->addWidget(m_controls.Find(rows[r][0]), r, 2);
    }
    int row = 7;
    for (int id : {1135, 1375, 1376, 1377, 1378, 947, 922, 923})
        grid->addWidget(m_controls.Find(id), row++, 0);
    grid->addWidget(m_controls.Find(924), 0, 3, 8, 1);
    auto* colors = new QGridLayout;
    const int colorRows[2][7] = {{1155, 1145, 1146, 1147, 1076, 1148, 1149}, {1156, 1150, 1151, 1152, 1077, 1153, 1154}};
    for (int c = 0; c < 3; ++c)
        colors->addWidget(m_controls.Find(1157 + c), 0, 1 + c);
    for (int r = 0; r < 2; ++r) {
        colors->addWidget(m_controls.Find(colorRows[r][0]), r + 1, 0);
        // Index 2 + 2 * c picks entries 2, 4 and 6, for the terrain 1146, 1076 and 1149. The
        // entries between are edit field numbers that name the same spin boxes, so placing them
        // too would be redundant.
        for (int c = 0; c < 3; ++c)
            colors->addWidget(m_controls.Find(colorRows[r][2 + 2 * c]), r + 1, 1 + c);
    }
    grid->addLayout(colors, 8, 3, 3, 1);
    auto* frame = m_controls.Add(1569, new QGroupBox("Lighting direction", m_pPage));
    auto* frameLayout = new QVBoxLayout(frame);
    auto* placeholder = new QWidget(frame);
    placeholder->setFixedSize(90, 90);
    frameLayout->addWidget(placeholder);
    // Adding the two radios to this layout moves them from the page into the frame, where they
    // exclude each other and no other radio.
    frameLayout->addWidget(m_controls.Find(1570));
    frameLayout->addWidget(m_controls.Find(1571));
    grid->addWidget(frame, 11, 3, 5, 1);
    // The control works on the shared light direction matrix itself, the one TurnSun rotates. The
    // page's handle is passed along because drag messages arrive at the page's dialog procedure,
    // which calls TurnSun.
    m_pDirection = new CAxisControl(platform::HandleFromWidget(placeholder), GetLightDirectionMatrix(),
                                    platform::HandleFromWidget(m_pPage), 0);
}

void CLightingUniversalPage::BuildTrackbars()
{
    const auto horizontal = Qt::Horizontal;
    m_controls.AddTrackbar(1052, 0, 100, horizontal, [this] {
        SetAmbientPercent(m_controls.Get<QSlider>(1052)->value());
        m_controls.SetText(1053, "%d%%", m_controls.Get<QSlider>(1052)->value());
        ApplyAmbientLight();
    });
    m_controls.AddTrackbar(1031, 0, 100, horizontal, [this] {
        SetDirectionalPercent(m_controls.Get<QSlider>(1031)->value());
        m_controls.SetText(1054, "%d%%", m_controls.Get<QSlider>(1031)->value());
        ApplyDirectionalLight();
    });
    // Daylight is the one slider here that applies both the directional and the ambient light
    // again.
    m_controls.AddTrackbar(1163, 0, 100, horizontal, [this] {
        SetDaylightPercent(m_controls.Get<QSlider>(1163)->value());
        m_controls.SetText(1587, "%d%%", m_controls.Get<QSlider>(1163)->value());
        ApplyDirectionalLight();
        ApplyAmbientLight();
    });
    m_controls.AddTrackbar(1136, 0, 100, horizontal, [this] {
        // The slider counts in percent and the terrain takes a fraction: 35 becomes 0.35. Specular
        // power below is passed on unscaled.
        CTerrain::SetSpecularIntensity(float(m_controls.Get<QSlider>(1136)->value()) / 100);
        m_controls.SetText(1137, "%d%%", m_controls.Get<QSlider>(1136)->value());
    });
    m_controls.AddTrackbar(1138, 0, 50, horizontal, [this] {
        CTerrain::SetSpecularPower(float(m_controls.Get<QSlider>(1138)->value()));
        m_controls.SetText(1139, "%d", m_controls.Get<QSlider>(1138)->value());
    });
    // The two fog ranges overlap between 150 and 280, so the sliders alone do not keep the start
    // before the end; the handlers read both values back.
    m_controls.AddTrackbar(1588, 70, 280, horizontal, [this] { OnFogStart(); });
    m_controls.AddTrackbar(1526, 150, 600, horizontal, [this] { OnFogEnd(); });
    for (int id : {1053, 1054, 1587, 1137, 1139, 1760, 1761})
        m_controls.AddLabel(id, "");
    m_controls.AddLabel(1586, "Daylight:");
    m_controls.AddLabel(1141, "Specular intensity:");
    m_controls.AddLabel(1140, "Specular power:");
}

void CLightingUniversalPage::BuildSwitches()
{
    auto addCheck = [this](int id, const char* text, std::function<void(bool)> onClick) {
        auto* box = m_controls.Add(id, new QCheckBox(platform::ShownText(text), m_pPage));
        // Uses clicked, which only the user's action raises, so setChecked in the fill code does
        // not call the setters.
        QObject::connect(box, &QCheckBox::clicked, m_pPage, [onClick](bool checked) { onClick(checked); });
    };
    addCheck(1135, "Specular lighting", [this](bool on) {
        CGameObject::SetSpecularEnabled(on);
        // Enable passes over numbers that have no control on this page, such as 1230.
        m_controls.Enable({1230, 1136, 1141, 1137, 1138, 1140, 1139}, on);
    });
    addCheck(1375, "Distance fog", [this](bool) { OnDistanceFog(); });
    addCheck(1376, "Terrain gradient", [](bool on) { CGameObject::SetTerrainGradient(on); });
    addCheck(1377, "Terrain mottling", [](bool on) { CGameObject::SetTerrainMottling(on); });
    addCheck(1378, "Level of detail", [](bool on) { CGameObject::SetLevelOfDetail(on); });
    // The box knows only on and off: on stores filter 2, off stores 0, and RefreshCheckStates
    // marks the box for any filter other than 0.
    addCheck(947, "Mipmapping", [](bool on) { CGameObject::SetMipFilter(on ? 2 : 0); });
    addCheck(922, "Use vertex shaders", [this](bool on) {
        CGameObject::SetUseVertexShaders(on);
        // Shader use decides whether the colour boxes, gradient and mottling can be edited, so
        // their enabling is worked out again.
        RefreshCheckStates();
    });
    auto* generate = m_controls.Add(923, new QPushButton("Generate texture...", m_pPage));
    QObject::connect(generate, &QPushButton::clicked, m_pPage,
                     [this] { GenerateCustomTerrainTexture(platform::HandleFromWidget(m_pPage)); });
    auto* coarse = m_controls.Add(1570, new QRadioButton("Coarse adjustment", m_pPage));
    m_controls.Add(1571, new QRadioButton("Fine adjustment", m_pPage));
    coarse->setChecked(true);
}

void CLightingUniversalPage::BuildSchemes()
{
    auto* group = m_controls.Add(924, new QGroupBox("Color Scheme", m_pPage));
    auto* layout = new QVBoxLayout(group);
    for (const SchemeRadio& s : kSchemes) {
        // The group box is the parent, so these radios exclude only each other.
        auto* radio = m_controls.Add(s.nId, new QRadioButton(platform::ShownText(s.pszText), group));
        layout->addWidget(radio);
        const int scheme = s.nScheme;
        QObject::connect(radio, &QRadioButton::clicked, m_pPage, [this, scheme] { OnScheme(scheme); });
    }
}

void CLightingUniversalPage::BuildColors()
{
    m_controls.AddLabel(1155, "Terrain");
    m_controls.AddLabel(1156, "Sky");
    m_controls.AddLabel(1157, "Red:");
    m_controls.AddLabel(1158, "Green:");
    m_controls.AddLabel(1159, "Blue:");
    const int edits[2][3] = {{1145, 1147, 1148}, {1150, 1152, 1153}};
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 3; ++c) {
            auto* spin = new CNumberSpinBox(m_pPage);
            spin->setRange(0, 255);
            // One spin box is registered under two numbers, so a lookup by either the up-down or
            // the edit field finds it.
            m_controls.Add(r == 0 ? kTerrainSpins[c] : kSkySpins[c], spin);
            // The edit field and its up-down are one control here.
            m_controls.Add(edits[r][c], spin);
            QObject::connect(spin, &QSpinBox::valueChanged, m_pPage, [this, r] {
                // setValue raises valueChanged as well. Without this test, filling the boxes one
                // by one would write half-loaded colours back to the terrain or the sky.
                if (m_bFilling)
                    return;
                if (r == 0)
                    OnTerrainColor();
                else
                    OnSkyColor();
            });
        }
    }
}

void CLightingUniversalPage::Fill()
{
    m_bFilling = true;
    FillTrackbars();
    FillColors();
    // May drop before RefreshCheckStates, which touches no spin box and so raises no valueChanged.
    m_bFilling = false;
    RefreshCheckStates();
}

void CLightingUniversalPage::FillTrackbars()
{
    auto set = [this](int slider, int text, const char* format, double value) {
        platform::ShowTrackbarPosition(m_controls.Get<QSlider>(slider), value);
        // The text is taken from the slider after it was set, so it shows the position actually
        // reached, within the slider's limits and in whole numbers.
        m_controls.SetText(text, format, m_controls.Get<QSlider>(slider)->value());
    };
    set(1052, 1053, "%d%%", GetAmbientPercent());
    set(1031, 1054, "%d%%", GetDirectionalPercent());
    set(1163, 1587, "%d%%", GetDaylightPercent());
    set(1136, 1137, "%d%%", CTerrain::GetSpecularIntensity() * 100);
    set(1138, 1139, "%d", CTerrain::GetSpecularPower());
    set(1588, 1760, "%d", CGameObject::GetFogStart());
    set(1526, 1761, "%d", CGameObject::GetFogEnd());
    m_controls.Get<QCheckBox>(1135)->setChecked(CGameObject::GetSpecularEnabled());
    m_controls.Enable({1230, 1136, 1141, 1137, 1138, 1140, 1139}, CGameObject::GetSpecularEnabled());
    // The box has another caption while a layer profile is on. It is chosen here and not in
    // RefreshCheckStates, so it changes only with a full Fill.
    m_controls.Get<QCheckBox>(1376)->setText(CTerrain::IsLayerProfileOn() ? QString("Custom texture") : QString("Terrain gradient"));
}

void CLightingUniversalPage::FillColors()
{
    const COLORREF terrain = CTerrain::GetMonochromeColor();
    const int sky = GetSkyColor();
    for (int c = 0; c < 3; ++c) {
        // Red is the low byte: 0x204060 fills red with 96, green with 64 and blue with 32.
        m_controls.Get<QSpinBox>(kTerrainSpins[c])->setValue(int((terrain >> (8 * c)) & 0xFF));
        m_controls.Get<QSpinBox>(kSkySpins[c])->setValue((sky >> (8 * c)) & 0xFF);
    }
}

void CLightingUniversalPage::EnableColorControls(bool bEnable)
{
    for (int id : kColorControls)
        if (QWidget* p = m_controls.Find(id))
            p->setEnabled(bEnable);
}

// Sets marks and enabling without touching sliders or colours, so it can be called whenever a
// switch changes elsewhere.
void CLightingUniversalPage::RefreshCheckStates()
{
    const bool quadtree = CTerrain::IsQuadtreeEnabled() != 0;
    const bool shaders = CGameObject::GetUseVertexShaders() != 0;
    const int scheme = CTerrain::GetColorScheme();
    // The colour boxes are open only for the Monochrome scheme, and only while vertex shaders are
    // off.
    EnableColorControls(scheme == CTerrain::kColorSchemeMonochrome && !shaders);
    for (const SchemeRadio& s : kSchemes) {
        auto* radio = m_controls.Get<QRadioButton>(s.nId);
        // Qt refuses to uncheck the marked button of an exclusive group. Exclusion is lifted for
        // the moment so that each radio can follow the scheme, even if none matches.
        radio->setAutoExclusive(false);
        radio->setChecked(s.nScheme == scheme);
        radio->setAutoExclusive(true);
        radio->setEnabled(!quadtree);
    }
    m_controls.Get<QCheckBox>(1375)->setChecked(CGameObject::IsDistanceFogOn());
    m_controls.Get<QCheckBox>(1376)->setChecked(CGameObject::GetTerrainGradient());
    m_controls.Get<QCheckBox>(1377)->setChecked(CGameObject::GetTerrainMottling());
    m_controls.Get<QCheckBox>(1378)->setChecked(CGameObject::GetLevelOfDetail());
    m_controls.Get<QCheckBox>(947)->setChecked(CGameObject::GetMipFilter() != 0);
    m_controls.Get<QCheckBox>(922)->setChecked(shaders);
    m_controls.Enable({922}, CTerrain::HasEffect() != 0);
    // With the quadtree on, the schemes and these switches are locked. Gradient and mottling are
    // locked by vertex shaders as well.
    m_controls.Enable({1375, 1378, 947}, !quadtree);
    m_controls.Enable({1376, 1377}, !quadtree && !shaders);
    m_controls.Enable({924}, true);
}

void CLightingUniversalPage::OnFogStart()
{
    CGameObject::SetFogStart(float(m_controls.Get<QSlider>(1588)->value()));
    // The fog end is read back and shown too, so any effect the new start has on it is seen at
    // once. OnFogEnd does the same the other way round.
    platform::ShowTrackbarPosition(m_controls.Get<QSlider>(1526), CGameObject::GetFogEnd());
    m_controls.SetText(1760, "%d", int(CGameObject::GetFogStart()));
    m_controls.SetText(1761, "%d", int(CGameObject::GetFogEnd()));
}

void CLightingUniversalPage::OnFogEnd()
{
    CGameObject::SetFogEnd(float(m_controls.Get<QSlider>(1526)->value()));
    platform::ShowTrackbarPosition(m_controls.Get<QSlider>(1588), CGameObject::GetFogStart());
    m_controls.SetText(1760, "%d", int(CGameObject::GetFogStart()));
    m_controls.SetText(1761, "%d", int(CGameObject::GetFogEnd()));
}

void CLightingUniversalPage::OnDistanceFog()
{
    // Stored first, because the render state and the sky below both read it back through
    // IsDistanceFogOn.
    CGameObject::SetDistanceFog(m_controls.Get<QCheckBox>(1375)->isChecked());
    // Device and camera may each be missing; that step is then skipped and the rest still runs.
    if (IDirect3DDevice9* pDevice = CGameObject::GetDevice())
        pDevice->SetRenderState(D3DRS_FOGENABLE, CGameObject::IsDistanceFogOn() ? TRUE : FALSE);
    if (CCamera* pCamera = CCamera::GetCurrentCamera())
        pCamera->UpdateProjectionMatrix();
    // The scheme stays but its sky follows the fog: Default goes from 284 to 285 when fog comes
    // on.
    ApplySkyForScheme(CTerrain::GetColorScheme());
}

void CLightingUniversalPage::OnScheme(int nScheme)
{
    // Takes the clicked scheme as an argument, since CTerrain still holds the old one until the
    // next line.
    ApplySkyForScheme(nScheme);
    CTerrain::SetColorScheme(nScheme);
    // Clicking Monochrome itself offers its colours, shaders or not.
    EnableColorControls(nScheme == CTerrain::kColorSchemeMonochrome);
}

void CLightingUniversalPage::OnTerrainColor()
{
    COLORREF color = 0;
    // The reverse of FillColors: red 96, green 64 and blue 32 give 0x204060. The boxes are limited
    // to 0 to 255, so no part can spill into its neighbour's byte.
    for (int c = 0; c < 3; ++c)
        color |= COLORREF(m_controls.Get<QSpinBox>(kTerrainSpins[c])->value()) << (8 * c);
    CTerrain::SetMonochromeColor(color);
}

void CLightingUniversalPage::OnSkyColor()
{
    int color = 0;
    // Same packing as for the terrain; with three bytes at most, the int cannot turn negative.
    for (int c = 0; c < 3; ++c)
        color |= m_controls.Get<QSpinBox>(kSkySpins[c])->value() << (8 * c);
    SetSkyColor(color);
}

void CLightingUniversalPage::TurnSun(float fHorizontal, float fVertical)
{
    // The factor scales both angles: a drag of 0.5 radians turns the light by 0.5 in coarse mode
    // and by 0.05 in fine mode.
    const float step = m_controls.Get<QRadioButton>(1570)->isChecked() ? kCoarseStep : kFineStep;
    // Both turns are about world axes and change the shared matrix in place, vertical first;
    // swapping them would give another direction. The light itself follows only with the
    // ApplyDirectionalLight call at the end.
    MatrixRotateWorldAxes(GetLightDirectionMatrix(), step * fVertical, 0, 0);
    MatrixRotateWorldAxes(GetLightDirectionMatrix(), 0, 0, step * fHorizontal);
    ApplyDirectionalLight();
}
