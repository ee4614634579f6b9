// Tyre tracks left by ground vehicles. So far only the class-wide lifetime of
// a track mark, which is kept with the vehicle tuning values in the registry.
#pragma once

class CTireTrack {
public:
    // Seconds that a track mark lasts.
    static float GetLifetime() { return s_fLifetime; }
    static void SetLifetime(float fSeconds) { s_fLifetime = fSeconds; }

private:
    static float s_fLifetime;
};
