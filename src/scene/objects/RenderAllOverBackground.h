// The all-object render pass with a background drawn inside it: after the
// objects of the opaque pass that draw nearest first (opaque, their depth
// written) and before every other object. What the background draws where
// those objects left the far depth looks as if it had been drawn first,
// and the pixels they cover cost it nothing.
#pragma once

class IDirect3DDevice9;

void RenderAllOverBackground(IDirect3DDevice9* pDevice, void (*pfnBackground)());
