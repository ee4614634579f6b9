/*
 * Fills the controls record with defaults, overlays what an XML file holds and writes the record
 * back. Load runs SetDefaults first, then ReadRoot for the root's attributes and ReadControl for
 * each child element, so whatever the file leaves out stays at its default. Save and
 * SameStoredValues cover the same fields: one added to the file has to go into both and into the
 * reading. The envelope values are run-time state, which SetDefaults zeroes and neither of them
 * touches.
 */
#include "app/input/ControlSettings.h"

#include "app/log/Log.h"
#include "app/xml/XmlDocument.h"
#include "app/xml/XmlFileDamage.h"

#include <string>

namespace {

constexpr const char* kRootName = "UserControls";
constexpr const char* kControlName = "Control";

// What the dialog's sliders reach: envelope times of 0 to 1 s and a gain of 0
// to 1. A time below zero would make the envelope run backwards: it takes
// the default, as a missing or non-numeric one does.
constexpr FileNumberRange kStoredSliderValue{0.0f, 1.0f, true};

// A key code holds a virtual key and the modifiers; anything else wrapped
// into a WORD would bind some other key.
constexpr int kKeyCodeLimit = 0x7FF;


void ReadRoot(CXmlDocument& doc, XMLNODE root, CControlSettings& settings)
{
    // An attribute the file leaves out keeps its default.
    settings.m_dwFlags = DWORD(doc.GetIntAttribute(root, "Flags", int(CControlSettings::kDefaultFlags)));
    settings.m_fEnvelopeAttackTime =
        doc.GetCheckedFloatAttribute(root, "EnvelopeAttackTime", CControlSettings::kDefaultAttackTime, kStoredSliderValue);
    settings.m_fEnvelopeDecayTime =
        doc.GetCheckedFloatAttribute(root, "EnvelopeDecayTime", CControlSettings::kDefaultDecayTime, kStoredSliderValue);
    settings.m_fForceFeedbackGain = doc.GetCheckedFloatAttribute(
        root, "ForceFeedbackGain", CControlSettings::kDefaultForceFeedbackGain, kStoredSliderValue);
}

void ReadControl(CXmlDocument& doc, XMLNODE control, CControlSettings& settings, const char* pszFileName)
{
    // An index outside the action arrays drops the whole element, since it would write past their
    // ends. An element within range replaces both codes: a KeyCode or JoyCode it leaves out reads
    // as 0 and clears that binding, whereas an action without an element keeps its defaults.
    const int nIndex = doc.GetIntAttribute(control, "Index", 0);
    if (nIndex < 0 || nIndex >= kInputActionCount)
        return;
    const int nKey = doc.GetIntAttribute(control, "KeyCode", 0);
    // The test runs on the int, before the cast. 65601 (0x10041) would be cut to 0x41 in a WORD;
    // here it is refused, and the action keeps the default or what an earlier element gave it.
    if (nKey >= 0 && nKey <= kKeyCodeLimit)
        settings.m_wKeyCode[nIndex] = WORD(nKey);
    else
        SayRefusedFileNumber(pszFileName, "KeyCode of control " + std::to_string(nIndex), std::to_string(nKey),
                             "lies outside 0.." + std::to_string(kKeyCodeLimit),
                             std::to_string(settings.m_wKeyCode[nIndex]) + " is used");
    settings.m_nJoyCode[nIndex] = LONG(doc.GetIntAttribute(control, "JoyCode", 0));
}

} // namespace

void CControlSettings::SetDefaults()
{
    m_dwFlags = kDefaultFlags;
    m_fEnvelopeAttackTime = kDefaultAttackTime;
    m_fEnvelopeDecayTime = kDefaultDecayTime;
    m_fForceFeedbackGain = kDefaultForceFeedbackGain;
    for (int i = 0; i < kInputActionCount; ++i) {
        m_nJoyCode[i] = LONG(g_InputActions[i].dwDefaultJoyCode);
        m_fEnvelope[i] = 0;
        m_wKeyCode[i] = g_InputActions[i].wDefaultKey;
    }
}

bool CControlSettings::SameStoredValues(const CControlSettings& other) const
{
    if (m_dwFlags != other.m_dwFlags || m_fEnvelopeAttackTime != other.m_fEnvelopeAttackTime ||
        m_fEnvelopeDecayTime != other.m_fEnvelopeDecayTime || m_fForceFeedbackGain != other.m_fForceFeedbackGain)
        return false;
    for (int i = 0; i < kInputActionCount; ++i)
        if (m_wKeyCode[i] != other.m_wKeyCode[i] || m_nJoyCode[i] != other.m_nJoyCode[i])
            return false;
    return true;
}

// On either E_FAIL the record holds plain defaults. *pbForeignRoot is written only once a root
// element was found, so a caller that reads it after a failure must have set it beforehand.
HRESULT CControlSettings::Load(const char* pszFileName, bool* pbForeignRoot)
{
    SetDefaults();
    CXmlDocument doc;
    if (FAILED(doc.Load(pszFileName))) {
        if (!doc.WasLoadFailureSaid())
            LogPrint(doc.WithLoadFailure("ERROR opening user controls file").c_str());
        return E_FAIL;
    }
    XMLNODE root = doc.GetRootElement();
    if (root == INVALID_XMLNODE) {
        LogPrint("ERROR: User controls invalid format");
        return E_FAIL;
    }
    const bool bForeignRoot = SayForeignRootKept(&doc, root, kRootName, pszFileName);
    if (pbForeignRoot)
        *pbForeignRoot = bForeignRoot;
    ReadRoot(doc, root, *this);
    // Every child element counts, whatever its name; a later one for the
    // same action wins.
    for (XMLNODE child = doc.FindChildOfType(root, platform::xml::kElementNode); child != INVALID_XMLNODE;) {
        // The search starts at an element, but the siblings after it can be other nodes, such as
        // comments or text.
        if (doc.GetNodeType(child) == platform::xml::kElementNode)
            ReadControl(doc, child, *this, pszFileName);
        // The sibling is reached through child, so it is fetched before child is released.
        XMLNODE next = doc.GetNextSibling(child);
        doc.ReleaseNode(child);
        child = next;
    }
    doc.ReleaseNode(root);
    return S_OK;
}

HRESULT CControlSettings::Save(const char* pszFileName) const
{
    CXmlDocument doc;
    XMLNODE root = doc.AddElement(nullptr, kRootName, nullptr);
    doc.SetIntAttribute(root, "Flags", int(m_dwFlags));
    doc.SetFloatAttribute(root, "EnvelopeAttackTime", m_fEnvelopeAttackTime);
    doc.SetFloatAttribute(root, "EnvelopeDecayTime", m_fEnvelopeDecayTime);
    doc.SetFloatAttribute(root, "ForceFeedbackGain", m_fForceFeedbackGain);
    // Unbound actions are written too, with their 0: without an element, Load would give them
    // their default binding again.
    for (int i = 0; i < kInputActionCount; ++i) {
        XMLNODE control = doc.AddElement(root, kControlName, nullptr);
        doc.SetIntAttribute(control, "Index", i);
        doc.SetIntAttribute(control, "KeyCode", int(m_wKeyCode[i]));
        doc.SetIntAttribute(control, "JoyCode", int(m_nJoyCode[i]));
        doc.ReleaseNode(control);
    }
    doc.ReleaseNode(root);
    return doc.Save(pszFileName);
}
