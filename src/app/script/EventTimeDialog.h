// "Event time": the start of one script event in minutes and seconds. The
// seconds arrows borrow from and carry into the minutes. OK moves the
// event; either button closes the dialog. The script window is disabled
// while it is open.
#pragma once

#include <QDialog>

class QSpinBox;

class CEventTimeDialog : public QDialog {
public:
    CEventTimeDialog(QWidget* pOwner, int nSerial, float fStartTime);
    ~CEventTimeDialog() override;

    QSpinBox* GetMinutes() const { return m_pMinutes; }
    QSpinBox* GetSeconds() const { return m_pSeconds; }

    void accept() override;

private:
    void OnSecondsStepped(int nSeconds);

    int m_nSerial;
    // The time the event had, which the whole minutes and seconds shown
    // may round down.
    float m_fStartTime;
    QSpinBox* m_pMinutes;
    QSpinBox* m_pSeconds;
};
