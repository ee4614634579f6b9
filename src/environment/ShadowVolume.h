// Stencil shadows. So far only the shadow pass that the render pass runs
// after the opaque objects and before the transparent ones, while shadows
// are shown; shadow volumes come with the mesh objects that cast them, and
// until then the pass has nothing to draw.
#pragma once

class IDirect3DDevice9;

class CShadowVolume {
public:
    static void RenderAll(IDirect3DDevice9* pDevice);
};
