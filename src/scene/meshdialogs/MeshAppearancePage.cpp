/*
 * Shows one mesh record through sliders, radios and check boxes, and writes each change straight
 * back into that record, with no separate apply step. The constructor builds the controls first
 * and then calls Refresh, which fills them from the record and the mesh. A handler changes the
 * record before it touches the mesh or the placed object, and refreshes the other controls where
 * they depend on the change. Mesh and object can both be null, and that part of the work is then
 * skipped. The control ids tie builders, refresh code and handlers together, so an id must agree
 * in all three.
 */
#include "scene/meshdialogs/MeshAppearancePage.h"

#include "app/controls/DialogTrackbar.h"

#include "platform/win/ShownText.h"
#include "scene/meshdialogs/MeshPageControls.h"
#include "scene/meshdialogs/MeshPropertiesDialog.h"
#include "scene/meshes/Mesh.h"
#include "scene/meshes/MeshObject.h"
#include "scene/meshes/MeshProperties.h"
#include "scene/objects/GameObject.h"
#include "vehicles/Vehicle.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

using namespace meshpage;
using MP = CMeshProperties;

namespace {

constexpr int kName = 1233;
constexpr int kVertices = 1579;
constexpr int kFaces = 1580;
constexpr int kMaterials = 1672;
constexpr int kScale = 1031;
constexpr int kScaleText = 1209;
constexpr int kSizeX = 1210;
constexpr int kSizeY = 1211;
constexpr int kSizeZ = 1212;
constexpr int kBrightness = 1223;
constexpr int kContrast = 1224;
constexpr int kResetBrightness = 1225;
constexpr int kResetContrast = 1226;
constexpr int kInvisible = 1462;
constexpr int kLowResolution = 1528;
constexpr int kHighResolution = 1529;
constexpr int kChameleon = 949;
constexpr int kAttractModeProp = 1397;
constexpr int kDefaultVehicle = 1276;
constexpr int kExhaustHeadlights = 1583;
constexpr int kCastsShadow = 1717;
constexpr int kProximityTransparency = 1759;
constexpr int kUseNormalMap = 1758;
constexpr int kSpecular = 1229;
constexpr int kSpecularityMud = 1572;

constexpr int kScaleMax = 500;
// The resolution radios and the flag boxes, fifteen in all, in two columns.
constexpr int kFlagRows = 8;
// The balance values run from -1 to 1, so one step of the bar is 0.002 and the middle, 500, stands
// for zero.
constexpr int kBalanceMax = 1000;

// One row carries all that an ordinary flag needs: BuildFlags makes the box from it and
// RefreshFlags ticks it from the bit. The ids with a constant of their own are those that
// RefreshFlags or OnFlag treats specially.
struct FlagBox {
    int id;
    const char* text;
    DWORD bit;
};
const FlagBox kFlagBoxes[] = {
    {1215, "Draw backfaces", MP::kDrawBackfaces},
    {kChameleon, "Chameleon", MP::kChameleon},
    {943, "Scene schema", MP::kSceneSchema},
    {kAttractModeProp, "Attract-mode prop", MP::kAttractModeProp},
    {kDefaultVehicle, "Default vehicle", MP::kDefaultVehicle},
    {kExhaustHeadlights, "Exhaust/headlights", MP::kExhaustHeadlights},
    {1464, "Alpha Test", MP::kAlphaTest},
    {kCastsShadow, "Casts Shadow", MP::kCastsShadow},
    {kProximityTransparency, "Proximity Transparency", MP::kProximityTransparency},
    {kUseNormalMap, "Use Normal Map", MP::kUseNormalMap},
    {kSpecular, "Specular lighting", MP::kSpecularLighting},
    {kSpecularityMud, "Specularity/Mud", MP::kSpecularityMud},
};

} // namespace

