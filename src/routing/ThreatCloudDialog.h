// "Threat cloud properties": how fast the threat from one intersection
// moves ("Walking", "Running" or "Driving"). "OK" starts the cloud there, or,
// while the script editor is open, adds it to the script as an event.
// Modeless and single, owned by the main window, opened at the pointer; it
// closes when its street is deleted.
#pragma once

#include <memory>

class CDeletionWatch;
class CStreet;
class QDialog;

class CThreatCloudDialog {
public:
    static constexpr float kWalking = 0.3f;
    static constexpr float kRunning = 0.5f;
    static constexpr float kDriving = 1.5f;

    // Does nothing while the dialog is open.
    static void Open(CStreet* pStreet, int nIndex);
    static void Close();
    static QDialog* GetDialog() { return s_pDialog; }
    // "OK": the cloud or the script event, then the dialog closes.
    static void Accept();

private:
    static QDialog* s_pDialog;
    static CStreet* s_pStreet;
    static int s_nIndex;
    static std::unique_ptr<CDeletionWatch> s_pStreetGone;
};
