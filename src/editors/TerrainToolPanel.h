// The strip of controls under the terrain editor's toolbar where the
// operator chooses how the current height-field tool works: its Shape, the
// write Mode, the Height and the Range (each with a pop-up slider) and the
// Auto smooth switch. The tools read the values when they run; the panel
// only tells the editor when the Shape (0x8129) or a slider (0x8131)
// changed.
#pragma once

#include "platform/win/Windows.h"

#include <QIcon>

#include <cfloat>

class CPopupSlider;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

class CTerrainToolPanel {
public:
    // Control ids of the panel.
    static constexpr int kShapeList = 1267;
    static constexpr int kHeightEdit = 1268;
    static constexpr int kRangeEdit = 1269;
    static constexpr int kRangeLabel = 1270;
    static constexpr int kModeList = 1271;
    static constexpr int kRangeSliderButton = 1272;
    static constexpr int kHeightSliderButton = 1273;
    static constexpr int kAutoSmoothCheck = 1409;
    static constexpr int kAutoSmoothLabel = 1413;
    // The slider buttons' icons: closed and open.
    static constexpr int kIconClosed = 326;
    static constexpr int kIconOpen = 327;
    // How many entries the Shape and Mode lists hold.
    static constexpr int kShapeCount = 5;
    static constexpr int kModeCount = 4;
    // What an edit that does not read as a number gives.
    static constexpr float kNoValue = FLT_MIN;
    // Whether a read value is that marker, bit for bit.
    static bool IsNoValue(float fValue);

    explicit CTerrainToolPanel(HWND hOwner);
    ~CTerrainToolPanel();
    CTerrainToolPanel(const CTerrainToolPanel&) = delete;
    CTerrainToolPanel& operator=(const CTerrainToolPanel&) = delete;

    int GetShape() const;
    int GetMode() const;
    float GetHeight() const;
    float GetDepth() const;
    float GetRange() const;
    bool IsAutoSmooth() const;
    HWND GetHwnd() const { return m_hWnd; }
    HWND GetOwner() const { return m_hWndOwner; }
    QWidget* GetWidget() const { return m_pDialog; }

    void SetShape(int nShape);
    void SetMode(int nMode);
    void SetHeightText(const char* pszText);
    void SetRangeText(const char* pszText);
    void SetAutoSmooth(bool bOn);
    void EnableRangeControls(bool bEnable);
    void EnableAutoSmooth(bool bEnable);
    bool IsRangeEnabled() const;
    bool IsAutoSmoothEnabled() const;

    // The slider buttons, as a click on them.
    void ToggleSlider(int nButton);
    bool IsSliderOpen(int nButton) const;
    CPopupSlider* GetSlider(int nButton) const;
    // A slider moved: the edit of that control id shows the value.
    void OnSliderValue(int nControl, float fValue);
    // Lays the controls out in one row when it fits the width, else in two.
    void FitWidth(int nWidth);
    int GetHeightOfPanel() const;
    QLineEdit* GetHeightEdit() const { return m_pHeight; }
    QLineEdit* GetRangeEdit() const { return m_pRange; }
    QToolButton* GetSliderButton(int nButton) const
    {
        return nButton == kHeightSliderButton ? m_pHeightButton : m_pRangeButton;
    }

private:
    static LRESULT DialogProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    void Build();
    void ShowSliderIcon(QToolButton* pButton, bool bOpen) const;
    float ReadNumber(const QLineEdit* pEdit) const;

    HWND m_hWnd = nullptr;
    HWND m_hWndOwner;
    QIcon m_hIconOpen;
    QIcon m_hIconClosed;
    QWidget* m_pDialog = nullptr;
    QBoxLayout* m_pRows = nullptr;
    QComboBox* m_pShape = nullptr;
    QComboBox* m_pMode = nullptr;
    QLineEdit* m_pHeight = nullptr;
    QLineEdit* m_pRange = nullptr;
    QLabel* m_pRangeLabel = nullptr;
    QToolButton* m_pHeightButton = nullptr;
    QToolButton* m_pRangeButton = nullptr;
    QCheckBox* m_pAutoSmooth = nullptr;
    QLabel* m_pAutoSmoothLabel = nullptr;
    CPopupSlider* m_pHeightSlider = nullptr;
    CPopupSlider* m_pRangeSlider = nullptr;
};
