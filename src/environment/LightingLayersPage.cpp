/*
 * Builds the page that edits the terrain's texture layers and keeps its controls in step with
 * m_profile, which starts from the terrain's current profile. The selector sets m_nLayer, and Fill
 * then shows that layer's values and enables what applies to it. Sliders and check boxes write
 * into m_profile and pass it to the terrain at once through SetLayerProfile. Controls are found by
 * numeric id, so Build has to create them before Fill runs.
 */
#include "environment/LightingLayersPage.h"

#include "app/services/Timer.h"
#include "platform/win/ShownText.h"
#include "platform/win/Trackbar.h"
#include "platform/win/Window.h"
#include "terrain/Terrain.h"
#include "terrain/TerrainLayerFiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QGridLayout>
#include <QPushButton>

namespace {

// Trackbar, caption, caption text, value text.
struct LayerTrackbar {
    int nId, nLabel;
    const char* pszLabel;
    int nText, nMin, nMax;
};

// The row order is part of the contract: Fill and OnTrackbar pair these rows by index with their
// own five-element arrays of profile fields.
const LayerTrackbar kLayerTrackbars[] = {
    {1721, 1160, "Scale X", 1161, 0, 500}, {1031, 1722, "Scale Y", 1723, 0, 500},
    {1526, 1730, "OffsetX", 1728, 0, 200}, {1598, 1731, "OffsetY", 1729, 0, 200},
    {1588, 1732, "LOD Increment", 1733, 1, 200}};

} // namespace

CLightingLayersPage::CLightingLayersPage(QWidget* pParent)
    : m_pPage(new QWidget(pParent)), m_controls(m_pPage), m_profile(*CTerrain::GetLayerProfile())
{
    Build();
    Fill();
}

void CLightingLayersPage::Build()
{
    auto* grid = new QGridLayout(m_pPage);
    auto* selector = m_controls.Add(1725, new QComboBox(m_pPage));
    selector->addItems({"Base Texture", "Texture One", "Texture Two", "Control Texture"});
    // Connected after the items are added, because adding the first one changes the current index
    // and would run Fill before the sliders exist.
    QObject::connect(selector, &QComboBox::currentIndexChanged, m_pPage, [this](int index) {
        // Qt reports -1 when nothing is selected, which would index the profile's arrays out of
        // range.
        m_nLayer = std::max(0, index);
        Fill();
    });
    grid->addWidget(new QLabel("Layer:", m_pPage), 0, 0);
    grid->addWidget(selector, 0, 1, 1, 2);
    int row = 1;
    for (const LayerTrackbar& t : kLayerTrackbars) {
        grid->addWidget(m_controls.AddLabel(t.nLabel, t.pszLabel), row, 0);
        grid->addWidget(m_controls.AddTrackbar(t.nId, t.nMin, t.nMax, Qt::Horizontal, [this] { OnTrackbar(); }), row, 1);
        grid->addWidget(m_controls.AddLabel(t.nText, ""), row++, 2);
    }
    for (auto [id, text] : {std::pair{1353, "Use Base Layer as Gradient"}, std::pair{1464, "Two Layers With Gradient"},
                            std::pair{1572, "Map UV 1:1 with terrain"}}) {
        auto* box = m_controls.Add(id, new QCheckBox(platform::ShownText(text), m_pPage));
        // The clicked signal comes from the user only, so Fill can call setChecked without running
        // OnSwitch again.
        QObject::connect(box, &QCheckBox::clicked, m_pPage, [this, id = id] { OnSwitch(id); });
        grid->addWidget(box, row++, 0, 1, 3);
    }
    grid->addWidget(m_controls.AddLabel(1736, ""), row++, 0, 1, 3);
    using Action = void (*)(HWND, CTerrainLayerProfile*);
    const std::pair<int, const char*> buttons[] = {{1523, "Assign Texture"}, {1561, "Refresh Textures"},
                                                   {1402, "Save Profile"},   {1734, "SEM File"},
                                                   {1735, "Dust Texture"}};
    // Matched with the buttons above by position. The first button gets its own handler below,
    // because it needs the selected layer and a Fill afterwards to show the new file name.
    const Action actions[] = {
        [](HWND h, CTerrainLayerProfile* p) { ChooseLayerTexture(h, p, 0); },
        [](HWND, CTerrainLayerProfile*) { CTerrain::LoadGradientTextures(); },
        [](HWND h, CTerrainLayerProfile* p) { SaveTerrainLayerProfile(h, p); },
        [](HWND h, CTerrainLayerProfile* p) { ChooseSEMFile(h, p); },
        [](HWND h, CTerrainLayerProfile* p) { ChooseDustTextureFile(h, p); }};
    for (int i = 0; i < 5; ++i) {
        auto* button = m_controls.Add(buttons[i].first, new QPushButton(platform::ShownText(buttons[i].second), m_pPage));
        // Three buttons to a row: the fifth, i = 4, lands in the second row, middle column.
        grid->addWidget(button, row + i / 3, i % 3);
        if (i == 0) {
            QObject::connect(button, &QPushButton::clicked, m_pPage, [this] {
                CTimer::StopMaster();
                ChooseLayerTexture(platform::HandleFromWidget(m_pPage), &m_profile, m_nLayer);
                Fill();
                CTimer::StartMaster();
            });
        } else {
            const Action action = actions[i];
            QObject::connect(button, &QPushButton::clicked, m_pPage, [this, action] { RunWithTimerStopped(action); });
        }
    }
}

