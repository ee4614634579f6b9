// What the mesh-properties pages share: controls named by their id, so a
// page finds them again, and the record's flag bits set from a check box.
#pragma once

#include "platform/win/Trackbar.h"
#include "platform/win/WinTypes.h"

#include <QString>
#include <QWidget>

#include <functional>

class QBoxLayout;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace meshpage {

template <class T> T* Control(const QWidget* pPage, int nId)
{
    return pPage->findChild<T*>(QString::number(nId));
}

QCheckBox* AddCheck(QWidget* pPage, QBoxLayout* pLayout, int nId, const char* pszText);
QRadioButton* AddRadio(QWidget* pPage, QBoxLayout* pLayout, int nId, const char* pszText);
QPushButton* AddButton(QWidget* pPage, QBoxLayout* pLayout, int nId, const char* pszText);
QLabel* AddLabel(QWidget* pPage, QBoxLayout* pLayout, int nId, const char* pszText);
// How a track bar steps: most of the pages' bars have line size 0 and page
// size 1; a bar that sets neither has the platform's own.
enum class TrackbarSteps { kLine0Page1, kPlatform };

// A track bar whose handler acts on page steps and the thumb only (scroll
// codes 2 to 5), with the new position; line steps, Home and End leave the
// thumb with the value.
platform::Trackbar* AddTrackbar(QWidget* pPage, QBoxLayout* pLayout, int nId, Qt::Orientation orientation, int nMax,
                                const std::function<void(int)>& onScroll,
                                TrackbarSteps steps = TrackbarSteps::kLine0Page1);

// A vertical track bar under its caption, both in a column of their own in
// the row; what shows the bar's value, or resets it, goes under it in the
// column returned.
QBoxLayout* AddTrackbarColumn(QWidget* pPage, QBoxLayout* pRow, const char* pszCaption, int nId, int nMax,
                              const std::function<void(int)>& onScroll,
                              TrackbarSteps steps = TrackbarSteps::kLine0Page1);
// The number a track bar's column shows under the bar: the label keeps
// room for the widest text the bar gives (position to value by valueAt), so
// that a longer number neither widens the column nor moves the columns
// beside it.
QLabel* AddColumnValue(QWidget* pPage, QBoxLayout* pColumn, int nId, int nMax,
                       const std::function<double(int)>& valueAt);
// A number shown after its caption in the row.
QLabel* AddReadOut(QWidget* pPage, QBoxLayout* pRow, const char* pszCaption, int nId);

// Sets the bits when bOn, clears them otherwise.
inline void SetBits(DWORD* pFlags, DWORD dwBits, bool bOn) { *pFlags = bOn ? *pFlags | dwBits : *pFlags & ~dwBits; }

// Shows a check box's or radio's state without reporting it as a click.
void ShowChecked(const QWidget* pPage, int nId, bool bChecked);
void Enable(const QWidget* pPage, int nId, bool bEnabled);
void SetText(const QWidget* pPage, int nId, const QString& text);
// Shows the real position a value maps to, brought into the bar's range
// (a record's value may lie anywhere), without reporting it as a scroll.
void SetPosition(const QWidget* pPage, int nId, double fPosition);
// A number as the pages show it, "%g" in the C locale.
QString FormatNumber(double value);

} // namespace meshpage
