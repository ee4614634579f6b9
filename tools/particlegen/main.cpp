// particlegen ICONS PARTICLE: draws the particle-system map icons
// (ICONS/570.png, ICONS/571.png selected) and the demo particle textures
// (PARTICLE/Particle.tga, Smoke.tga, Spark.tga).
#include "particlegen/ParticleTextures.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "Usage: particlegen ICONS PARTICLE\n");
        return 2;
    }
    if (!particlegen::WriteMapIcons(argv[1])) {
        std::fprintf(stderr, "particlegen: cannot write the icons into %s\n", argv[1]);
        return 1;
    }
    if (!particlegen::WriteTextures(argv[2])) {
        std::fprintf(stderr, "particlegen: cannot write the textures into %s\n", argv[2]);
        return 1;
    }
    return 0;
}
