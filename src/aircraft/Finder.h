// The pointer mesh drawn in camera space. So far what the camera asks of it:
// the camera's field of view, which the pointer is drawn with.
#pragma once

class CFinder {
public:
    static void SetFieldOfView(float fRadians) { s_fFieldOfView = fRadians; }
    static float GetFieldOfView() { return s_fFieldOfView; }

private:
    static float s_fFieldOfView;
};
