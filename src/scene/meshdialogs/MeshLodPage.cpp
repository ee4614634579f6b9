/*
 * Edits the files of a mesh record: a model for each level of detail, a shadow mesh and a normal
 * map, with the pixel threshold of each level. The selected level and the override live behind
 * static functions of the dialog class, not in the page, so Refresh reads them afresh each time. A
 * button first changes the record, then has the object or mesh rebuild what depends on it, and
 * last refreshes the page. An empty file name means that there is no file, and the enabling of
 * controls rests on that.
 */
#include "scene/meshdialogs/MeshLodPage.h"

#include "app/services/Timer.h"
#include "platform/win/FileDialog.h"
#include "platform/win/ShownText.h"
#include "scene/meshdialogs/MeshPageControls.h"
#include "scene/meshdialogs/MeshPropertiesDialog.h"
#include "scene/meshes/Mesh.h"
#include "scene/meshes/MeshObject.h"
#include "scene/meshes/MeshProperties.h"
#include "scene/objects/GameObject.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include <cstring>
#include <string>

using namespace meshpage;

namespace {

// This and the next two arrays are indexed by level, so each needs at least CMesh::kLodCount
// entries.
constexpr int kLevelRadio[] = {1656, 1571, 1720, 1578};
constexpr int kLevelFile[] = {1774, 1775, 1776, 1777};
constexpr int kLevelPixels[] = {1031, 1588, 1526, 1598};
constexpr int kOverride = 1464;
constexpr int kCurrentlyViewing = 1784;
constexpr int kLoadModel = 1523;
constexpr int kSetShadowMesh = 1782;
constexpr int kSetNormalMap = 1402;
constexpr int kDeleteModel = 1778;
constexpr int kDeleteShadowMesh = 1783;
constexpr int kDeleteNormalMap = 1561;
constexpr int kSetMinimumPixels = 1680;
constexpr int kPathSize = 260;

// The target must have room for kNameSize characters. A longer name is cut to kNameSize - 1, and
// since strncpy writes no terminator in that case, the last character is set by hand.
void CopyName(char* pszTarget, const char* pszName)
{
    std::strncpy(pszTarget, pszName, CMeshProperties::kNameSize - 1);
    pszTarget[CMeshProperties::kNameSize - 1] = '\0';
}

} // namespace

CMeshLodPage::CMeshLodPage(QWidget* pParent, CMeshPropertiesDialog* pDialog) : QWidget(pParent), m_pDialog(pDialog)
{
    setObjectName("605");
    auto* layout = new QVBoxLayout(this);
    BuildLevelRows();
    BuildButtons();
    // A page shorter than the dialog's tallest keeps its controls together.
    layout->addStretch(1);
    Refresh();
}

void CMeshLodPage::BuildLevelRows()
{
    auto* layout = static_cast<QBoxLayout*>(this->layout());
    for (int lod = 0; lod < CMesh::kLodCount; ++lod) {
        auto* row = new QHBoxLayout;
        layout->addLayout(row);
        const std::string caption = "LOD " + std::to_string(lod);
        QObject::connect(AddRadio(this, row, kLevelRadio[lod], caption.c_str()), &QRadioButton::clicked,
                         this, [this, lod] {
                             CMeshPropertiesDialog::SetSelectedLod(lod);
                             Refresh();
                         });
        AddLabel(this, row, kLevelFile[lod], "Unselected");
        // The callback is empty because these bars only display a threshold; Refresh keeps them
        // disabled.
        AddTrackbar(this, row, kLevelPixels[lod], Qt::Horizontal, kPixelsMax, [](int) {});
    }
    QObject::connect(AddCheck(this, layout, kOverride, "Override"), &QCheckBox::clicked, this,
                     [this](bool checked) { OnOverride(checked); });
    auto* viewing = new QHBoxLayout;
    layout->addLayout(viewing);
    AddLabel(this, viewing, 0, "Currently viewing:");
    AddLabel(this, viewing, kCurrentlyViewing, "Engine");
}

