// The hand-held laser range finder with its digital magnetic compass, as the
// forward observer raises it. While it exists the main camera rides it in
// the driver's first-person mode with a narrow field of view, and its
// eyepiece, LED line, knob and day/night switch are drawn over the picture.
//
// The display is table-driven: each of 60 display states says which glyphs
// the five-glyph LED line shows, whether the decimal point and the reticle
// are lit and which glyphs blink under which rule. A state machine per knob
// position, driven by how long the fire button is held, moves between them.
// The instrument is a scene object (type 0) that draws nothing in the scene.
// Main thread only.
#pragma once

#include "scene/objects/GameObject.h"
#include "view/ScreenRecords.h"

class CSound;

// One row of the display-state table.
struct DISPLAYSTATE {
    int bDecimalPoint;
    int bReticle;
    // Glyph i blinks when bit (4 - i) * 4 is set.
    int nBlinkMask;
    // When the blinking glyphs stay lit instead: 0 never; 1 elevation >= 60;
    // 2 elevation <= -60; 3 -10 < elevation < 10; 4 FOM <= 4; 5 FOM <= 3.1.
    int nBlinkRule;
    // Atlas cell of each glyph, or in u a code: 2 a digit of the value,
    // 3 the elevation's sign, 4 the deviation's, 5 the new deviation's.
    float u[5];
    float v[5];
    const char* pszName;
};

class CRangeFinder : public CGameObject {
public:
    static constexpr int kStateCount = 60;
    static constexpr int kKnobFst = 0;
    static constexpr int kKnobLst = 1;
    static constexpr int kKnobDmc = 2;
    static constexpr int kKnobSys = 3;
    static constexpr int kKnobBrt = 4;
    static constexpr int kKnobOff = 5;
    // Fields of view through the day optics and the night channel.
    static constexpr float kDayFieldOfView = 0.0785398f;
    static constexpr float kNightFieldOfView = 0.1448623f;
    // A beam that meets nothing reads this many grid units.
    static constexpr float kNoReturn = 99999.9f;
    // The laser charges this long after a measurement.
    static constexpr float kChargeSeconds = 10.0f;
    // The action whose key fires: the first axis's positive side.
    static constexpr int kFireAction = 0;

    static CSound* GetChargingSound();
    static CSound* GetClickSound();
    static CSound* GetSnapSound();

    static CRangeFinder* Create(const D3DXMATRIX* pPose);
    // Back to the normal view; deletes the instrument and stops its sounds.
    static void Destroy();
    static CRangeFinder* GetRangeFinder() { return s_pRangeFinder; }
    // Drawn over the main camera's picture while the instrument is raised.
    static void RenderOverlay();

    static int GetKnob() { return s_nKnob; }
    static int IsDay() { return s_bDay; }
    static int GetState() { return s_nState; }
    static const DISPLAYSTATE* GetStateRow(int nState) { return s_pStates ? &s_pStates[nState] : nullptr; }
    // The display's buffers: 60 text vertices (glyphs, reticle, lamps),
    // 4 of the dial, 12 of the knob and switch, 4 of the eyepiece and 12 of
    // the bars beside it.
    static IDirect3DVertexBuffer9* GetTextBuffer();
    static IDirect3DVertexBuffer9* GetDialBuffer();
    static IDirect3DVertexBuffer9* GetControlsBuffer();
    static IDirect3DVertexBuffer9* GetEyepieceBuffer();
    static IDirect3DVertexBuffer9* GetEdgesBuffer();
    static float GetBatteryVoltage() { return s_fBatteryVoltage; }
    static void SetBatteryVoltage(float fVolts) { s_fBatteryVoltage = fVolts; }

    void Reset();
    void UpdateAngles();
    // The value the display shows in the current state.
    float GetDisplayValue() const;
    void RebuildDisplay(float fValue);

