// An editor window whose paint, size, mouse and scroll events go straight to
// the editor behind it, through the handlers both editors name alike. Where
// an editor has no handler for a button (the planner none for the middle
// one, the terrain editor none for the right one's release) the event is
// dropped; the terrain editor alone reads the keys held with a left press.
#pragma once

#include "editors/EditorCommandMenu.h"
#include "editors/EditorWindow.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPoint>
#include <QWheelEvent>

template <class TEditor>
class CEditorWindowOf : public CEditorWindow {
protected:
    CEditorWindowOf(TEditor* pEditor, QWidget* pParent, Qt::WindowFlags flags = {})
        : CEditorWindow(pParent, flags), m_pEditor(pEditor)
    {
    }

    // The command chosen from a pop-up menu of the items at a client point,
    // 0 for none; each item enabled and checked as the editor says.
    int TrackCommandMenu(const planner::MenuItem* pItems, int nCount, int x, int y)
    {
        static_assert(TEditor::kStateEnabled == editormenu::kEnabled && TEditor::kStateChecked == editormenu::kChecked);
        return editormenu::Track(this, pItems, nCount, [this](int command) { return m_pEditor->GetCommandState(command); },
                                 QPoint(x, y));
    }

    void ScrollEditor(bool bVertical, int nRequest, int nThumb) override { m_pEditor->Scroll(bVertical, nRequest, nThumb); }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        m_pEditor->Paint(&painter);
    }

    void resizeEvent(QResizeEvent*) override { m_pEditor->Layout(width(), height()); }

    void mousePressEvent(QMouseEvent* event) override
    {
        const QPoint at = event->position().toPoint();
        if (event->button() == Qt::LeftButton) {
            grabMouse();
            LeftButtonDown(MouseFlags(event->buttons(), event->modifiers()), at.x(), at.y());
        } else if (event->button() == Qt::RightButton) {
            m_pEditor->OnRButtonDown(at.x(), at.y());
        } else if (event->button() == Qt::MiddleButton) {
            if constexpr (requires(TEditor* e) { e->OnMButtonDown(0, 0); })
                m_pEditor->OnMButtonDown(at.x(), at.y());
        }
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton) {
            m_bLeftWhileHeld = false;
            releaseMouse();
            m_pEditor->OnLButtonUp();
        } else if (event->button() == Qt::RightButton) {
            if constexpr (requires(TEditor* e) { e->OnRButtonUp(); })
                m_pEditor->OnRButtonUp();
        } else if (event->button() == Qt::MiddleButton) {
            if constexpr (requires(TEditor* e) { e->OnMButtonUp(); })
                m_pEditor->OnMButtonUp();
        }
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        const QPoint at = event->position().toPoint();
        m_pEditor->OnMouseMove(MouseFlags(event->buttons(), event->modifiers()), at.x(), at.y());
        // While the left button holds the pointer no leave arrives until the
        // release; the editor hears it when the pointer crosses out, once,
        // as a stroke must end there.
        const bool outside = !rect().contains(at);
        if (outside && !m_bLeftWhileHeld && (event->buttons() & Qt::LeftButton))
            m_pEditor->OnMouseLeave();
        m_bLeftWhileHeld = outside && (event->buttons() & Qt::LeftButton);
    }

    void wheelEvent(QWheelEvent* event) override { m_pEditor->OnMouseWheel(event->angleDelta().y()); }

    void leaveEvent(QEvent*) override { m_pEditor->OnMouseLeave(); }

    TEditor* m_pEditor;

private:
    bool m_bLeftWhileHeld = false;

    void LeftButtonDown(WPARAM flags, int x, int y)
    {
        if constexpr (requires(TEditor* e) { e->OnLButtonDown(WPARAM(0), 0, 0); })
            m_pEditor->OnLButtonDown(flags, x, y);
        else
            m_pEditor->OnLButtonDown(x, y);
    }
};
