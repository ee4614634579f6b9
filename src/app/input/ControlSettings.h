// The bindings of the 26 input actions, the envelope times and the
// force-feedback settings: what "UserControls.xml" keeps, plus the run-time
// envelope values of the analogue actions. CUserControls owns the record in
// force and a backup for the controls dialog.
#pragma once

#include "app/input/InputActions.h"

class CControlSettings {
public:
    static constexpr DWORD kFlagForceFeedback = 0x1;
    static constexpr DWORD kDefaultFlags = kFlagForceFeedback;
    static constexpr float kDefaultAttackTime = 1.0f;
    static constexpr float kDefaultDecayTime = 0.5f;
    static constexpr float kDefaultForceFeedbackGain = 1.0f;

    CControlSettings() { SetDefaults(); }

    void SetDefaults();
    // Defaults first, then what the file holds. A file that cannot be read
    // leaves the defaults and logs why; E_FAIL then. A value out of its
    // range keeps its default, with a line naming the file and the field.
    // *pbForeignRoot, when given, tells a file read under another root
    // element than the controls' own, said in the log.
    HRESULT Load(const char* pszFileName, bool* pbForeignRoot = nullptr);
    // Writes every field but the envelope values.
    HRESULT Save(const char* pszFileName) const;
    // Whether Save would write the same file for both.
    bool SameStoredValues(const CControlSettings& other) const;

    DWORD m_dwFlags;
    float m_fEnvelopeAttackTime; // seconds from 0 to 1; 0: keys switch at once
    float m_fEnvelopeDecayTime;  // seconds from 1 to 0; 0: keys release at once
    float m_fForceFeedbackGain;  // 0..1
    LONG m_nJoyCode[kInputActionCount];
    float m_fEnvelope[kInputActionCount];
    WORD m_wKeyCode[kInputActionCount];
};
