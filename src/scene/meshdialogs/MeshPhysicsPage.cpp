/*
 * Builds the controls for collision flags, terrain placement and opacity, and ties each to a
 * handler. The flags live in the record the dialog hands out, while opacity and placement belong
 * to the object, which may be absent. Flag and placement handlers change the data and then call
 * Refresh, which sets the controls and their enabling from what is stored. The three flags form a
 * chain: damage needs reacting, and reacting needs participating.
 */
#include "scene/meshdialogs/MeshPhysicsPage.h"

#include "scene/meshdialogs/MeshPageControls.h"
#include "scene/meshdialogs/MeshPropertiesDialog.h"
#include "scene/meshes/MeshObject.h"
#include "scene/meshes/MeshProperties.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <cmath>

using namespace meshpage;
using MP = CMeshProperties;

namespace {

constexpr int kParticipates = 950;
constexpr int kReacts = 951;
constexpr int kTakesDamage = 1464;
constexpr int kResetPhysics = 954;
constexpr int kAlpha = 1031;
constexpr int kAlphaText = 1664;

// The bar's top is fully opaque.
float OpacityAt(int nPosition)
{
    // Position 0 gives 1, position 25 gives 0.75 and position 100 gives 0.
    return float(CMeshPhysicsPage::kAlphaMax - nPosition) / CMeshPhysicsPage::kAlphaMax;
}

} // namespace

CMeshPhysicsPage::CMeshPhysicsPage(QWidget* pParent, CMeshPropertiesDialog* pDialog)
    : QWidget(pParent), m_pDialog(pDialog)
{
    setObjectName("952");
    auto* layout = new QVBoxLayout(this);
    const struct {
        int id;
        const char* text;
    } boxes[] = {{kParticipates, "Participates in collisions"},
                 {kReacts, "Reacts to collisions"},
                 {kTakesDamage, "Takes damage"}};
    for (const auto& box : boxes) {
        // The lambda keeps its own copy of the id, since the table is local to the constructor and
        // is gone when a click comes.
        const int id = box.id;
        QObject::connect(AddCheck(this, layout, box.id, box.text), &QCheckBox::clicked, this,
                         [this, id](bool checked) { OnCollisionBox(id, checked); });
    }
    QObject::connect(AddButton(this, layout, kResetPhysics, "Reset physics"), &QPushButton::clicked, this,
                     [this] { OnResetPhysics(); });
    auto* row = new QHBoxLayout;
    layout->addLayout(row);
    QBoxLayout* alpha = AddTrackbarColumn(this, row, "Alpha", kAlpha, kAlphaMax, [this](int n) { OnAlpha(n); });
    AddColumnValue(this, alpha, kAlphaText, kAlphaMax,
                   [](int n) { return double(OpacityAt(n)); });
    row->addStretch(1);
    layout->addStretch(1);
    // Comes last because controls are looked up by id, and one not yet built would be passed over.
    Refresh();
}

void CMeshPhysicsPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The record or the object may have changed while the page was hidden.
    Refresh();
}

void CMeshPhysicsPage::Refresh()
{
    const DWORD flags = m_pDialog->GetProperties()->GetFlags();
    const bool participates = (flags & MP::kParticipatesInCollisions) != 0;
    const bool reacts = (flags & MP::kReactsToCollisions) != 0;
    ShowChecked(this, kParticipates, participates);
    ShowChecked(this, kReacts, reacts);
    ShowChecked(this, kTakesDamage, (flags & MP::kTakesDamage) != 0);
    Enable(this, kReacts, participates);
    Enable(this, kTakesDamage, participates && reacts);
    CMeshObject* object = m_pDialog->GetObject();
    const bool vehicle = object && object->GetType() == OBJTYPE_VEHICLE;
    Enable(this, kResetPhysics, participates && !reacts && !vehicle);
    // Without an object the bar stands at fully opaque.
    const float opacity = object ? object->GetOpacity() : 1.0f;
    // The bar takes whole steps while the text keeps the exact value: opacity 0.755 becomes 75, so
    // position 25, beside the text 0.755.
    SetPosition(this, kAlpha, kAlphaMax - std::trunc(opacity * kAlphaMax));
    SetText(this, kAlphaText, FormatNumber(double(opacity)));
}

void CMeshPhysicsPage::OnCollisionBox(int nId, bool bChecked)
{
    CMeshProperties* record = m_pDialog->GetProperties();
    DWORD bits = 0;
    switch (nId) {
    case kParticipates:
        // Setting adds one bit, but clearing takes the dependent bits along. With all three set,
        // unchecking the first box clears all three, and checking it again brings back only its
        // own.
        bits = bChecked ? MP::kParticipatesInCollisions
                        : MP::kParticipatesInCollisions | MP::kReactsToCollisions | MP::kTakesDamage;
        break;
    case kReacts: bits = bChecked ? MP::kReactsToCollisions : MP::kReactsToCollisions | MP::kTakesDamage; break;
    default: bits = MP::kTakesDamage; break;
    }
    SetBits(&record->m_dwFlags, bits, bChecked);
    // The record is passed on only after its new bits are stored.
    CMeshObject::UpdateCollisionFlags(record);
    Refresh();
}

void CMeshPhysicsPage::OnResetPhysics()
{
    if (CMeshObject* object = m_pDialog->GetObject())
        object->PlaceOnTerrain();
    Refresh();
}

void CMeshPhysicsPage::OnAlpha(int nPosition)
{
    const float opacity = OpacityAt(nPosition);
    if (CMeshObject* object = m_pDialog->GetObject())
        object->SetOpacity(opacity);
    // The thumb already stands where the user put it, so only the number has to follow.
    SetText(this, kAlphaText, FormatNumber(double(opacity)));
}
