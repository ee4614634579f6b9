// What the camera's input handling shares across its source files: the axes
// the mouse and its wheel move, the longest step a mouse mode takes, the
// bounds of the chase, and the test of the input flags.
#pragma once

#include "app/input/InputActions.h"

inline constexpr int kMouseX = 3;
inline constexpr int kMouseY = 4;
inline constexpr int kWheel = 5;
// The mouse modes take at most this step, so a stalled frame does not spin.
inline constexpr float kMaxMouseStep = 0.1f;
inline constexpr float kMinChaseDistance = 1.0f;
inline constexpr float kMaxChaseDistance = 300.0f;
// The chase direction never comes closer to straight up or down than this.
inline constexpr float kMaxChaseSlope = 0.98f;
inline constexpr int kGameModeMission = 4;

inline bool IsSet(INPUTFLAGS flags, INPUTFLAGS any) { return (flags & any) != 0; }
