/*
 * Runs the "Create new cloud" dialog and makes a static cloud or a plume from its fields. Show
 * stores the parent and the point and builds the widget from the kept DialogState; a button calls
 * OnCommand, which has ReadBack check the fields and store them before the cloud is constructed.
 * Created then selects the new cloud, tells the parent window and closes the dialog. A control's
 * number, kept as its Qt object name, ties the widget to the code that reads it. One dialog at
 * most is open, and s_pDialog points to it.
 */
#include "environment/CloudDialog.h"

#include "app/services/AppMessages.h"
#include "app/services/MessageService.h"
#include "editors/MissionPlanner.h"
#include "environment/Cloud.h"
#include "environment/CloudDialogFields.h"
#include "environment/VoxelDesc.h"
#include "platform/math/Pi.h"
#include "platform/win/ShownText.h"
#include "platform/win/Window.h"
#include "terrain/Terrain.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr float kRadiansToDegrees = 57.295776f;
// 270 degrees in radians, the offset between a compass bearing and the angle of the wind vector.
constexpr float kThreeQuarterTurn = 4.712389f;
constexpr int kBlackCloudFlag = 0x1;
// Room for a field's text with its terminator, so a field takes at most 39 characters.
constexpr int kFieldSize = 40;

// What the dialog keeps between openings, for the whole run.
struct DialogState {
    HWND hParent = nullptr;
    D3DXVECTOR3 point{0, 0, 0};
    float fCloudRadius = 30;
    float fCloudAltitude = 30;
    int nCloudPuffs = 100;
    float fPeriod = 0.5f;
    VoxelDesc desc;
};

// Built at first use and kept until the program ends, so the next opening shows the values last
// accepted.
DialogState& State()
{
    static DialogState state;
    return state;
}

// Null while no dialog is open. The widget is not freed through this pointer: Qt deletes it after
// it closes.
QWidget* s_pDialog = nullptr;

// Six significant digits at most, so 0.1f shows as 0.1 and not with its rounding error. What is
// read back may therefore differ slightly from the value that was shown.
std::string Format(float f)
{
    char text[kFieldSize];
    std::snprintf(text, sizeof text, "%g", double(f));
    return text;
}

class CloudDialogWidget : public QWidget {
public:
    explicit CloudDialogWidget(QWidget* pParent) : QWidget(pParent, Qt::Dialog)
    {
        // Closing is enough to free the widget, whether by a button, by Close or by the window's
        // own frame.
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle("Create new cloud");
        m_pLayout = new QGridLayout(this);
        const DialogState& s = State();
        const VoxelDesc& d = s.desc;
        AddField(CCloudDialog::kCloudRadius, "Cloud radius: (World units)", Format(s.fCloudRadius));
        AddField(CCloudDialog::kCloudAltitude, "AGL altitude: (World units)", Format(s.fCloudAltitude));
        AddField(CCloudDialog::kCloudPuffs, "Cloud puffs:", std::to_string(s.nCloudPuffs));
        AddButton(CCloudDialog::kCreateStaticCloud, "Create static cloud");
        AddField(CCloudDialog::kPuffPeriod, "Puff period: (Seconds between puffs)", Format(s.fPeriod));
        AddField(CCloudDialog::kPuffLifetime, "Puff lifetime: (Seconds)", Format(d.LifeSpan));
        // Only the length of the random velocity can be edited; its direction is not shown.
        AddField(CCloudDialog::kMaxRandomVelocity, "Max random velocity: (World units/sec)",
                 Format(D3DXVec3Length(&d.RandomVelocity)));
        // Speed and direction of the wind are separate fields, split here and joined again by
        // ReadBack.
        AddField(CCloudDialog::kWindDirection, "Wind direction: (Degrees)",
                 std::to_string(CCloudDialog::WindDegrees(d.WindVelocity)));
        AddField(CCloudDialog::kWindVelocity, "Wind velocity: (World units/sec)",
                 Format(D3DXVec3Length(&d.WindVelocity)));
        AddTripleHeadings();
        AddTriple("Opacity: (Alpha value)", CCloudDialog::kPlumeOpacityInitial, d.InitialOpacity, d.FinalOpacity,
                  d.OpacityWeight);
        AddTriple("Radius: (World units)", CCloudDialog::kPlumeRadiusInitial, d.InitialRadius, d.FinalRadius,
                  d.RadiusWeight);
        AddTriple("Spin: (Radians/sec)", CCloudDialog::kPlumeSpinInitial, d.InitialSpinRate, d.FinalSpinRate,
                  d.SpinRateWeight);
        AddTriple("Rise: (World units/sec)", CCloudDialog::kPlumeRiseInitial, d.InitialRiseRate, d.FinalRiseRate,
                  d.RiseRateWeight);
        auto* black = new QCheckBox("Black plume", this);
        black->setObjectName(QString::number(CCloudDialog::kBlackPlume));
        black->setChecked((d.Flags & kBlackCloudFlag) != 0);
        m_pLayout->addWidget(black, m_nRow++, 1);
        AddButton(CCloudDialog::kCreatePlume, "Create plume");
        AddButton(CCloudDialog::kCancel, "Cancel");
    }
    ~CloudDialogWidget() override
    {
        // Close clears the pointer before the widget is gone, and a new dialog may have opened by
        // then; its pointer must not be wiped.
        if (s_pDialog == this)
            s_pDialog = nullptr;
    }

private:
    void AddField(int nControl, const char* pszLabel, const std::string& value, int nColumn = 1)
    {
        if (nColumn == 1)
            m_pLayout->addWidget(new QLabel(platform::ShownText(pszLabel), this), m_nRow, 0);
        auto* field = new QLineEdit(platform::ShownText(value), this);
        // The name is the key by which the field is found again, so a number must not be used
        // twice in the dialog.
        field->setObjectName(QString::number(nControl));
        field->setMaxLength(kFieldSize - 1);
        m_pLayout->addWidget(field, m_nRow, nColumn);
        if (nColumn == 1)
            ++m_nRow;
    }
    // Over the columns of the plume's values, which stand without a label
    // of their own.
    void AddTripleHeadings()
    {
        int column = 1;
        for (const char* heading : {"Initial", "Final", "Weight"})
            m_pLayout->addWidget(new QLabel(platform::ShownText(heading), this), m_nRow, column++);
        ++m_nRow;
    }
    // Initial, final and weight side by side; their controls are numbered
    // in that order.
    void AddTriple(const char* pszLabel, int nFirst, float fInitial, float fFinal, float fWeight)
    {
        m_pLayout->addWidget(new QLabel(platform::ShownText(pszLabel), this), m_nRow, 0);
        AddField(nFirst, "", Format(fInitial), 1);
        AddField(nFirst + 1, "", Format(fFinal), 2);
        AddField(nFirst + 2, "", Format(fWeight), 3);
        ++m_nRow;
    }
    void AddButton(int nControl, const char* pszText)
    {
        auto* button = new QPushButton(platform::ShownText(pszText), this);
        button->setObjectName(QString::number(nControl));
        // Passing the dialog as context ends the connection with it. The number is captured by
        // value, as the parameter is gone when the click comes.
        QObject::connect(button, &QPushButton::clicked, this, [nControl] { CCloudDialog::OnCommand(nControl); });
        m_pLayout->addWidget(button, m_nRow++, 1);
    }

