// The console's command line: Enter runs the command (an empty line runs
// the last one again), Up brings the last command back.
#pragma once

#include <QLineEdit>

class CConsoleEdit : public QLineEdit {
public:
    explicit CConsoleEdit(QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool Enter();
    bool RecallLast();
};
