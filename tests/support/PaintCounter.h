// Whether a shown widget was drawn again: a picture that is not repainted
// after what it shows changed stays stale on the screen, although a fresh
// screenshot would paint it anew. A window is painted once it is on the
// screen: the count starts there.
#pragma once

#include "support/OnScreen.h"

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace testsupport {

class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* pWidget) : m_pWidget(pWidget)
    {
        WaitUntilOnScreen(pWidget);
        if (pWidget)
            pWidget->installEventFilter(this);
    }
    ~PaintCounter() override
    {
        if (m_pWidget)
            m_pWidget->removeEventFilter(this);
    }
    PaintCounter(const PaintCounter&) = delete;
    PaintCounter& operator=(const PaintCounter&) = delete;

    // Paints since the last call, once Qt has drawn what was asked of it.
    int Take()
    {
        QApplication::processEvents();
        const int n = m_nPaints;
        m_nPaints = 0;
        return n;
    }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (pWatched == m_pWidget && pEvent->type() == QEvent::Paint)
            ++m_nPaints;
        return false;
    }

private:
    QPointer<QWidget> m_pWidget;
    int m_nPaints = 0;
};

} // namespace testsupport
