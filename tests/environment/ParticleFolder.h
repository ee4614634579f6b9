// A working folder of its own for particle tests: a "Particle" folder with
// ".par" files written from attribute text and a white texture, the working
// directory moved there for the test and put back after it.
#pragma once

#include "environment/ParticleSystem.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace particletest {

class ParticleFolder {
public:
    ParticleFolder() : m_previous(std::filesystem::current_path())
    {
        std::filesystem::create_directories(Particle());
        std::filesystem::current_path(m_folder.Path());
        WriteTexture("Particle.tga");
    }
    ~ParticleFolder()
    {
        CParticleSystem::DeleteAll();
        CParticleSystem::InvalidateStaticDeviceObjects();
        std::filesystem::current_path(m_previous);
    }
    ParticleFolder(const ParticleFolder&) = delete;
    ParticleFolder& operator=(const ParticleFolder&) = delete;

    std::filesystem::path Particle() const { return m_folder.Path() / "Particle"; }
    // name.par whose root element holds attributes as written.
    std::string WritePar(const std::string& name, const std::string& attributes) const
    {
        const std::filesystem::path path = Particle() / name;
        std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\n<ParticleSystem " << attributes
                            << "/>\n";
        return path.string();
    }
    // A 2 x 2 opaque white texture.
    void WriteTexture(const std::string& name) const
    {
        const unsigned char header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 32, 0x28};
        std::ofstream out(Particle() / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(header), sizeof header);
        for (int i = 0; i < 4; ++i)
            out.write("\xFF\xFF\xFF\xFF", 4);
    }

private:
    testsupport::TempFolder m_folder;
    std::filesystem::path m_previous;
};

// One particle that starts at the origin and moves by velocity, opaque for
// its whole life, of one size; white unless only red.
inline std::string OneParticle(const char* velocity, float size, int cyclical, int destBlend = 6,
                               bool bRedOnly = false)
{
    const std::string gb = bRedOnly ? "0" : "1";
    return std::string("NumParticles=\"1\" ColorOp=\"4\" DestBlend=\"") + std::to_string(destBlend) +
           "\" MinVelocity=\"" + velocity + "\" MaxVelocity=\"" + velocity +
           "\" MinLifespan=\"100\" MaxLifespan=\"100\" MinStartSize=\"" + std::to_string(size) +
           "\" MaxStartSize=\"" + std::to_string(size) + "\" MinEndSize=\"" + std::to_string(size) +
           "\" MaxEndSize=\"" + std::to_string(size) +
           "\" MinRed=\"1\" MaxRed=\"1\" MinGreen=\"" + gb + "\" MaxGreen=\"" + gb + "\" MinBlue=\"" + gb +
           "\" MaxBlue=\"" + gb + "\" MinAlpha=\"1\" MaxAlpha=\"1\" Cyclical=\"" +
           std::to_string(cyclical) + "\"";
}

} // namespace particletest
