// The scroll codes the platform's trackbar (platform/win/Trackbar.h) tells
// its owner with each move, the platform's numbers. Free of Qt, for the
// headers of the dialogs that read them.
#pragma once

constexpr int TB_LINEUP = 0;
constexpr int TB_LINEDOWN = 1;
constexpr int TB_PAGEUP = 2;
constexpr int TB_PAGEDOWN = 3;
constexpr int TB_THUMBPOSITION = 4;
constexpr int TB_THUMBTRACK = 5;
constexpr int TB_TOP = 6;
constexpr int TB_BOTTOM = 7;
constexpr int TB_ENDTRACK = 8;

// A set of codes, a bit each, for an owner to say which it acts on.
constexpr unsigned TrackbarCodeBit(int nCode) { return 1u << nCode; }
constexpr unsigned kTrackbarEveryCode = (1u << (TB_ENDTRACK + 1)) - 1;
// Paging and the thumb (codes 2 to 5): what most of the program's owners
// act on.
constexpr unsigned kTrackbarPageAndThumb = TrackbarCodeBit(TB_PAGEUP) | TrackbarCodeBit(TB_PAGEDOWN) |
                                           TrackbarCodeBit(TB_THUMBPOSITION) | TrackbarCodeBit(TB_THUMBTRACK);
