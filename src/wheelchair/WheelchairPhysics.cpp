#include "wheelchair/WheelchairPhysics.h"

#include "app/services/SaveFailures.h"
#include "app/services/UnreadFileKept.h"
#include "app/xml/XmlDocument.h"
#include "app/xml/XmlFileDamage.h"
#include "platform/fs/ReadFile.h"
#include "wheelchair/WheelchairPhysicsDialog.h"

#include <string>


namespace {

constexpr const char* kRootElement = "WheelchairPhysics";
constexpr const char* kNames[CWheelchairPhysics::kSettingCount] = {
    "Acceleration", "Braking", "Gravity", "Friction", "TopSpeed", "TurnRate", "CamTurnRate"};

// Why the last file loaded could not be read, for the line that keeps it.
std::string g_strLoadFailure;
// The last file loaded was read under another root element: it is kept.
bool g_bForeignRoot = false;

} // namespace

CWheelchairPhysics::SETTINGS CWheelchairPhysics::s_Settings;
CWheelchairPhysics::SETTINGS CWheelchairPhysics::s_Stored;
bool CWheelchairPhysics::s_bStoredKnown = false;

const char* CWheelchairPhysics::GetAttributeName(int n)
{
    return n >= 0 && n < kSettingCount ? kNames[n] : nullptr;
}

float* CWheelchairPhysics::GetSetting(int n)
{
    float* const settings[kSettingCount] = {&s_Settings.fAcceleration, &s_Settings.fBraking, &s_Settings.fGravity,
                                            &s_Settings.fFriction, &s_Settings.fTopSpeed, &s_Settings.fTurnRate,
                                            &s_Settings.fCamTurnRate};
    return n >= 0 && n < kSettingCount ? settings[n] : nullptr;
}

void CWheelchairPhysics::Load(const char* pszPath)
{
    s_bStoredKnown = false;
    g_bForeignRoot = false;
    CXmlDocument doc;
    if (doc.Load(pszPath) != 0) {
        g_strLoadFailure = doc.GetLoadFailure();
        return;
    }
    XMLNODE root = doc.GetRootElement();
    if (!root || root == INVALID_XMLNODE) {
        g_strLoadFailure = "it holds no element";
        return;
    }
    g_bForeignRoot = SayForeignRootKept(&doc, root, kRootElement, pszPath);
    for (int n = 0; n < kSettingCount; ++n) {
        float* pSetting = GetSetting(n);
        // Held to its slider's ends: a negative friction speeds the chair up,
        // and a top speed of 0 or below leaves the step's speed limit with
        // its low bound above its high one.
        const FileNumberRange range{CWheelchairPhysicsDialog::ValueAt(n, 0),
                                    CWheelchairPhysicsDialog::ValueAt(n, CWheelchairPhysicsDialog::kTrackbarRange)};
        *pSetting = doc.GetCheckedFloatAttribute(root, kNames[n], *pSetting, range);
    }
    doc.ReleaseNode(root);
    // A value taken to its slider's end counts as read: unchanged, it is not
    // written back for that alone.
    s_Stored = s_Settings;
    s_bStoredKnown = true;
    CWheelchairPhysicsDialog::Refresh();
}

bool CWheelchairPhysics::Save(const char* pszPath)
{
    CXmlDocument doc;
    XMLNODE root = doc.AddElement(doc.GetDocumentNode(), kRootElement, nullptr);
    for (int n = 0; n < kSettingCount; ++n)
        doc.SetFloatAttribute(root, kNames[n], *GetSetting(n));
    doc.ReleaseNode(root);
    if (doc.Save(pszPath) == 0) {
        s_Stored = s_Settings;
        s_bStoredKnown = true;
        return true;
    }
    ReportFailedSave(pszPath);
    return false;
}

bool CWheelchairPhysics::SaveIfChanged(const char* pszPath)
{
    // Read under another root, it may be another program's file: the
    // settings of this run are told lost when they changed.
    if (s_bStoredKnown && g_bForeignRoot) {
        if (s_Settings == s_Stored)
            return true;
        TellUnreadFileKept(pszPath, "");
        return false;
    }
    if (s_bStoredKnown)
        return s_Settings == s_Stored || Save(pszPath);
    if (!platform::fs::IsFileThere(pszPath))
        return Save(pszPath);
    // What stands there was not read (too large, no file, damaged): it may
    // hold the user's settings, so it is kept as it is. What it holds is
    // unknown, so the settings of this run are told lost whether changed or
    // not.
    TellUnreadFileKept(pszPath, g_strLoadFailure);
    return false;
}
