// The tyre tread (resource 875, 64 x 32) of the route ribbons and their
// strips on the scene schema: white, its alpha drawing chevrons that repeat
// across the image, so the material or vertex colour gives it its colour.
// Made by the program itself; returns the resource name to hand to the
// texture loader, the first call registering the bytes.
#pragma once

const char* TreadTextureResource();
