/*
 * Edits how an object stands in the world: its height over the terrain, its class and
 * terrain-follow mode, its mesh's origin and its rotation. One table describes the class radios,
 * and it serves building them, finding the one that fits the record, and applying a click. Class,
 * mode, origin and the mesh's own turn are kept in the record, whereas altitude and attitude are
 * written straight into the object's world matrix. Drags on the axis control arrive as window
 * messages through the page's dialog procedure. A class change may convert the object, and the
 * conversion to a vehicle destroys this page, so it has to be a handler's last act.
 */
#include "scene/meshdialogs/MeshPositionPage.h"

#include "app/controls/AxisControl.h"
#include "app/services/AppMessages.h"
#include "platform/win/DialogProc.h"
#include "platform/win/ResourceIcon.h"
#include "platform/win/ShownText.h"
#include "platform/win/Window.h"
#include "scene/math/MathUtil.h"
#include "scene/meshdialogs/MeshPageControls.h"
#include "scene/meshdialogs/MeshPropertiesDialog.h"
#include "scene/meshes/Mesh.h"
#include "scene/meshes/MeshObject.h"
#include "scene/meshes/MeshProperties.h"
#include "terrain/Terrain.h"
#include "vehicles/DrivingDynamicsDialog.h"

#include <QBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

using namespace meshpage;
using MP = CMeshProperties;

namespace {

constexpr int kAltitude = 1218;
constexpr int kAltitudeText = 1219;
constexpr int kAltitudeCaption = 1227;
constexpr int kAltitudeUnit = 1228;
constexpr int kAlignWithWorld = 1217;
constexpr int kAxisPlaceholder = 1216;
constexpr int kDrivingDynamics = 1235;
constexpr int kFreeRotation = 1220;
constexpr int kLockToXYPlane = 1221;
constexpr int kLockToTerrain = 1222;
constexpr int kVehicle = 1245;
constexpr int kCasAircraft = 1656;
constexpr int kStaticConvoy = 1542;
constexpr int kDynamicConvoy = 985;
constexpr int kIconTurn = 268;
constexpr int kIconTurnBack = 269;
// Half of pi, in radians.
constexpr float kQuarterTurn = 1.5707964f;

// What each class radio makes of the record, and what the refresh shows.
struct ClassRadio {
    int id;
    const char* text;
    int nClass;
    // Stored in the record on a click even where bModeMatters is false. A static convoy vehicle is
    // given 64, yet its radio still matches if the record later holds another mode.
    int nMode;
    // False: the radio stands for the class whatever the mode.
    bool bModeMatters;
    bool bDrivingDynamics;
    // Where false, the altitude controls and the align button are disabled and the altitude reads
    // 0.
    bool bAltitude;
};
// The first three rows share one class and differ only in mode, so they need bModeMatters to be
// told apart.
const ClassRadio kClassRadios[] = {
    {kFreeRotation, "Free rotation", OBJTYPE_MESHOBJECT, 16, true, false, true},
    {kLockToXYPlane, "Lock to X/Y plane", OBJTYPE_MESHOBJECT, 32, true, false, true},
    {kLockToTerrain, "Lock to terrain", OBJTYPE_MESHOBJECT, 64, true, false, false},
    {kVehicle, "Vehicle", OBJTYPE_VEHICLE, 0, false, true, false},
    {kCasAircraft, "CAS Aircraft", OBJTYPE_CASAIRCRAFT, 0, false, false, false},
    {kStaticConvoy, "Static convoy vehicle", OBJTYPE_CONVOYVEHICLE, 64, false, false, false},
    {kDynamicConvoy, "Dynamic convoy vehicle", OBJTYPE_DYNAMICCONVOYVEHICLE, 0, false, true, false},
};

// Finds the row that fits the record's class and, where it counts, its mode. A plain mesh object
// with a mode other than 16, 32 or 64 fits none and gives null, upon which Refresh leaves the
// class radios and the enabling as they were.
const ClassRadio* RadioFor(const CMeshProperties* pRecord)
{
    for (const ClassRadio& radio : kClassRadios)
        if (radio.nClass == pRecord->GetClass() && (!radio.bModeMatters || radio.nMode == pRecord->GetTerrainFollowMode()))
            return &radio;
    return nullptr;
}

LRESULT PositionPageProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // The procedure is a free function that gets only a handle, so the page is found again from
    // it; a handle that belongs to no such page is answered with 0.
    auto* page = dynamic_cast<CMeshPositionPage*>(platform::WidgetFromHandle(hWnd));
    return page ? page->OnMessage(uMsg, wParam, lParam) : 0;
}

} // namespace