    QGridLayout* m_pLayout;
    int m_nRow = 0;
};

} // namespace

void CCloudDialog::Show(HWND hParent, const D3DXVECTOR3* pPoint)
{
    // A second request while the dialog is open is dropped, and the first point and parent stay in
    // force.
    if (s_pDialog)
        return;
    State().hParent = hParent;
    State().point = *pPoint;
    s_pDialog = new CloudDialogWidget(platform::WidgetFromHandle(hParent));
    s_pDialog->show();
}

void CCloudDialog::Close()
{
    // Closing deletes the widget later; the next opening must not wait.
    QWidget* pDialog = s_pDialog;
    // Cleared before closing, so that a call arriving meanwhile finds no dialog.
    s_pDialog = nullptr;
    if (pDialog)
        pDialog->close();
}

QWidget* CCloudDialog::GetWidget() { return s_pDialog; }

// Gives the bearing the wind blows from, clockwise from +y. A wind along +x gives 360 - 0 + 270 =
// 630, which is 270; one along -y gives 720, which is 0. No wind at all shows as 270.
int CCloudDialog::WindDegrees(const D3DXVECTOR3& wind)
{
    // Rounded, not truncated: a direction typed in whole degrees comes back
    // a hair under it after the trip through the wind vector.
    const float fDegrees = 360.0f - std::atan2(wind.y, wind.x) * kRadiansToDegrees + 270.0f;
    // The sum lies between 450 and 810, so the remainder is never negative. It is taken after
    // rounding, so that 719.6 becomes 0 and not 360.
    return int(std::lround(fDegrees)) % 360;
}

// The inverse of WindDegrees: 270 gives an angle of 0 and a wind along +x, 90 gives half a turn
// and a wind along -x. The result is level, whatever z the kept wind had.
D3DXVECTOR3 CCloudDialog::WindFromDegrees(float fDegrees, float fSpeed)
{
    const float a = kThreeQuarterTurn - fDegrees / 180.0f * kPi;
    return D3DXVECTOR3(fSpeed * std::cos(a), fSpeed * std::sin(a), 0);
}