    float GetAzimuth() const { return m_fAzimuth; }
    float GetElevation() const { return m_fElevation; }
    float GetDeviation() const { return m_fDeviation; }
    float GetNewDeviation() const { return m_fNewDeviation; }
    float GetFirstRange() const { return m_fFirstRange; }
    float GetLastRange() const { return m_fLastRange; }
    float GetFigureOfMerit() const { return m_fFigureOfMerit; }
    int GetComSetting() const { return m_nComSetting; }
    int HasMultipleTargets() const { return m_bMultipleTargets; }
    int IsReady() const { return m_bReady; }
    int IsDirty() const { return m_bDirty; }
    int HasMeasurement() const { return m_bHasMeasurement; }
    int IsGlyphBlank(int i) const { return m_bBlank[i]; }
    float GetBrightness() const;
    float GetDayBrightness() const { return m_fDayBrightness; }
    float GetNightBrightness() const { return m_fNightBrightness; }
    float GetOffBrightness() const { return m_fOffBrightness; }

    void DeleteDeviceObjects() override;
    void FrameMove() override;
    void InvalidateDeviceObjects() override { DeleteDeviceObjects(); }
    void Render(IDirect3DDevice9* pDevice) override;
    void RenderTransparent(IDirect3DDevice9*) override {}
    HRESULT RestoreDeviceObjects(IDirect3DDevice9* pDevice) override;

private:
    explicit CRangeFinder(const D3DXMATRIX* pPose);
    ~CRangeFinder() override;

    static void FillStateTable(DISPLAYSTATE* pStates);
    void PlayChargingSound();
    void CollectBlinkCandidates(int* pCandidates) const;
    void ReadFireButton(float fAxis);
    void FlipDayNight();
    void TurnKnob(DWORD dwFlags);
    void ApplyViewMode();
    void RunKnobMachine(float dt);
    void UpdateBlinking(const int* pCandidates);

    // The knobs' state machines.
    void RunRangeKnob();
    void RunCompassKnob();
    void RunCalibrationStep();
    void SetDeviation();
    void RunSystemKnob();
    void PageSystemStates();
    void RunBrightnessKnob(float dt);
    void FadeOut(float dt);

    void Measure();
    float MeasureBeam(const D3DXMATRIX& beam, const D3DXMATRIX& eye) const;

    // Display geometry.
    void WriteText(SCREENVERTEX* pVertices, float fValue) const;
    void GlyphCell(int i, float fValue, float* pU, float* pV) const;
    void WriteDial(SCREENVERTEX* pVertices) const;
    void WriteControls(SCREENVERTEX* pVertices) const;
    HRESULT CreateDeviceObjects(IDirect3DDevice9* pDevice);

    int Held() const { return m_bFire; }
    int Released() const { return m_bFirePrev && !m_bFire; }
    void Go(int nState)
    {
        s_nState = nState;
        m_bDirty = 1;
    }

    int m_bMultipleTargets = 0;
    int m_bReady = 0;
    int m_bDirty = 0;
    int m_bHasMeasurement = 0;
    int m_bBrightnessDown = 0;
    int m_bFire = 0;
    int m_bFirePrev = 0;
    int m_bBlank[5] = {};
    int m_bBlinkPhase = 0;
    float m_fCalibrationTime = 0;
    float m_fLastFireAxis = 0;
    float m_fAzimuth = 0;
    float m_fEntryAzimuth = 0;
    float m_fElevation = 0;
    float m_fDeviation = 1.5f;
    float m_fFirstRange = 0;
    float m_fLastRange = 0;
    float m_fMeasureTime = 0;
    float m_fPageTime = 0;
    float m_fPowerOnTime = 0;
    float m_fNewDeviation = 0;
    float m_fHoldTime = 0;
    float m_fSavedFieldOfView = 0;
    float m_fDayBrightness = 255;
    float m_fNightBrightness = 180;
    float m_fOffBrightness = 0;
    float m_fFigureOfMerit = 1.0f;
    int m_nComSetting = 3;

    static CRangeFinder* s_pRangeFinder;
    static DISPLAYSTATE* s_pStates;
    static int s_nKnob;
    static int s_bDay;
    static int s_nState;
    static int s_nSoftwareVersion;
    static float s_fBatteryVoltage;
};