CMeshAppearancePage::CMeshAppearancePage(QWidget* pParent, CMeshPropertiesDialog* pDialog)
    : QWidget(pParent), m_pDialog(pDialog)
{
    setObjectName("270");
    auto* layout = new QVBoxLayout(this);
    AddLabel(this, layout, kName, "");
    auto* counts = new QHBoxLayout;
    layout->addLayout(counts);
    AddReadOut(this, counts, "Vertices:", kVertices);
    AddReadOut(this, counts, "Faces:", kFaces);
    AddReadOut(this, counts, "Materials:", kMaterials);
    // The bounding box's size, beside which the scale's read-out would
    // read as a fourth side.
    auto* size = new QHBoxLayout;
    layout->addLayout(size);
    AddReadOut(this, size, "X:", kSizeX);
    AddReadOut(this, size, "Y:", kSizeY);
    AddReadOut(this, size, "Z:", kSizeZ);
    BuildSliders();
    BuildFlags();
    layout->addStretch(1);
    Refresh();
}

void CMeshAppearancePage::BuildSliders()
{
    auto* row = new QHBoxLayout;
    // The cast relies on the constructor having installed a QVBoxLayout already, so this must not
    // run before that.
    static_cast<QBoxLayout*>(layout())->addLayout(row);
    // The brightness and contrast lambdas keep this pointer, and pointers to its fields, for as
    // long as the page lives. The record must therefore outlive the page and remain the one the
    // dialog edits.
    CMeshProperties* record = m_pDialog->GetProperties();
    // Each bar over what it shows or resets.
    QBoxLayout* scale = AddTrackbarColumn(this, row, "Scale", kScale, kScaleMax, [this](int n) { OnScale(n); });
    AddColumnValue(this, scale, kScaleText, kScaleMax, [](int n) { return double(ScaleFromPosition(n)); });
    // The brightness and contrast bars are given no line or page size.
    QBoxLayout* brightness =
        AddTrackbarColumn(this, row, "Brightness", kBrightness, kBalanceMax,
                          [this, record](int n) { OnBalance(&record->m_fBrightness, n); }, TrackbarSteps::kPlatform);
    QObject::connect(AddButton(this, brightness, kResetBrightness, "Brt"), &QPushButton::clicked, this,
                     [this, record] { OnResetBalance(&record->m_fBrightness, kBrightness); });
    QBoxLayout* contrast =
        AddTrackbarColumn(this, row, "Contrast", kContrast, kBalanceMax,
                          [this, record](int n) { OnBalance(&record->m_fContrast, n); }, TrackbarSteps::kPlatform);
    QObject::connect(AddButton(this, contrast, kResetContrast, "Cont"), &QPushButton::clicked, this,
                     [this, record] { OnResetBalance(&record->m_fContrast, kContrast); });
    row->addStretch(1);
}

void CMeshAppearancePage::BuildFlags()
{
    // In two columns: one of fifteen rows made the page taller than the
    // other pages and many screens need.
    auto* flags = new QGridLayout;
    static_cast<QBoxLayout*>(layout())->addLayout(flags);
    int placed = 0;
    // Fills the grid column by column: control 7 lands in row 7 of column 0, and control 8 in row
    // 0 of column 1. The order of the calls is thus the order on screen, and a seventeenth control
    // would open a third column.
    auto place = [flags, &placed](QWidget* control) {
        flags->addWidget(control, placed % kFlagRows, placed / kFlagRows);
        ++placed;
    };
    // The three modes share two bits, and low resolution is the state with neither set, hence its
    // 0.
    const struct {
        int id;
        const char* text;
        DWORD bits;
    } modes[] = {{kInvisible, "Invisible", MP::kLoresInvisible},
                 {kLowResolution, "Low resolution", 0},
                 {kHighResolution, "High resolution", MP::kLoresHighResolution}};
    for (const auto& mode : modes) {
        const DWORD bits = mode.bits;
        QRadioButton* radio = AddRadio(this, nullptr, mode.id, mode.text);
        place(radio);
        // The signal is clicked rather than toggled because Qt does not emit clicked when code
        // calls setChecked, so a refresh cannot pass for a user's choice.
        QObject::connect(radio, &QRadioButton::clicked, this, [this, bits] { OnLoresMode(bits); });
    }
    for (const FlagBox& box : kFlagBoxes) {
        const int id = box.id;
        const DWORD bit = box.bit;
        QCheckBox* check = AddCheck(this, nullptr, box.id, box.text);
        place(check);
        QObject::connect(check, &QCheckBox::clicked, this, [this, id, bit](bool checked) { OnFlag(id, bit, checked); });
    }
}

