#include "scene/meshdialogs/MeshPageControls.h"

#include "mission/TrackbarScroll.h"
#include "platform/win/ShownText.h"
#include "platform/win/Trackbar.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>
#include <cstdio>

namespace meshpage {

namespace {

constexpr int kTrackbarLength = 100;
// As wide as the widest "%g" of a float ("-1.23457e-05", "-0.000123457"):
// a mesh's size follows its scale down to the smallest.
constexpr const char* kWidestReadOut = "-0.000000000";

template <class T> T* Named(T* pControl, QBoxLayout* pLayout, int nId)
{
    pControl->setObjectName(QString::number(nId));
    if (pLayout)
        pLayout->addWidget(pControl);
    return pControl;
}

} // namespace

QCheckBox* AddCheck(QWidget* pPage, QBoxLayout* pLayout, int nId, const char* pszText)
{
    return Named(new QCheckBox(platform::ShownText(pszText), pPage), pLayout, nId);
}

QRadioButton* AddRadio(QWidget* pPage, QBoxLayout* pLayout, int nId, const char* pszText)
{
    auto* radio = Named(new QRadioButton(platform::ShownText(pszText), pPage), pLayout, nId);
    // The page sets the checked radio from the record, not Qt's grouping.
    radio->setAutoExclusive(false);
    return radio;
}

QPushButton* AddButton(QWidget* pPage, QBoxLayout* pLayout, int nId, const char* pszText)
{
    auto* button = Named(new QPushButton(platform::ShownText(pszText), pPage), nullptr, nId);
    // At the width of its text: a page's column is as wide as its widest
    // control, which a lone button need not span.
    if (pLayout)
        pLayout->addWidget(button, 0, Qt::AlignLeft);
    return button;
}

QLabel* AddLabel(QWidget* pPage, QBoxLayout* pLayout, int nId, const char* pszText)
{
    return Named(new QLabel(platform::ShownText(pszText), pPage), pLayout, nId);
}

platform::Trackbar* AddTrackbar(QWidget* pPage, QBoxLayout* pLayout, int nId, Qt::Orientation orientation, int nMax,
                                const std::function<void(int)>& onScroll, TrackbarSteps steps)
{
    // A vertical track bar has its minimum at the top.
    auto* slider = Named(new platform::Trackbar(orientation, pPage), pLayout, nId);
    slider->setRange(0, nMax);
    // Long enough that a fine setting can be found by dragging; a vertical
    // one no longer, however tall its page.
    if (orientation == Qt::Vertical) {
        slider->setMinimumHeight(kTrackbarLength);
        slider->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    } else {
        slider->setMinimumWidth(kTrackbarLength);
    }
    const auto handler = [onScroll](int nCode, int nPosition) {
        if (trackbar::Acts(nCode))
            onScroll(nPosition);
    };
    if (steps == TrackbarSteps::kLine0Page1)
        trackbar::ConnectScroll(slider, 1, handler);
    else
        slider->SetNotify(handler, kTrackbarPageAndThumb);
    return slider;
}

QBoxLayout* AddTrackbarColumn(QWidget* pPage, QBoxLayout* pRow, const char* pszCaption, int nId, int nMax,
                              const std::function<void(int)>& onScroll, TrackbarSteps steps)
{
    auto* column = new QVBoxLayout;
    pRow->addLayout(column);
    column->addWidget(new QLabel(platform::ShownText(pszCaption), pPage), 0, Qt::AlignHCenter);
    column->addWidget(AddTrackbar(pPage, nullptr, nId, Qt::Vertical, nMax, onScroll, steps), 0, Qt::AlignHCenter);
    return column;
}

QLabel* AddColumnValue(QWidget* pPage, QBoxLayout* pColumn, int nId, int nMax,
                       const std::function<double(int)>& valueAt)
{
    QLabel* value = AddLabel(pPage, nullptr, nId, "");
    int widest = 0;
    for (int position = 0; position <= nMax; ++position)
        widest = std::max(widest, value->fontMetrics().horizontalAdvance(FormatNumber(valueAt(position))));
    value->setMinimumWidth(widest);
    value->setAlignment(Qt::AlignHCenter);
    pColumn->addWidget(value, 0, Qt::AlignHCenter);
    return value;
}

QLabel* AddReadOut(QWidget* pPage, QBoxLayout* pRow, const char* pszCaption, int nId)
{
    pRow->addWidget(new QLabel(platform::ShownText(pszCaption), pPage));
    QLabel* value = AddLabel(pPage, pRow, nId, "0");
    // Room for a long number from the start: the page keeps its size
    // whatever the mesh.
    value->setMinimumWidth(value->fontMetrics().horizontalAdvance(platform::ShownText(kWidestReadOut)));
    return value;
}

void ShowChecked(const QWidget* pPage, int nId, bool bChecked)
{
    if (auto* button = Control<QAbstractButton>(pPage, nId)) {
        const QSignalBlocker quiet(button);
        button->setChecked(bChecked);
    }
}

void Enable(const QWidget* pPage, int nId, bool bEnabled)
{
    if (auto* control = Control<QWidget>(pPage, nId))
        control->setEnabled(bEnabled);
}

void SetText(const QWidget* pPage, int nId, const QString& text)
{
    if (auto* label = Control<QLabel>(pPage, nId))
        label->setText(text);
    else if (auto* button = Control<QAbstractButton>(pPage, nId))
        button->setText(text);
}

void SetPosition(const QWidget* pPage, int nId, double fPosition)
{
    if (auto* slider = Control<QSlider>(pPage, nId)) {
        const QSignalBlocker quiet(slider);
        platform::ShowTrackbarPosition(slider, fPosition);
    }
}

QString FormatNumber(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return platform::ShownText(text);
}

} // namespace meshpage
