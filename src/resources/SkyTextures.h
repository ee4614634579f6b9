// The sky's embedded images, made by the program itself on first use rather
// than kept as files: the sky pictures (246, 247, 284, 285, 287, 288, 397 and
// 398 at 1024 x 256; 174 and 286 at 2048 x 512), the two skyline bands (3057
// with fog, 3058 without) and the sky objects' disc and ring (235).
#pragma once

// Registers the bytes of that image under its number on first use, so the
// texture loaders and the resource table find it. False for a number that is
// none of the sky's images (a number somebody else registered stays theirs).
bool RegisterSkyResource(int nResource);

// The skyline band's alpha on a row counted from the bottom (0 .. 511):
// linear between the rows the band's table lists.
int SkylineAlpha(int nResource, int nRow);
