// What the lighting manager's three pages share: trackbars that move only
// by page steps and drags (never by the arrow keys), value texts, and a
// table of each page's controls by their numbers.
#pragma once

#include <QAbstractSlider>
#include <QLabel>
#include <QSlider>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>

class CLightingPageControls {
public:
    explicit CLightingPageControls(QWidget* pPage) : m_pPage(pPage) {}

    QWidget* Find(int nId) const
    {
        auto found = m_controls.find(nId);
        return found == m_controls.end() ? nullptr : found->second;
    }
    template <class T>
    T* Get(int nId) const
    {
        return static_cast<T*>(Find(nId));
    }
    template <class T>
    T* Add(int nId, T* pControl)
    {
        m_controls[nId] = pControl;
        return pControl;
    }
    QLabel* AddLabel(int nId, const char* pszText) { return Add(nId, new QLabel(pszText, m_pPage)); }
    // A trackbar whose changes reach onChange only from page steps and drags.
    QSlider* AddTrackbar(int nId, int nMin, int nMax, Qt::Orientation orientation, std::function<void()> onChange)
    {
        auto* pSlider = Add(nId, new QSlider(orientation, m_pPage));
        pSlider->setRange(nMin, nMax);
        pSlider->setSingleStep(0);
        pSlider->setPageStep(std::max(1, (nMax - nMin) / 10));
        // A vertical trackbar has its lowest position at the top.
        pSlider->setInvertedAppearance(orientation == Qt::Vertical);
        QObject::connect(pSlider, &QAbstractSlider::actionTriggered, m_pPage, [pSlider, onChange](int action) {
            if (action == QAbstractSlider::SliderPageStepAdd || action == QAbstractSlider::SliderPageStepSub ||
                action == QAbstractSlider::SliderMove) {
                pSlider->setValue(pSlider->sliderPosition());
                onChange();
            }
        });
        return pSlider;
    }
    void SetText(int nId, const char* pszFormat, int nValue) const
    {
        if (auto* pLabel = Get<QLabel>(nId))
            pLabel->setText(QString::asprintf(pszFormat, nValue));
    }
    void Enable(std::initializer_list<int> ids, bool bEnable) const
    {
        for (int id : ids)
            if (QWidget* p = Find(id))
                p->setEnabled(bEnable);
    }

private:
    QWidget* m_pPage;
    std::map<int, QWidget*> m_controls;
};
