/*
 * Builds the photo bar's child widgets once, files each under its numeric id in m_Controls and
 * reaches them by that id from then on. Clicks and list choices are not acted on here: lambdas
 * hand the id or the entry's text to static functions of CSnapshot. SetText, SetLight and
 * AddAircraftEntry let callers change what the bar shows. LayoutControls works from the current
 * width and measured text, so it has to run again whenever the width changes. The static text
 * functions format numbers for the labels, and AircraftOfEntry reads back what AircraftEntry
 * wrote.
 */
#include "aircraft/PhotoDialog.h"

#include "aircraft/PhotoDialogIcons.h"
#include "aircraft/Snapshot.h"
#include "platform/win/ShownText.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// Where each control sits: x from the bar's right end, y, width, height.
struct Placement {
    int id, x, y, width, height;
};
constexpr Placement kLayout[] = {
    {CPhotoDialog::kClearedLight, 25, 0, 25, 25},     {CPhotoDialog::kNotJudgedLight, 50, 0, 25, 25},
    {CPhotoDialog::kRedFlagLight, 75, 0, 25, 25},     {CPhotoDialog::kNextOfAircraft, 115, 0, 25, 25},
    {CPhotoDialog::kIndex, 145, 5, 30, 25},           {CPhotoDialog::kPreviousOfAircraft, 175, 0, 25, 25},
    {CPhotoDialog::kAircraftList, 275, 2, 75, 22},
    {CPhotoDialog::kJustBefore, 365, 0, 25, 12},      {CPhotoDialog::kJustAfter, 365, 12, 25, 12},
};
// The serial number ends where it always did and grows to the left to hold
// its whole text; the controls left of it move along.
constexpr int kSerialRight = 290;
// The serial label's narrowest width. Whatever it gains beyond this is the distance by which the
// controls left of it move.
constexpr int kSerialWidth = 35;
// Measured in the label's own font, not shown. It has the shape SerialText gives a number below
// 1000.
const char kWidestSerial[] = "Serial#   888";
// The time stamp ends where it always did and grows to the left to hold a
// whole date and time; "Delete" keeps its gap to it.
constexpr int kStampRight = 380;
constexpr int kStampHeight = 25;
constexpr int kDeleteGap = 20;
constexpr int kDeleteWidth = 40;
constexpr int kDeleteHeight = 20;
const char kWidestTime[] = "00:00:00 00-00-0000 ";

// Both icon tables are indexed by LightIndex: not judged, cleared, red flag. Their order must
// follow the consecutive ids 861 to 863.
const int kLitIcon[] = {467, 465, 466};
const int kDarkIcon[] = {474, 472, 473};

int LightIndex(int nId) { return nId - CPhotoDialog::kNotJudgedLight; }

} // namespace

CPhotoDialog::CPhotoDialog(QWidget* pParent) : QWidget(pParent, Qt::Tool | Qt::FramelessWindowHint)
{
    // The bar appears without taking activation, and its controls refuse focus, so keyboard input
    // stays with the window that had it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    AddButton(kPreviousOfAircraft, 195);
    AddButton(kNextOfAircraft, 194);
    AddButton(kJustBefore, 327);
    AddButton(kJustAfter, 326);
    // The three lights start with their dark icons, which agrees with IsLit answering false for an
    // id not yet in m_Lit.
    AddButton(kNotJudgedLight, 474);
    AddButton(kClearedLight, 472);
    AddButton(kRedFlagLight, 473);
    for (auto [id, text] : {std::pair{kSerial, "SS#"}, {kIndex, "0/0"}, {kTimeStamp, "TimeStamp"}}) {
        auto* label = new QLabel(platform::ShownText(text), this);
        label->setFont(QFont(label->font().family(), 7));
        m_Controls[id] = label;
    }
    m_pAircraftList = new QComboBox(this);
    m_pAircraftList->setFocusPolicy(Qt::NoFocus);
    m_Controls[kAircraftList] = m_pAircraftList;
    QObject::connect(m_pAircraftList, &QComboBox::activated, m_pAircraftList, [this](int nIndex) {
        m_pAircraftList->setCurrentIndex(nIndex);
        // Ten characters hold "UAV " and up to six digits.
        CSnapshot::OnAircraftChosen(platform::ProgramText(m_pAircraftList->itemText(nIndex).left(10)).c_str());
    });
    for (auto [id, text] : {std::pair{kDelete, "Delete"}, {kLeave, "X"}}) {
        auto* button = new QPushButton(platform::ShownText(text), this);
        button->setFocusPolicy(Qt::NoFocus);
        // A structured binding cannot be captured by a lambda before C++20, so the id is copied
        // into a plain variable first.
        const int nId = id;
        QObject::connect(button, &QPushButton::clicked, button, [nId] { CSnapshot::OnPhotoDialogCommand(nId); });
        m_Controls[id] = button;
    }
    // The "X" keeps its place at the bar's left end.
    m_Controls[kLeave]->setGeometry(2, 4, 20, 20);
    // Must come last, because LayoutControls dereferences each control it places without a null
    // check.
    LayoutControls();
}

QWidget* CPhotoDialog::AddButton(int nId, int nIcon)
{
    auto* button = new QToolButton(this);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    button->setIcon(PhotoDialogIcon(nIcon));
    QObject::connect(button, &QToolButton::clicked, button, [nId] { CSnapshot::OnPhotoDialogCommand(nId); });
    m_Controls[nId] = button;
    return button;
}

QWidget* CPhotoDialog::Control(int nId) const
{
    const auto it = m_Controls.find(nId);
    return it == m_Controls.end() ? nullptr : it->second;
}

