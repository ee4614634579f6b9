// The LOD page (605) of the mesh-properties dialog: the record's four levels
// of detail with their files and pixel thresholds, the override that forces
// the selected level on screen, and the shadow mesh and normal map files.
#pragma once

#include <QWidget>

class CMeshPropertiesDialog;

class CMeshLodPage : public QWidget {
public:
    static constexpr int kPixelsMax = 120000;
    // What ChooseModelFile asks for.
    enum class FileKind { LodModel, ShadowModel, NormalMap };

    CMeshLodPage(QWidget* pParent, CMeshPropertiesDialog* pDialog);
    void Refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildLevelRows();
    void BuildButtons();
    void OnOverride(bool bOn);
    // Asks for a file of that kind and stores its name where pszTarget
    // points; false when cancelled.
    bool ChooseInto(FileKind kind, char* pszTarget);
    void OnLoadModel();
    void OnSetShadowMesh();
    void OnSetNormalMap();
    void OnDeleteModel();
    void OnDeleteShadowMesh();
    void OnDeleteNormalMap();
    void OnSetMinimumPixels();
    void ReloadMesh();
    bool LevelHasFile(int nLod) const;

    CMeshPropertiesDialog* m_pDialog;
};
