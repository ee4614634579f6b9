// The wheelchair's physics settings, one set for the program: what the
// physics step reads every frame, what the physics dialog changes, and the
// file "AnimatedMeshes\WheelchairPhysics.xml" they are read from when a
// wheelchair is made and written back to, when changed or missing, when it
// is destroyed: a run that changes nothing leaves the file as it was.
#pragma once

class CWheelchairPhysics {
public:
    static constexpr const char* kFileName = "AnimatedMeshes\\WheelchairPhysics.xml";
    static constexpr int kSettingCount = 7;

    struct SETTINGS {
        float fAcceleration = 0.6f;
        float fBraking = 1.6f;
        float fGravity = 0.4f;
        float fFriction = 0.1f;
        float fTopSpeed = 1.0f;
        float fTurnRate = 1.0f;
        float fCamTurnRate = 4.712389f;

        bool operator==(const SETTINGS&) const = default;
    };

    static SETTINGS& Get() { return s_Settings; }
    static void RestoreDefaults() { s_Settings = SETTINGS{}; }
    // The file's attribute name of setting n and the setting itself.
    static const char* GetAttributeName(int n);
    static float* GetSetting(int n);

    // A missing or unreadable file, or one without a root element, leaves
    // every setting; a value that is not a number leaves that one, and one
    // beyond its slider's ends is taken to the nearer end, each said in the
    // log.
    static void Load(const char* pszPath = kFileName);
    // A new document with the element "WheelchairPhysics" holding the seven
    // settings, replacing the file whole.
    static bool Save(const char* pszPath = kFileName);
    // Save, when the settings differ from those the file held when loaded
    // or saved last, or no file is there. A file that is there but could
    // not be read, or was read under another root element, is kept as it
    // is, and told once as a failed save.
    static bool SaveIfChanged(const char* pszPath = kFileName);

private:
    static SETTINGS s_Settings;
    // What the file holds, as far as this run knows; unknown until it has
    // been read or written.
    static SETTINGS s_Stored;
    static bool s_bStoredKnown;
};
