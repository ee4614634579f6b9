// The modeless "Photo-op properties" dialog: for a free-standing photo-op
// its bearing window in the angle window, its magnification and distance
// threshold; for one on a face its owner's name, the frustum's opening
// angles, the magnification and the threshold. Every change applies at
// once. One dialog at a time, placed on the bottom-right corner of the main
// window's client area; while it is open a free-standing photo-op shows its
// footprint sector and a face photo-op its frustum.
#pragma once

#include "platform/win/WinTypes.h"

namespace platform {
class Trackbar;
}

class CAngleWindow;
class CPhotoOp;
class QCheckBox;
class QLabel;
class QWidget;

class CPhotoOpDialog {
public:
    static constexpr int kThresholdRange = 1000;
    static constexpr int kAngleRange = 1000;
    static constexpr int kMagnificationRange = 89;

    static void Show(CPhotoOp* pPhotoOp);
    static void Close();
    static CPhotoOp* GetPhotoOp() { return s_pPhotoOp; }
    static QWidget* GetDialog() { return s_pDialog; }
    // Sets the threshold trackbar and text when the dialog shows pPhotoOp.
    static void UpdateDistanceControls(CPhotoOp* pPhotoOp);

    // Trackbar positions and the values they stand for; a value outside
    // what a trackbar can show is clamped to its range.
    static int ThresholdToPosition(float fThreshold);
    static float PositionToThreshold(int nPosition);
    static int MagnificationToPosition(float fFactor);
    static float PositionToMagnification(int nPosition);
    static int AngleToPosition(float fAngle);
    static float PositionToAngle(int nPosition);

    static CAngleWindow* GetAngleWindow() { return s_pAngleWindow; }
    static QCheckBox* GetEnableAngle() { return s_pEnableAngle; }
    static QLabel* GetOwnerName() { return s_pOwnerName; }
    static platform::Trackbar* GetXAngle() { return s_pXAngle; }
    static platform::Trackbar* GetYAngle() { return s_pYAngle; }
    static platform::Trackbar* GetMagnification() { return s_pMagnification; }
    static QLabel* GetMagnificationText() { return s_pMagnificationText; }
    static platform::Trackbar* GetThreshold() { return s_pThreshold; }
    static QLabel* GetThresholdText() { return s_pThresholdText; }
    static QCheckBox* GetUnlimited() { return s_pUnlimited; }

private:
    static void Build(CPhotoOp* pPhotoOp);
    static void ConnectControls();
    static void SetMagnificationText();
    static void EnableDistanceControls();
    static void Forget();

    static QWidget* s_pDialog;
    static CPhotoOp* s_pPhotoOp;
    static CAngleWindow* s_pAngleWindow;
    static QCheckBox* s_pEnableAngle;
    static QLabel* s_pOwnerName;
    static platform::Trackbar* s_pXAngle;
    static platform::Trackbar* s_pYAngle;
    static platform::Trackbar* s_pMagnification;
    static QLabel* s_pMagnificationText;
    static platform::Trackbar* s_pThreshold;
    static QLabel* s_pThresholdText;
    static QCheckBox* s_pUnlimited;
};