void CMeshLodPage::BuildButtons()
{
    auto* layout = static_cast<QBoxLayout*>(this->layout());
    const struct {
        int id;
        const char* text;
        void (CMeshLodPage::*handler)();
    } buttons[] = {
        {kLoadModel, "Load model for selected", &CMeshLodPage::OnLoadModel},
        {kDeleteModel, "Delete model for selected", &CMeshLodPage::OnDeleteModel},
        {kSetMinimumPixels, "Set min. pixels for selected", &CMeshLodPage::OnSetMinimumPixels},
        {kSetShadowMesh, "Shadow Mesh: ", &CMeshLodPage::OnSetShadowMesh},
        {kDeleteShadowMesh, "Delete shadow mesh", &CMeshLodPage::OnDeleteShadowMesh},
        {kSetNormalMap, "Normal map: None", &CMeshLodPage::OnSetNormalMap},
        {kDeleteNormalMap, "Delete normal map", &CMeshLodPage::OnDeleteNormalMap},
    };
    for (const auto& button : buttons) {
        // A copy for the lambda to hold: the table is local and is gone by the time a button is
        // clicked.
        auto handler = button.handler;
        QObject::connect(AddButton(this, layout, button.id, button.text), &QPushButton::clicked, this,
                         [this, handler] {
                             (this->*handler)();
                             // Refreshing here spares each handler from doing it, even one that
                             // returns early. OnOverride is not in this table and refreshes for
                             // itself.
                             Refresh();
                         });
    }
}

void CMeshLodPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Refresh();
}

bool CMeshLodPage::LevelHasFile(int nLod) const { return m_pDialog->GetProperties()->m_szXFile[nLod][0] != '\0'; }

void CMeshLodPage::Refresh()
{
    const CMeshProperties* record = m_pDialog->GetProperties();
    const bool override = CMeshPropertiesDialog::GetLodOverride();
    const int selected = CMeshPropertiesDialog::GetSelectedLod();
    for (int lod = 0; lod < CMesh::kLodCount; ++lod) {
        const bool hasFile = LevelHasFile(lod);
        SetText(this, kLevelFile[lod], platform::ShownText(hasFile ? record->m_szXFile[lod] : "Unselected"));
        Enable(this, kLevelFile[lod], hasFile);
        SetPosition(this, kLevelPixels[lod], record->m_nMinimumPixels[lod]);
        // Thresholds come from the camera only, with "Set min. pixels".
        Enable(this, kLevelPixels[lod], false);
        ShowChecked(this, kLevelRadio[lod], lod == selected);
        // Under the override only a level with a file can be picked, since it is the one to be
        // shown; otherwise an empty level must stay selectable so that a model can be loaded into
        // it.
        Enable(this, kLevelRadio[lod], !override || hasFile);
    }
    ShowChecked(this, kOverride, override);
    SetText(this, kCurrentlyViewing, platform::ShownText(override ? record->m_szXFile[selected] : "Engine"));
    SetText(this, kSetShadowMesh,
            QString("Shadow Mesh: ") + platform::ShownText(record->m_szShadowMesh[0] ? record->m_szShadowMesh : record->m_szXFile[0]));
    SetText(this, kSetNormalMap, QString("Normal map: ") + platform::ShownText(record->m_szNormalMap[0] ? record->m_szNormalMap : "None"));
    // Level 0 can never be deleted here: it is the level the search in OnDeleteModel falls back
    // on. OnDeleteModel tests the same condition again.
    Enable(this, kDeleteModel, selected != 0 && LevelHasFile(selected));
    Enable(this, kDeleteShadowMesh, record->m_szShadowMesh[0] != '\0');
    Enable(this, kDeleteNormalMap, record->m_szNormalMap[0] != '\0');
    Enable(this, kSetMinimumPixels, LevelHasFile(selected));
}

// Switching on may move the selection down to the nearest level that has a file: with level 3
// selected and files at 0 and 1, it ends at 1. If none is found the selection stays as it is, and
// the override is switched on all the same.
void CMeshLodPage::OnOverride(bool bOn)
{
    if (bOn) {
        // The override shows a level that has a file, if any has.
        for (int lod = CMeshPropertiesDialog::GetSelectedLod(); lod >= 0; --lod) {
            if (LevelHasFile(lod)) {
                CMeshPropertiesDialog::SetSelectedLod(lod);
                break;
            }
        }
    }
    CMeshPropertiesDialog::SetLodOverride(bOn);
    Refresh();
}