void CLightingLayersPage::RunWithTimerStopped(void (*pAction)(HWND, CTerrainLayerProfile*))
{
    // The simulation waits while a file dialog is open.
    CTimer::StopMaster();
    pAction(platform::HandleFromWidget(m_pPage), &m_profile);
    CTimer::StartMaster();
}

bool CLightingLayersPage::LayerUsable() const
{
    const int L = m_nLayer;
    const bool g1 = m_profile.UseBaseTextureAsGradient != 0, g2 = m_profile.UseTwoLayersWithGradient != 0;
    // The control layer is never editable here. With the two-layer gradient only layer 1 is; with
    // the base layer as gradient, layer 0 drops out and layers 1 and 2 remain.
    return !(L == CTerrainLayerProfile::kControlLayer || (g2 && L != 1) || (g1 && L == 0));
}

void CLightingLayersPage::Fill()
{
    const int L = m_nLayer;
    const bool usable = LayerUsable();
    const bool g1 = m_profile.UseBaseTextureAsGradient != 0, g2 = m_profile.UseTwoLayersWithGradient != 0;
    const float values[5] = {m_profile.ScaleX[L], m_profile.ScaleY[L], m_profile.OffsetX[L], m_profile.OffsetY[L],
                             m_profile.LODIncrement};
    for (int i = 0; i < 5; ++i) {
        const LayerTrackbar& t = kLayerTrackbars[i];
        platform::ShowTrackbarPosition(m_controls.Get<QSlider>(t.nId), values[i]);
        // The number is read back from the slider, not the profile, so the text agrees with the
        // slider's whole-number position.
        m_controls.SetText(t.nText, "%d", m_controls.Get<QSlider>(t.nId)->value());
    }
    // A layer mapped one to one with the terrain has no scale of its own to set, but its offsets
    // stay available.
    const bool scalable = usable && !m_profile.MapOneToOne[L];
    m_controls.Enable({1721, 1160, 1161, 1031, 1722, 1723}, scalable);
    m_controls.Enable({1526, 1730, 1728, 1598, 1731, 1729}, usable);
    m_controls.Enable({1353}, !g2);
    // The two-layer gradient shows this box checked and locked. The profile's own flag is
    // untouched, so the earlier choice returns when the gradient is switched off.
    m_controls.Get<QCheckBox>(1353)->setChecked(g1 || g2);
    m_controls.Get<QCheckBox>(1464)->setChecked(g2);
    m_controls.Enable({1572}, usable);
    // The control layer always shows as one to one. Another layer shows its stored setting only
    // while it is usable, and otherwise appears unchecked.
    m_controls.Get<QCheckBox>(1572)->setChecked(
        L == CTerrainLayerProfile::kControlLayer || (m_profile.MapOneToOne[L] && !(g1 && L == 0) && !(g2 && L != 1)));
    m_controls.Get<QLabel>(1736)->setText(platform::ShownText(m_profile.TextureFile[L]));
}

void CLightingLayersPage::OnTrackbar()
{
    const int L = m_nLayer;
    float* targets[5] = {&m_profile.ScaleX[L], &m_profile.ScaleY[L], &m_profile.OffsetX[L], &m_profile.OffsetY[L],
                         &m_profile.LODIncrement};
    // All five sliders are read whichever one moved, so every value of this layer, and the LOD
    // increment, takes its slider's whole number.
    for (int i = 0; i < 5; ++i) {
        *targets[i] = float(m_controls.Get<QSlider>(kLayerTrackbars[i].nId)->value());
        m_controls.SetText(kLayerTrackbars[i].nText, "%d", int(*targets[i]));
    }
    CTerrain::SetLayerProfile(&m_profile);
}

void CLightingLayersPage::OnSwitch(int nId)
{
    const int checked = m_controls.Get<QCheckBox>(nId)->isChecked() ? 1 : 0;
    if (nId == 1353)
        m_profile.UseBaseTextureAsGradient = checked;
    else if (nId == 1464)
        m_profile.UseTwoLayersWithGradient = checked;
    else
        m_profile.MapOneToOne[m_nLayer] = checked;
    CTerrain::SetLayerProfile(&m_profile);
    // A switch changes which controls apply, so the page is filled again from the updated profile.
    Fill();
}
