// The editor's curve controls and the "Performance Curves" page: the
// record's 10-point curves shown and dragged in curve windows, and copied
// back into the record.
#include "vehicles/DrivingDynamicsDialog.h"

#include "app/controls/CurveWindow.h"
#include "platform/win/ShownText.h"
#include "platform/win/Window.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QWidget>

#include <algorithm>

namespace {

using DD = DRIVINGDYNAMICS;
// Indexed by the Curve enum, so both lists must keep the same order. Each field holds x and y in
// turn, point after point.
float (DD::*const kCurveFields[CDrivingDynamicsDialog::kCurveCount])[DD::kCurveFloats] = {
    &DD::PowerCurve,           &DD::TorqueCurve,           &DD::EngineRPMVolumeCurve, &DD::EngineRPMFrequencyCurve,
    &DD::RoadSpeedVolumeCurve, &DD::RoadSpeedFrequencyCurve, &DD::SkiddingVolumeCurve, &DD::SkiddingFrequencyCurve,
    &DD::MufflerVolumeCurve,   &DD::MufflerFrequencyCurve,
};

// Control ids; MakeCurveFrame turns them into object names, 1257 into "1257".
constexpr int kPowerFrame = 1257;
constexpr int kTorqueFrame = 1259;
constexpr int kPerformanceCurveWidth = 300;
constexpr int kPerformanceCurveHeight = 170;

// Takes three grid rows from nRow on: title, then side label and frame, then the axis label. A
// second frame therefore starts three rows further down.
QFrame* AddPerformanceFrame(QWidget* pPage, QGridLayout* pGrid, int nRow, int nId, const char* pszTitle,
                            const char* pszSide)
{
    pGrid->addWidget(new QLabel(platform::ShownText(pszTitle), pPage), nRow, 1);
    auto* side = new QLabel(platform::ShownText(pszSide), pPage);
    // The spaced letters of the side label wrap in this narrow width, one under another, and so
    // read downwards.
    side->setWordWrap(true);
    side->setFixedWidth(12);
    pGrid->addWidget(side, nRow + 1, 0);
    QFrame* frame = CDrivingDynamicsDialog::MakeCurveFrame(pPage, nId, kPerformanceCurveWidth, kPerformanceCurveHeight);
    pGrid->addWidget(frame, nRow + 1, 1);
    pGrid->addWidget(new QLabel("RPM --->", pPage), nRow + 2, 1);
    return frame;
}

} // namespace

QFrame* CDrivingDynamicsDialog::MakeCurveFrame(QWidget* pPage, int nId, int nWidth, int nHeight)
{
    auto* frame = new QFrame(pPage);
    frame->setObjectName(QString::number(nId));
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    // Fixed now: the curve window takes the frame's size when it is made.
    frame->setFixedSize(nWidth, nHeight);
    return frame;
}

// The page has no parent yet; CreatePages gives it one. Each frame must exist before its curve,
// which is built on the frame's handle and size.
QWidget* CDrivingDynamicsDialog::BuildCurvesPage()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    QFrame* power = AddPerformanceFrame(page, grid, 0, kPowerFrame, "Engine power curve", "H O R S E P O W E R");
    QFrame* torque = AddPerformanceFrame(page, grid, 3, kTorqueFrame, "Engine torque curve", "T O R Q U E");
    CreateCurve(kPowerCurve, power, 0, "Power");
    CreateCurve(kTorqueCurve, torque, 0, "Torque");
    return page;
}

// Fills the control from the record: point 3, for example, comes from values 6 and 7. The control
// works on its own copy of the points until CopyCurveToRecord brings them back.
void CDrivingDynamicsDialog::CreateCurve(int nCurve, QWidget* pFrame, int bShowMarker, const char* pszCaption)
{
    auto* curve = new CCurveWindow(platform::HandleFromWidget(pFrame), bShowMarker, pszCaption);
    m_pCurve[nCurve] = curve;
    const float* values = m_pDynamics->*kCurveFields[nCurve];
    CURVEPOINT points[DD::kCurvePoints];
    for (int i = 0; i < DD::kCurvePoints; ++i)
        points[i] = CURVEPOINT{values[2 * i], values[2 * i + 1]};
    curve->SetPoints(DD::kCurvePoints, points, 0, 1);
}

void CDrivingDynamicsDialog::CopyCurveToRecord(int nCurve)
{
    // A curve whose control was never made leaves its field in the record untouched.
    if (!m_pCurve[nCurve])
        return;
    CURVEPOINT points[DD::kCurvePoints];
    // The limit keeps the loop inside both arrays whatever count comes back. With fewer points,
    // the remaining pairs of the record keep their old values.
    const int count = std::min(m_pCurve[nCurve]->GetPoints(points, DD::kCurvePoints), int(DD::kCurvePoints));
    float* values = m_pDynamics->*kCurveFields[nCurve];
    for (int i = 0; i < count; ++i) {
        values[2 * i] = points[i].x;
        values[2 * i + 1] = points[i].y;
    }
}