CMeshPositionPage::CMeshPositionPage(QWidget* pParent, CMeshPropertiesDialog* pDialog)
    : QWidget(pParent), m_pDialog(pDialog)
{
    setObjectName("443");
    // Set before BuildOrientation, which gives this page's handle to the axis control.
    platform::SetDialogProc(platform::HandleFromWidget(this), &PositionPageProc);
    auto* layout = new QVBoxLayout(this);
    auto* altitude = new QHBoxLayout;
    layout->addLayout(altitude);
    AddLabel(this, altitude, kAltitudeCaption, "Altitude");
    // The bar has its minimum at the top, so position 0 stands for kAltitudeMax and the bottom for
    // the ground.
    AddTrackbar(this, altitude, kAltitude, Qt::Vertical, kAltitudeMax, [this](int n) { OnAltitude(n); });
    AddLabel(this, altitude, kAltitudeText, "0");
    AddLabel(this, altitude, kAltitudeUnit, "m");
    BuildClassRadios();
    BuildOrientation();
    // A page shorter than the dialog's tallest keeps its controls together.
    layout->addStretch(1);
    Refresh();
}

CMeshPositionPage::~CMeshPositionPage()
{
    // Unhooks the procedure so that no message is sent on to a page being destroyed.
    platform::SetDialogProc(platform::HandleFromWidget(this), nullptr);
}

void CMeshPositionPage::BuildClassRadios()
{
    // Relies on the constructor having installed its vertical box layout first.
    auto* layout = static_cast<QBoxLayout*>(this->layout());
    for (const ClassRadio& radio : kClassRadios) {
        const int id = radio.id;
        QObject::connect(AddRadio(this, layout, radio.id, radio.text), &QRadioButton::clicked, this,
                         [this, id] { OnClassRadio(id); });
    }
    QObject::connect(AddButton(this, layout, kDrivingDynamics, "Driving Dynamics..."), &QPushButton::clicked, this,
                     [this] { OnDrivingDynamics(); });
}

void CMeshPositionPage::BuildOrientation()
{
    auto* layout = static_cast<QBoxLayout*>(this->layout());
    const struct {
        int id;
        // The modes 1, 2 and 4 are the values Refresh looks for under kOriginMask.
        const char* text;
        int mode;
    } origins[] = {{1211, "Native", 1}, {1212, "Bottom center", 2}, {1213, "Center", 4}};
    for (const auto& origin : origins) {
        const int mode = origin.mode;
        QObject::connect(AddRadio(this, layout, origin.id, origin.text), &QRadioButton::clicked, this,
                         [this, mode] { OnOrigin(mode); });
    }
    // The caption stands in when the program has no icon of that id.
    const struct {
        int id;
        int icon;
        const char* caption;
        float ax, ay, az;
    } turns[] = {{1203, kIconTurn, "X+", kQuarterTurn, 0, 0},  {1204, kIconTurnBack, "X-", -kQuarterTurn, 0, 0},
                 {1205, kIconTurn, "Y-", 0, -kQuarterTurn, 0}, {1206, kIconTurnBack, "Y+", 0, kQuarterTurn, 0},
                 {1207, kIconTurn, "Z-", 0, 0, -kQuarterTurn}, {1208, kIconTurnBack, "Z+", 0, 0, kQuarterTurn}};
    auto* row = new QHBoxLayout;
    layout->addLayout(row);
    for (const auto& turn : turns) {
        QPushButton* button = AddButton(this, row, turn.id, "");
        const QIcon icon = platform::ResourceIcon(turn.icon);
        if (icon.isNull())
            button->setText(platform::ShownText(turn.caption));
        else
            button->setIcon(icon);
        const float ax = turn.ax, ay = turn.ay, az = turn.az;
        QObject::connect(button, &QPushButton::clicked, this, [this, ax, ay, az] { OnRotate(ax, ay, az); });
    }
    QObject::connect(AddButton(this, layout, kAlignWithWorld, "Align with world"), &QPushButton::clicked, this,
                     [this] { OnAlignWithWorld(); });
    QWidget* placeholder = AddLabel(this, layout, kAxisPlaceholder, "");
    placeholder->setFixedSize(120, 120);
    CMeshObject* object = m_pDialog->GetObject();
    // The control is given the address of the object's own world matrix, not a copy made here,
    // which is why code that changes the matrix asks for a redraw afterwards.
    m_pAxisControl = new CAxisControl(platform::HandleFromWidget(placeholder), object->GetWorldMatrix(),
                                      platform::HandleFromWidget(this), 0);
    m_pDialog->SetAxisControl(m_pAxisControl);
}

void CMeshPositionPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Refresh();
}

int CMeshPositionPage::ObjectType() const
{
    CMeshObject* object = m_pDialog->GetObject();
    return object ? int(object->GetType()) : 0;
}

// Sets every control from the record and the object. The radios do not exclude one another, so
// this is also what unchecks the old choice after a click.
void CMeshPositionPage::Refresh()
{
    const CMeshProperties* record = m_pDialog->GetProperties();
    // Goes before the class check, which replaces the measured height with 0 for classes that have
    // no altitude of their own.
    RefreshAltitude();
    if (const ClassRadio* match = RadioFor(record)) {
        for (const ClassRadio& radio : kClassRadios)
            ShowChecked(this, radio.id, &radio == match);
        Enable(this, kDrivingDynamics, match->bDrivingDynamics);
        EnableAltitude(match->bAltitude);
        if (!match->bAltitude)
            ShowAltitude(0);
    }
    const int origin = int(record->GetFlags() & MP::kOriginMask);
    ShowChecked(this, 1211, origin == 1);
    ShowChecked(this, 1212, origin == 2);
    ShowChecked(this, 1213, origin == 4);
    RedrawAxes();
}

void CMeshPositionPage::RefreshAltitude()
{
    CMeshObject* object = m_pDialog->GetObject();
    if (!object)
        return;
    const D3DXMATRIX& m = *object->GetWorldMatrix();
    // The matrix holds an absolute height in grid units, so the terrain under the object is
    // subtracted before converting. Truncation goes toward zero: 12.9 m shows as 12, and -0.4 m as
    // 0.
    ShowAltitude(std::trunc(CTerrain::GridToMeters(m._43 - CTerrain::GetElevation(m._41, m._42))));
}

void CMeshPositionPage::ShowAltitude(double fMetres)
{
    // The bar counts down from the top, hence the subtraction. A height outside its range leaves
    // the thumb at an end, while the text still gives the actual number.
    SetPosition(this, kAltitude, kAltitudeMax - fMetres);
    // Plus 0: a height truncated from just below zero shows as 0, not -0.
    SetText(this, kAltitudeText, QString::number(fMetres + 0.0, 'f', 0));
}

void CMeshPositionPage::EnableAltitude(bool bEnabled)
{
    for (int id : {kAltitude, kAltitudeCaption, kAltitudeUnit, kAltitudeText, kAlignWithWorld})
        Enable(this, id, bEnabled);
}

void CMeshPositionPage::RedrawAxes()
{
    if (m_pAxisControl)
        m_pAxisControl->Redraw();
}

void CMeshPositionPage::OnAltitude(int nPosition)
{
    CMeshObject* object = m_pDialog->GetObject();
    if (!object)
        return;
    const int metres = kAltitudeMax - nPosition;
    D3DXMATRIX& m = *object->GetWorldMatrix();
    // Reverses RefreshAltitude: the chosen metres are added to the terrain height at the object's
    // place, and only the vertical part of the matrix changes.
    m._43 = CTerrain::GetElevation(m._41, m._42) + CTerrain::MetersToGrid(float(metres));
    // Shows the chosen number rather than reading it back, since a conversion to grid units and
    // back may land just below a whole metre and be truncated to one less.
    SetText(this, kAltitudeText, QString::number(metres));
}

// Stores the radio's class and mode in the record, then brings the object into line with them. The
// object's type before any conversion decides the path: convert to a vehicle, convert back from
// one, or adjust the object in place.
void CMeshPositionPage::OnClassRadio(int nId)
{
    const ClassRadio* radio = nullptr;
    for (const ClassRadio& r : kClassRadios)
        if (r.id == nId)
            radio = &r;
    CMeshObject* object = m_pDialog->GetObject();
    if (!radio || !object)
        return;
    CMeshProperties* record = m_pDialog->GetProperties();
    record->SetClass(radio->nClass);
    record->SetTerrainFollowMode(radio->nMode);
    const int type = ObjectType();
    const bool isVehicle = type == OBJTYPE_VEHICLE;
    if (radio->nClass == OBJTYPE_VEHICLE || radio->nClass == OBJTYPE_DYNAMICCONVOYVEHICLE) {
        // Changing between the two driven classes needs no conversion when the object is a vehicle
        // already; the record alone changes.
        if (isVehicle) {
            Refresh();
            return;
        }
        // Has to precede the conversion, after which the page is gone.
        CMeshPropertiesDialog::ApplyClassFlagDefaults(record);
        // Deletes this page with the dialog: nothing of it is touched after.
        m_pDialog->ConvertToVehicle();
        return;
    }
    // Moving a mesh object among its three modes leaves the type equal to the class, so the flags
    // set by the user survive.
    if (type != radio->nClass)
        CMeshPropertiesDialog::ApplyClassFlagDefaults(record);
    // Levelling is done ahead of the conversion below, since that path returns at once.
    if (nId == kLockToXYPlane) {
        D3DXMATRIX level;
        MatrixLevelFromMatrix(&level, object->GetWorldMatrix());
        *object->GetWorldMatrix() = level;
    }
    if (isVehicle) {
        m_pDialog->ConvertToMeshObject();
        return;
    }
    // The two modes that let the object leave the ground keep its attitude and height. Here the
    // rest are the terrain lock, the aircraft and the static convoy vehicle, as the driven classes
    // have returned above.
    if (nId != kFreeRotation && nId != kLockToXYPlane)
        object->AlignToTerrain();
    Refresh();
}

