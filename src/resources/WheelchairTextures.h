// The wheelchair game's embedded pictures, drawn by the program itself:
// 306 the chair's ground shadow, 3050 the countdown's digit strip (green
// seven-segment 0 to 9 on black, each a tenth of the width), 3051 the apple
// icon atlas (four states in its quadrants), 3052 the countdown's frame,
// 3053 the game-over screen, 3054 and 3055 the lost and won banners, 3056
// the start screen and 3059 the banner shown from the second round on.
// Returns the resource name to hand to the texture loader, or null for
// another number; the bytes are registered by the first call.
#pragma once

const char* WheelchairTextureResource(unsigned nId);
