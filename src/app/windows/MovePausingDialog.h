// A modeless dialog window that holds the simulation still while the user
// drags it about (the master timer stops at the first move and starts
// again once it stands still or the user lets go of it), and deletes itself
// when closed.
#pragma once

#include "app/windows/UserMovePause.h"

#include <QWidget>

class CMovePausingDialog : public QWidget {
public:
    CMovePausingDialog(QWidget* pParent, const char* pszTitle, int nId);

protected:
    void moveEvent(QMoveEvent* pEvent) override;

private:
    CUserMovePause m_pause;
};
