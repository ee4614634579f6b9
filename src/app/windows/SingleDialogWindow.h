// The window of a modeless dialog that exists at most once: its close box
// and Escape end it through the owner's own Close, so the owner forgets it
// the one way. Moving it can ask for a redraw of what it uncovered.
#pragma once

#include <QDialog>

#include <functional>

class SingleDialogWindow : public QDialog {
public:
    SingleDialogWindow(QWidget* pParent, std::function<void()> close, std::function<void()> moved = {})
        : QDialog(pParent), m_close(std::move(close)), m_moved(std::move(moved))
    {
    }

protected:
    void closeEvent(QCloseEvent* pEvent) override;
    void reject() override { m_close(); }
    void moveEvent(QMoveEvent* pEvent) override;

private:
    std::function<void()> m_close;
    std::function<void()> m_moved;
};
