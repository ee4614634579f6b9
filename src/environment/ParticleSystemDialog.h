// The modeless "Particle System Dialog" of the particle editor: the tabs
// "Movement" and "Colors" with a trackbar pair for every range of the edited
// type, the particle count, the drawing modes and four flags, and the buttons
// "Texture", "Load" and "Save". Every control writes the preview system's
// type at once; where the particles themselves change, they are drawn anew.
// Each control's objectName is its number ("1031"), so tests find it.
#pragma once

class CParticleSystemType;
class QWidget;

class CParticleSystemDialog {
public:
    // Builds and shows the dialog over the main window; nothing while open.
    static void Open();
    // Destroys the dialog without asking anything.
    static void Destroy();
    static bool IsOpen() { return s_pDialog != nullptr; }
    static QWidget* GetDialog() { return s_pDialog; }
    // Shows the type's values; setting them does not count as a change.
    static void UpdateControls(const CParticleSystemType* pType);

    // A trackbar's position for a value: the truncation of
    // (value - offset) / span x 100.
    static double PositionFor(float fValue, float fSpan, float fOffset);
    // A trackbar's value for a position: n / 100 x span + offset.
    static float ValueFor(int nPosition, float fSpan, float fOffset);

private:
    static QWidget* BuildMovementPage(QWidget* pParent);
    static QWidget* BuildColorsPage(QWidget* pParent);
    static void ConnectTrackbars();
    // True when the text was not taken as typed, which has then been said.
    static bool OnCountEdited();
    static void OnCountStep(int nStep);
    // In the main view's bottom-right corner, left of the racing game's
    // read-outs there.
    static void PlaceAtMainWindowCorner();

    static QWidget* s_pDialog;
};
