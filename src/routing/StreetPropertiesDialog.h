// The modeless "Street properties" dialog: one street's name, its width in
// steps of 3 %, its texture row and its colour, each change written into the
// street at once. The width and the colour chosen here are also what the
// next new street gets. There is one dialog for the program: opening it for
// another street closes it for the first, which keeps the name typed so
// far; a street deleted while shown closes it and its typed name is lost.
// It first sits in the bottom-right corner of the main window (left of the
// racing game's read-outs there), later where it was closed.
#pragma once

#include "platform/win/WinTypes.h"

#include <string>

class CStreet;
class QColor;
class QLabel;
class QWidget;

class CStreetPropertiesDialog {
public:
    static constexpr int kDialogId = 361;
    static constexpr int kSwatchId = 1405;
    static constexpr int kChooseColorId = 1406;
    static constexpr int kWidthTextId = 1407;
    static constexpr int kNameId = 1410;
    static constexpr int kWidthArrowsId = 1387;
    static constexpr int kTextureArrowsId = 1076;
    static constexpr int kMaxNameLength = 99;
    static constexpr float kWidthStep = 1.03f;

    static void Open(CStreet* pStreet);
    // Closes the dialog, storing the typed name into its street.
    static void Close();
    // The street is going away: the dialog closes without touching it.
    static void OnStreetDestroyed(CStreet* pStreet);

    static QWidget* GetDialog() { return s_pDialog; }
    static CStreet* GetStreet() { return s_pStreet; }
    // As at the start of a run: the next opening takes the first place.
    static void ForgetPlace();

    // The controls' work: one width step (above 0 wider, below narrower),
    // a texture row, and a colour the chooser confirmed.
    static void StepWidth(int nDirection);
    static void SetTexture(int nRow);
    static void ApplyColor(const QColor& color);
    // The colour chooser, modal, starting at the street's colour and
    // keeping its sixteen custom colours for the run.
    static void ChooseColor();

private:
    static void Build(QWidget* pParent);
    static void ShowWidth();
    static void Changed();
    static void ShowFrame();
    static void Forget();

    static QWidget* s_pDialog;
    static CStreet* s_pStreet;
    static QLabel* s_pWidthText;
    static std::string s_strName;
    static POINT s_ptLast;
};