// Takes every field over into the kept state, or none of them. Needs an open dialog, since the
// fields are looked up in s_pDialog.
bool CCloudDialog::ReadBack()
{
    // Read into a copy: a refused field leaves every kept value as it was.
    DialogState s = State();
    VoxelDesc& d = s.desc;
    // Fields with no float of their own in the state are gathered here and converted once the
    // whole table has been read.
    float puffs = 0, randomSpeed = 0, degrees = 0, windSpeed = 0;
    const struct {
        int nControl;
        float* pValue;
    } fields[] = {
        {kCloudRadius, &s.fCloudRadius},
        {kCloudAltitude, &s.fCloudAltitude},
        {kCloudPuffs, &puffs},
        {kPuffPeriod, &s.fPeriod},
        {kPuffLifetime, &d.LifeSpan},
        {kMaxRandomVelocity, &randomSpeed},
        {kWindDirection, &degrees},
        {kWindVelocity, &windSpeed},
        {kPlumeOpacityInitial, &d.InitialOpacity},
        {kPlumeOpacityFinal, &d.FinalOpacity},
        {kPlumeOpacityWeight, &d.OpacityWeight},
        {kPlumeRadiusInitial, &d.InitialRadius},
        {kPlumeRadiusFinal, &d.FinalRadius},
        {kPlumeRadiusWeight, &d.RadiusWeight},
        {kPlumeSpinInitial, &d.InitialSpinRate},
        {kPlumeSpinFinal, &d.FinalSpinRate},
        {kPlumeSpinWeight, &d.SpinRateWeight},
        {kPlumeRiseInitial, &d.InitialRiseRate},
        {kPlumeRiseFinal, &d.FinalRiseRate},
        {kPlumeRiseWeight, &d.RiseRateWeight},
    };
    // Stops at the first refused field; the dialog stays open with what was typed.
    for (const auto& field : fields)
        if (!ReadCloudField(s_pDialog, field.nControl, field.pValue))
            return false;
    // A fraction is cut off: 100.7 puffs become 100.
    s.nCloudPuffs = int(puffs);
    // Laid along x only to carry the speed: the plume's constructor uses its length alone.
    d.RandomVelocity = D3DXVECTOR3(randomSpeed, 0, 0);
    // A fraction of a degree is kept in the vector, but the next opening shows whole degrees and
    // reads those back.
    d.WindVelocity = WindFromDegrees(degrees, windSpeed);
    // Only the one bit changes; other flags of the description pass through.
    if (auto* black = s_pDialog->findChild<QCheckBox*>(QString::number(kBlackPlume)))
        d.Flags = black->isChecked() ? (d.Flags | kBlackCloudFlag) : (d.Flags & ~kBlackCloudFlag);
    State() = s;
    return true;
}

void CCloudDialog::OnCommand(int nControl)
{
    // ReadBack needs the widget, so a command without a dialog does nothing.
    if (!s_pDialog)
        return;
    // A reference and not a copy: after ReadBack it shows the values just stored, which the code
    // below uses.
    const DialogState& s = State();
    if (nControl == kCreateStaticCloud) {
        if (!ReadBack())
            return;
        // The altitude counts from the ground at the chosen point: ground at 12 and an altitude of
        // 30 put the centre at 42.
        const float z = CTerrain::GetElevation(s.point.x, s.point.y) + s.fCloudAltitude;
        const D3DXVECTOR3 centre(s.point.x, s.point.y, z);
        Created(new CCloud(&centre, s.nCloudPuffs, s.fCloudRadius), WM_APP_STATIC_CLOUD_CREATED);
    } else if (nControl == kCreatePlume) {
        if (!ReadBack())
            return;
        const D3DXVECTOR3 base(s.point.x, s.point.y, CTerrain::GetElevation(s.point.x, s.point.y));
        // The plume copies the description, so later use of the dialog does not alter plumes
        // already made.
        Created(new CCloud(&base, s.fPeriod, &s.desc), WM_APP_PLUME_CREATED);
    } else if (nControl == kCancel) {
        Close();
    }
}

// Common ending for both kinds. The cloud is already in the static list, so the pointer handed on
// here gives the receiver no duty to delete it.
void CCloudDialog::Created(CCloud* pCloud, UINT uMessage)
{
    CGameObject::SetSelected(pCloud);
    CMissionPlanner::Refresh();
    // SendMessage returns only after the parent has handled the message, so the cloud is announced
    // while the dialog is still open.
    if (State().hParent)
        SendMessage(State().hParent, uMessage, 0, reinterpret_cast<LPARAM>(pCloud));
    // This runs inside the click of one of the dialog's own buttons, which is possible because the
    // widget is deleted later and not at once.
    Close();
}

void CCloud::ShowCreateDialog(HWND hParent, const D3DXVECTOR3* pPoint) { CCloudDialog::Show(hParent, pPoint); }

void CCloud::CloseCreateDialog() { CCloudDialog::Close(); }

// Tells by the pointer, so it is already false after Close although the widget may live a little
// longer.
bool CCloud::IsCreateDialogOpen() { return CCloudDialog::GetWidget() != nullptr; }