// The largest scale at the top.
int CMeshAppearancePage::ScalePosition(float fScalingFactor) { return kScaleMax - LogScalePosition(fScalingFactor); }

// The exact mirror of ScalePosition: both subtract from kScaleMax, so a change to one needs the
// same change in the other.
float CMeshAppearancePage::ScaleFromPosition(int nPosition) { return LogScaleFactor(kScaleMax - nPosition); }

// Larger values sit nearer position 0: 1 gives 0, 0 gives 500 and -1 gives 1000. For 0.25 the
// offset is 0.25 * 1000 / 2 = 125, which gives 375.
int CMeshAppearancePage::BalancePosition(float fValue)
{
    // Truncating the offset toward zero, before the subtraction, treats both signs alike: 0.001
    // and -0.001 both land on 500.
    return platform::TrackbarPositionOf(kBalanceMax / 2 - std::trunc(fValue * kBalanceMax / 2.0f), 0, kBalanceMax);
}

// Undoes BalancePosition to within a step: 375 gives 625 / 1000 * 2 - 1 = 0.25. The cast to float
// comes before the division, which would otherwise be done in integers.
float CMeshAppearancePage::BalanceFromPosition(int nPosition)
{
    return float(kBalanceMax - nPosition) / kBalanceMax * 2.0f - 1.0f;
}

void CMeshAppearancePage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The record may have changed while another page was in front, so the values are read again on
    // each showing.
    Refresh();
}

void CMeshAppearancePage::Refresh()
{
    const CMeshProperties* record = m_pDialog->GetProperties();
    const CMesh* mesh = m_pDialog->GetMesh();
    SetText(this, kName, platform::ShownText(record->GetMeshName()));
    // The counts describe level 0 alone, and read 0 when there is no mesh or that level is not
    // there.
    const ID3DXMesh* lod0 = mesh ? mesh->GetLodMesh(0) : nullptr;
    SetText(this, kVertices, QString::number(lod0 ? lod0->GetNumVertices() : 0));
    SetText(this, kFaces, QString::number(lod0 ? lod0->GetNumFaces() : 0));
    SetText(this, kMaterials, QString::number(mesh ? mesh->GetMaterialCount() : 0));
    SetPosition(this, kScale, ScalePosition(record->m_fScalingFactor));
    SetText(this, kScaleText, FormatNumber(double(record->m_fScalingFactor)));
    const D3DXVECTOR3 box = mesh ? mesh->GetBoundingBoxSize() : D3DXVECTOR3(0, 0, 0);
    SetText(this, kSizeX, FormatNumber(double(box.x)));
    SetText(this, kSizeY, FormatNumber(double(box.y)));
    SetText(this, kSizeZ, FormatNumber(double(box.z)));
    SetPosition(this, kBrightness, BalancePosition(record->m_fBrightness));
    SetPosition(this, kContrast, BalancePosition(record->m_fContrast));
    RefreshFlags();
}

// Does more than display: it can also clear a flag in the record, as below. OnLoresMode and OnFlag
// call it instead of Refresh, since they leave the scale and the statistics alone.
void CMeshAppearancePage::RefreshFlags()
{
    CMeshProperties* record = m_pDialog->GetProperties();
    const CMesh* mesh = m_pDialog->GetMesh();
    // Without a specular material there is nothing for the flag to light.
    const bool specularPossible = mesh && mesh->HasSpecularMaterial();
    // Cleared before the flags are read below, so that the specular box shows unticked and the
    // Specularity/Mud box, which depends on this bit, is disabled in the same pass.
    if (!specularPossible)
        record->m_dwFlags &= ~MP::kSpecularLighting;
    const DWORD flags = record->GetFlags();
    const DWORD lores = flags & (MP::kLoresInvisible | MP::kLoresHighResolution);
    ShowChecked(this, kInvisible, lores == MP::kLoresInvisible);
    ShowChecked(this, kLowResolution, lores == 0);
    ShowChecked(this, kHighResolution, lores == MP::kLoresHighResolution);
    for (const FlagBox& box : kFlagBoxes)
        ShowChecked(this, box.id, (flags & box.bit) != 0);
    // The class of the record, not the object, decides which boxes apply, so this works with no
    // object at hand.
    const int nClass = record->GetClass();
    const bool meshObject = nClass == OBJTYPE_MESHOBJECT;
    const bool vehicle = nClass == OBJTYPE_VEHICLE;
    Enable(this, kChameleon, meshObject);
    Enable(this, kAttractModeProp, meshObject);
    Enable(this, kDefaultVehicle, vehicle);
    Enable(this, kExhaustHeadlights, vehicle);
    Enable(this, kProximityTransparency, meshObject || vehicle);
    Enable(this, kUseNormalMap, (meshObject || vehicle) && mesh && mesh->GetNormalMap());
    Enable(this, kSpecular, specularPossible);
    // Needs the specular flag to be on as well as a mesh effect, so ticking Specular lighting can
    // enable this box at once through the refresh that ends OnFlag.
    Enable(this, kSpecularityMud, (flags & MP::kSpecularLighting) && CGameObject::GetMeshEffect());
}