// Returns false and leaves the target untouched when no file is chosen, so callers reload only
// after a real change.
bool CMeshLodPage::ChooseInto(FileKind kind, char* pszTarget)
{
    char name[kPathSize];
    CTimer::StopMaster();
    const bool chosen = CMeshPropertiesDialog::ChooseModelFile(m_pDialog->GetWindow(), kind, name, sizeof name);
    // Restarted before the result is looked at, so that a cancelled dialog does not leave the
    // master timer stopped.
    CTimer::StartMaster();
    if (!chosen)
        return false;
    CopyName(pszTarget, name);
    return true;
}

void CMeshLodPage::OnLoadModel()
{
    CMeshProperties* record = m_pDialog->GetProperties();
    if (ChooseInto(FileKind::LodModel, record->m_szXFile[CMeshPropertiesDialog::GetSelectedLod()]))
        ReloadMesh();
}

void CMeshLodPage::OnSetShadowMesh()
{
    if (ChooseInto(FileKind::ShadowModel, m_pDialog->GetProperties()->m_szShadowMesh))
        ReloadMesh();
}

void CMeshLodPage::OnSetNormalMap()
{
    if (ChooseInto(FileKind::NormalMap, m_pDialog->GetProperties()->m_szNormalMap))
        ReloadMesh();
}

void CMeshLodPage::OnDeleteModel()
{
    const int selected = CMeshPropertiesDialog::GetSelectedLod();
    if (selected == 0 || !LevelHasFile(selected))
        return;
    m_pDialog->GetProperties()->m_szXFile[selected][0] = '\0';
    ReloadMesh();
    // Moves the selection to the next lower level with a file: after deleting level 3 with level 2
    // empty and level 1 filled, it becomes 1. The loop stops at 0 without testing it, so the index
    // cannot go negative.
    int lod = selected - 1;
    while (lod > 0 && !LevelHasFile(lod))
        --lod;
    CMeshPropertiesDialog::SetSelectedLod(lod);
}

void CMeshLodPage::OnDeleteShadowMesh()
{
    m_pDialog->GetProperties()->m_szShadowMesh[0] = '\0';
    ReloadMesh();
}

// Works on the mesh directly rather than through ReloadMesh, so it needs no object. The name is
// cleared first, so that the mesh is restored from a record without a normal map; with no device,
// the device objects are released and not restored.
void CMeshLodPage::OnDeleteNormalMap()
{
    m_pDialog->GetProperties()->m_szNormalMap[0] = '\0';
    if (CMesh* mesh = m_pDialog->GetMesh()) {
        mesh->DeleteDeviceObjects();
        if (IDirect3DDevice9* device = CGameObject::GetDevice())
            mesh->RestoreDeviceObjects(device);
    }
}

// Takes the threshold from the current view: the pixels the mesh covers now, with the object's
// world matrix, become the minimum for the selected level. Without a file, object, mesh or device
// there is nothing to measure, and the old threshold stays.
void CMeshLodPage::OnSetMinimumPixels()
{
    const int selected = CMeshPropertiesDialog::GetSelectedLod();
    CMeshObject* object = m_pDialog->GetObject();
    CMesh* mesh = m_pDialog->GetMesh();
    IDirect3DDevice9* device = CGameObject::GetDevice();
    if (!LevelHasFile(selected) || !object || !mesh || !device)
        return;
    // Measured as drawing measures it, so the level switches at the
    // distance the author chose.
    CMeshProperties* record = m_pDialog->GetProperties();
    record->m_nMinimumPixels[selected] = mesh->CoveredPixels(device, object->GetWorldMatrix());
    // Called after the new threshold is stored, so that the sorting takes it into account.
    record->SortLODs();
}

// Goes through the object, so with none the record keeps its change and nothing is rebuilt here.
void CMeshLodPage::ReloadMesh()
{
    if (CMeshObject* object = m_pDialog->GetObject())
        object->RecreateDeviceObjects();
}