void CMeshPositionPage::OnOrigin(int nMode)
{
    m_pDialog->GetProperties()->SetOriginMode(nMode);
    // The mesh's transform is updated after the record has its new origin mode.
    if (CMesh* mesh = m_pDialog->GetMesh())
        mesh->UpdateTransform();
    Refresh();
}

void CMeshPositionPage::OnRotate(float ax, float ay, float az)
{
    // Turns the record's transform, not the object's world matrix, so the object's own heading and
    // altitude stay as they are.
    D3DXMATRIX* transform = &m_pDialog->GetProperties()->m_matTransform;
    MatrixRotateWorldAxes(transform, ax, ay, az);
    // The quarter turn is half of pi rounded to a float, so the turned axes come out slightly off;
    // snapping after each turn is there to keep such errors from adding up.
    MatrixSnapAxes(transform);
    if (CMesh* mesh = m_pDialog->GetMesh())
        mesh->UpdateTransform();
}

void CMeshPositionPage::OnAlignWithWorld()
{
    CMeshObject* object = m_pDialog->GetObject();
    if (!object)
        return;
    D3DXMATRIX& m = *object->GetWorldMatrix();
    // Makes the upper three rows an identity, which drops any rotation or scale held there. The
    // fourth row, the position, is not touched.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            m.m[row][column] = row == column ? 1.0f : 0.0f;
    RedrawAxes();
}

void CMeshPositionPage::OnDrivingDynamics()
{
    new CDrivingDynamicsDialog(m_pDialog->GetWindow(), m_pDialog->GetProperties()->GetDrivingDynamics(),
                               m_pDialog->GetMesh());
}

LRESULT CMeshPositionPage::OnMessage(UINT uMsg, WPARAM, LPARAM lParam)
{
    // For this message lParam carries a pointer to the drag data; a null one is ignored, as are
    // other messages.
    if (uMsg == WM_APP_AXIS_DRAG && lParam)
        OnAxisDrag(reinterpret_cast<const AXISDRAGINFO*>(lParam));
    return 0;
}

// Turns the matrix named in the message by the dragged angles, as far as the record's mode allows.
// Without an object or a matrix nothing happens.
void CMeshPositionPage::OnAxisDrag(const AXISDRAGINFO* pInfo)
{
    CMeshObject* object = m_pDialog->GetObject();
    if (!object || !pInfo->pMatrix)
        return;
    if (object->GetType() == OBJTYPE_VEHICLE) {
        // A vehicle's attitude is its wheels' business.
        object->AlignToTerrain();
        return;
    }
    D3DXMATRIX* m = pInfo->pMatrix;
    switch (m_pDialog->GetProperties()->GetTerrainFollowMode()) {
    // Free rotation takes both angles, the vertical one about the world X axis first, then the
    // horizontal one about Z.
    case 16:
        MatrixRotateWorldAxes(m, pInfo->fVerticalAngle, 0, 0);
        MatrixRotateWorldAxes(m, 0, 0, pInfo->fHorizontalAngle);
        break;
    // Turning about the world Z axis alone keeps a level object level: a drag of 0.1 across and
    // 0.2 up turns it by 0.1 and drops the 0.2.
    case 32: MatrixRotateWorldAxes(m, 0, 0, pInfo->fHorizontalAngle); break;
    // On terrain the turn is about an axis of the object itself, so it follows the slope the
    // object has been aligned to.
    case 64: MatrixRotateLocalAxes(m, pInfo->fHorizontalAngle, 0, 0); break;
    // Mode 0, as the aircraft radio stores it, takes no rotation from a drag.
    default: break;
    }
}
