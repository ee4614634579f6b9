// The demo's terrain through the whole program: it opens through its layer
// profile and the ground wears the layer textures instead of the ramp.
#include "aircraft/gl/DemoPictureFixture.h"

#include "terrain/Terrain.h"
#include "terrain/TerrainManagerWindow.h"

#include <QImage>
#include <QWidget>

namespace {

class DemoLayersTest : public demopicture::DemoPictureTest {
protected:
    // With BRELMORA_TERRAIN_PNG set, pictures are kept there for a look.
    static void Keep(const std::string& name, const demopicture::Picture& picture)
    {
        if (const char* folder = std::getenv("BRELMORA_TERRAIN_PNG"))
            demopicture::WritePng(std::string(folder) + "/" + name + ".png", picture);
    }
};

TEST_F(DemoLayersTest, theDemoGroundWearsItsLayerProfile)
{
    ASSERT_NO_FATAL_FAILURE(OpenDemo());
    const demopicture::Picture layered = Frame(0.05);
    Frame(1.5);
    const demopicture::Picture settled = Frame(0.05);
    Keep("demo-layers", settled);
    ASSERT_EQ(1, CTerrain::IsLayerProfileOn());
    EXPECT_EQ("Terrain\\demo.tlp", CTerrain::GetLayerProfilePath());
    EXPECT_STREQ("DemoGrass.tga", CTerrain::GetLayerProfile()->TextureFile[0]);
    EXPECT_STREQ("Dust Color Texture.tga", CTerrain::GetLayerProfile()->DustColorTexture);

    // The same view on the colour ramp.
    CTerrain::ResetLayerProfile();
    const demopicture::Picture ramp = Frame(0.05);
    Keep("demo-ramp", ramp);
    int differing = 0;
    for (UINT y = settled.height / 2; y < settled.height; y += 4)
        for (UINT x = 0; x < settled.width; x += 4)
            differing += demopicture::Differs(settled.At(int(x), int(y)), ramp.At(int(x), int(y))) ? 1 : 0;
    EXPECT_GT(differing, int(settled.width * settled.height / 64));

    // A look at the terrain manager over the same view.
    CTerrain::ToggleTerrainManager(m_app->GetHwnd());
    Frame(0.05);
    if (const char* folder = std::getenv("BRELMORA_TERRAIN_PNG"))
        CTerrainManagerWindow::GetWidget()->grab().save(QString(folder) + "/demo-manager.png");
    CTerrain::ToggleTerrainManager(m_app->GetHwnd());
}

} // namespace
