// Texture stage 0 as the application sets it for the whole device: the
// texture times the vertex colour, in colour and in alpha. Screen overlays
// and translucent effects whose brightness or fade is their vertices' or
// material's alpha set it again before drawing, because the sky and the
// terrain leave the alpha taken from the texture.
#pragma once

class IDirect3DDevice9;

void ModulateTextureByVertexColour(IDirect3DDevice9* pDevice);
