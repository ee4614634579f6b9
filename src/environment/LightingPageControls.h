// What the lighting manager's three pages share: trackbars whose values
// change only by page steps and the thumb, value texts, and a table of each
// page's controls by their numbers.
#pragma once

#include "platform/win/ShownText.h"
#include "platform/win/Trackbar.h"

#include <QLabel>
#include <QSlider>
#include <QString>
#include <QWidget>

#include <cstdio>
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
    QLabel* AddLabel(int nId, const char* pszText) { return Add(nId, new QLabel(platform::ShownText(pszText), m_pPage)); }
    // A trackbar whose changes reach onChange only from page steps and the
    // thumb (scroll codes 2 to 5). Its line size is 0; its page size the
    // platform's own. Home and End leave the thumb with the value.
    platform::Trackbar* AddTrackbar(int nId, int nMin, int nMax, Qt::Orientation orientation,
                                    std::function<void()> onChange)
    {
        auto* pTrackbar = Add(nId, new platform::Trackbar(orientation, m_pPage));
        pTrackbar->setRange(nMin, nMax);
        pTrackbar->SetLineSize(0);
        pTrackbar->SetNotify([onChange = std::move(onChange)](int nCode, int) {
            if (nCode >= TB_PAGEUP && nCode <= TB_THUMBTRACK)
                onChange();
        }, kTrackbarPageAndThumb);
        return pTrackbar;
    }
    void SetText(int nId, const char* pszFormat, int nValue) const
    {
        if (auto* pLabel = Get<QLabel>(nId))
        {
            char text[64];
            std::snprintf(text, sizeof text, pszFormat, nValue);
            pLabel->setText(platform::ShownText(text));
        }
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
