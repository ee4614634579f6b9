// The modeless "Flight Results" dialog: one row per flight result, oldest
// first, with "Clear results" (after a question) and "Close window". A new
// result opens it, or refills it while it is open.
#pragma once

#include "platform/win/WinTypes.h"

class QDialog;
class QTreeWidget;

class CFlightResultsDialog {
public:
    // Refills the open dialog, or makes it over the parent.
    static void Show(HWND hParent);
    static bool IsOpen() { return s_pInstance != nullptr; }
    static void Close();
    // At the program's end: the dialog and every result go.
    static void Shutdown();
    static CFlightResultsDialog* GetInstance() { return s_pInstance; }

    QDialog* GetWindow() const { return m_pDialog; }
    QTreeWidget* GetList() const { return m_pList; }
    void Fill();
    // Asks first; on Yes empties the list and deletes every result.
    void ClearResults();

    ~CFlightResultsDialog();
    CFlightResultsDialog(const CFlightResultsDialog&) = delete;
    CFlightResultsDialog& operator=(const CFlightResultsDialog&) = delete;

private:
    explicit CFlightResultsDialog(HWND hParent);

    QDialog* m_pDialog = nullptr;
    QTreeWidget* m_pList = nullptr;
    HWND m_hParent;

    static CFlightResultsDialog* s_pInstance;
};