// Works leftwards from the bar's right end. If the serial text measures 60, the label grows by 25:
// its right end stays at w - 290, its left end moves from w - 325 to w - 350, and the two time
// arrows move from w - 365 to w - 390, which keeps their gap of 15.
void CPhotoDialog::LayoutControls()
{
    const int w = width();
    QWidget* serial = m_Controls[kSerial];
    const int serialWidth =
        std::max(kSerialWidth, serial->fontMetrics().horizontalAdvance(platform::ShownText(kWidestSerial)));
    const int grown = serialWidth - kSerialWidth;
    for (const Placement& p : kLayout) {
        // 325 is the left end of the ungrown serial label, so just the controls beyond it shift.
        const int shift = p.x > kSerialRight + kSerialWidth ? grown : 0;
        m_Controls[p.id]->setGeometry(w - p.x - shift, p.y, p.width, p.height);
    }
    serial->setGeometry(w - kSerialRight - serialWidth, 0, serialWidth, kStampHeight);
    QWidget* stamp = m_Controls[kTimeStamp];
    const int stampWidth = stamp->fontMetrics().horizontalAdvance(platform::ShownText(kWidestTime));
    // The stamp shifts by the serial's growth too, then extends left by its own measured width;
    // "Delete" is placed from the resulting left end.
    const int stampLeft = w - kStampRight - grown - stampWidth;
    stamp->setGeometry(stampLeft, 0, stampWidth, kStampHeight);
    m_Controls[kDelete]->setGeometry(stampLeft - kDeleteGap - kDeleteWidth, 2, kDeleteWidth, kDeleteHeight);
}

// The cast yields null for an unknown id as well as for a control that is no label, so both are
// ignored.
void CPhotoDialog::SetText(int nId, const std::string& text)
{
    if (auto* label = qobject_cast<QLabel*>(Control(nId)))
        label->setText(platform::ShownText(text));
}

std::string CPhotoDialog::Text(int nId) const
{
    if (auto* label = qobject_cast<QLabel*>(Control(nId)))
        return platform::ProgramText(label->text());
    return {};
}

// Ids other than the three lights are ignored. For 863 the index is 2, so lit shows icon 466 and
// dark 473. The state is kept in m_Lit because the icon cannot be asked for it.
void CPhotoDialog::SetLight(int nId, bool bLit)
{
    auto* button = qobject_cast<QToolButton*>(Control(nId));
    const int i = LightIndex(nId);
    if (!button || i < 0 || i > 2)
        return;
    m_Lit[nId] = bLit;
    button->setIcon(PhotoDialogIcon(bLit ? kLitIcon[i] : kDarkIcon[i]));
}

bool CPhotoDialog::IsLit(int nId) const
{
    const auto it = m_Lit.find(nId);
    return it != m_Lit.end() && it->second;
}

// Pads to three digits: 7 gives 007. The first part is not cut to one digit, so 1234 splits into
// 12, 3 and 4 and is still written whole.
std::string CPhotoDialog::SerialText(int nSerial)
{
    char text[32];
    std::snprintf(text, sizeof text, "Serial#   %d%d%d", nSerial / 100, (nSerial % 100) / 10, nSerial % 10);
    return text;
}

// Pads both numbers to two digits: 3 of 12 becomes "03/12", and 105 splits into 10 and 5 and stays
// "105".
std::string CPhotoDialog::IndexText(int nIndex, int nCount)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d%d/%d%d", nIndex / 10, nIndex % 10, nCount / 10, nCount % 10);
    return text;
}

std::string CPhotoDialog::TimeText(const std::tm& t)
{
    char text[64];
    // std::tm counts months from 0 and years from 1900, hence the additions. The day comes before
    // the month, and the trailing space matches kWidestTime.
    std::snprintf(text, sizeof text, "%.2d:%.2d:%.2d %.2d-%.2d-%.4d ", t.tm_hour, t.tm_min, t.tm_sec, t.tm_mday,
                  t.tm_mon + 1, t.tm_year + 1900);
    return text;
}

std::string CPhotoDialog::AircraftEntry(int nAircraftId)
{
    if (nAircraftId == -1)
        return "Debug";
    char text[32];
    // Two digits at least; a larger number is written whole rather than
    // as a character past '9'.
    std::snprintf(text, sizeof text, "UAV %02d", nAircraftId);
    return text;
}

int CPhotoDialog::AircraftOfEntry(const std::string& entry)
{
    if (entry.rfind("UAV ", 0) != 0)
        return -1;
    // Skips the four characters of the prefix. atoi reads base ten, so the leading zero of "UAV
    // 07" does no harm and gives 7.
    return std::atoi(entry.c_str() + 4);
}

// The order is that of text, not of numbers: "Debug" comes before the aircraft, and "UAV 100"
// between "UAV 10" and "UAV 11". Duplicates are not filtered out, so a caller that wants none must
// check first.
void CPhotoDialog::AddAircraftEntry(const std::string& entry)
{
    const QString text = platform::ShownText(entry);
    int at = 0;
    while (at < m_pAircraftList->count() && m_pAircraftList->itemText(at) < text)
        ++at;
    m_pAircraftList->insertItem(at, text);
}

void CPhotoDialog::closeEvent(QCloseEvent* pEvent)
{
    // An accepted close would hide the bar behind CSnapshot's back. The request is refused and
    // sent on as the "X" command instead.
    pEvent->ignore();
    CSnapshot::OnPhotoDialogCommand(kLeave);
}
