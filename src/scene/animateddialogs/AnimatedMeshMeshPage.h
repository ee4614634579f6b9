// The "Mesh" page (971) of the animated-mesh properties dialog: it edits
// the record of the figure the dialog shows, in place, so the next draw of
// every figure of that record uses the change and the record's file gets
// it at exit: quarter turns of the mesh about each axis, scale, brightness,
// origin, class, and the bounding box face by face with "Show" for it.
#pragma once

#include "platform/math/D3DXMath.h"

#include <QWidget>

#include <memory>

class CAnimatedMeshProperties;
class CInfoWindow;

class CAnimatedMeshMeshPage : public QWidget {
public:
    static constexpr int kPage = 971;
    // Rotation buttons: plus and minus a quarter turn about x, y and z.
    static constexpr int kRotateFirst = 1203; // 1203 .. 1208
    static constexpr int kScale = 1031;
    static constexpr int kBrightness = 1223;
    static constexpr int kBrightnessReset = 1225;
    static constexpr int kOrigin = 1588;
    static constexpr int kClass = 1647;
    static constexpr int kName = 964;
    static constexpr int kMeshFile = 1648;
    static constexpr int kEffectFile = 1649;
    static constexpr int kShowBox = 1464;
    // The bounding box's up-down controls, by the face each moves.
    static constexpr int kBoxMinX = 1402;
    static constexpr int kBoxMaxX = 996;
    static constexpr int kBoxMinY = 994;
    static constexpr int kBoxMaxY = 995;
    static constexpr int kBoxMinZ = 999;
    static constexpr int kBoxMaxZ = 998;
    // Each step moves a face by this share of the box's extent on its axis.
    static constexpr float kBoxStep = 0.02f;

    CAnimatedMeshMeshPage(QWidget* pParent, CAnimatedMeshProperties* pRecord);
    ~CAnimatedMeshMeshPage() override;

    CAnimatedMeshProperties* GetRecord() const { return m_pRecord; }
    template <class T>
    T* Control(int nId) const
    {
        return findChild<T*>(QString::number(nId));
    }
    // The info window beside the Scale trackbar while its thumb is dragged.
    CInfoWindow* GetScaleInfoWindow() const { return m_pScaleInfo.get(); }

    // A rotation button's quarter turn.
    void Rotate(int nButton);
    // A trackbar's move to nPosition with its scroll code.
    void OnScaleScroll(int nCode, int nPosition);
    void OnBrightnessScroll(int nCode, int nPosition);
    void OnOriginScroll(int nCode, int nPosition);
    // An up-down control of the box moved to nPosition (50 is at rest).
    void OnBoxStep(int nControl, int nDirection);

private:
    void BuildTransformGroup();
    void BuildTrackbars();
    void BuildBoxGroup();
    void Fill();
    void ShowScaleInfoWindow();
    void UpdateScaleInfoWindow(float fScale);
    void RebuildBox();

    CAnimatedMeshProperties* m_pRecord;
    std::unique_ptr<CInfoWindow> m_pScaleInfo;
};
