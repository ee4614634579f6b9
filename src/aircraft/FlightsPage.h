// The flight manager's "Flights" page: the flights in the air under their
// missions' names, with buttons to chase one with the main camera and to
// scrub one or all of them.
#pragma once

#include <QWidget>

class CFlight;
class QListWidget;
class QPushButton;

class CFlightsPage : public QWidget {
public:
    explicit CFlightsPage(QWidget* pParent);

    // Refills the list, keeping the selected flight selected.
    void Refresh();
    CFlight* GetSelectedFlight() const;

    QListWidget* GetList() const { return m_pList; }
    QPushButton* GetViewButton() const { return m_pView; }
    QPushButton* GetScrubButton() const { return m_pScrub; }
    QPushButton* GetScrubAllButton() const { return m_pScrubAll; }

private:
    void ViewSelected();
    void ScrubSelected();

    QListWidget* m_pList = nullptr;
    QPushButton* m_pView = nullptr;
    QPushButton* m_pScrub = nullptr;
    QPushButton* m_pScrubAll = nullptr;
};