void CMeshAppearancePage::OnScale(int nPosition)
{
    // UpdateTransform is given no scale, so the record has to hold the new one before the mesh is
    // told.
    m_pDialog->GetProperties()->m_fScalingFactor = ScaleFromPosition(nPosition);
    if (CMesh* mesh = m_pDialog->GetMesh()) {
        mesh->UpdateTransform();
        CMeshObject::RealignAllWithMesh(mesh);
    }
    // A full refresh, because the scale read-out and the box sizes are to follow the new scale.
    Refresh();
}

// Serves both bars: pValue points at the brightness or the contrast inside the record, and the
// mesh call that follows covers the two together.
void CMeshAppearancePage::OnBalance(float* pValue, int nPosition)
{
    *pValue = BalanceFromPosition(nPosition);
    if (CMesh* mesh = m_pDialog->GetMesh())
        mesh->ApplyBrightnessContrast();
}

void CMeshAppearancePage::OnResetBalance(float* pValue, int nSlider)
{
    *pValue = 0;
    if (CMesh* mesh = m_pDialog->GetMesh())
        mesh->ApplyBrightnessContrast();
    // The middle of the bar is what BalancePosition gives for 0, so the bar agrees with the value
    // just stored.
    SetPosition(this, nSlider, kBalanceMax / 2);
}

void CMeshAppearancePage::OnLoresMode(unsigned long dwBits)
{
    DWORD& flags = m_pDialog->GetProperties()->m_dwFlags;
    // Both mode bits are cleared before the new one is set, so going from Invisible to High
    // resolution cannot leave the two set together.
    flags = (flags & ~(MP::kLoresInvisible | MP::kLoresHighResolution)) | DWORD(dwBits);
    RefreshFlags();
}

// Sets or clears one flag and carries out the side effects that some flags have on the placed
// object. Those are picked by control id, and without an object the flag is still stored.
void CMeshAppearancePage::OnFlag(int nId, unsigned long dwBit, bool bChecked)
{
    CMeshProperties* record = m_pDialog->GetProperties();
    CMeshObject* object = m_pDialog->GetObject();
    // At most one record may be the default vehicle, so ticking the box first takes the flag from
    // every record in the list, this one included. SetBits has to come afterwards, or the new flag
    // would be wiped too. Unticking leaves the other records alone.
    if (nId == kDefaultVehicle && bChecked)
        for (CMeshProperties* p = CMeshProperties::GetFirst(); p; p = p->GetNext())
            p->m_dwFlags &= ~MP::kDefaultVehicle;
    SetBits(&record->m_dwFlags, DWORD(dwBit), bChecked);
    if (nId == kExhaustHeadlights && object && object->GetType() == OBJTYPE_VEHICLE) {
        if (auto* vehicle = dynamic_cast<CVehicle*>(object))
            bChecked ? vehicle->CreateHeadlight() : vehicle->DeleteHeadlight();
    }
    if (nId == kCastsShadow && object)
        bChecked ? object->CreateShadowVolumes() : object->DeleteShadowVolumes();
    // Only switching off needs work here: the object is put back to an opacity of 1, whatever it
    // had before.
    if (nId == kProximityTransparency && !bChecked && object)
        object->SetOpacity(1.0f);
    RefreshFlags();
}
