/*
 * Shows the stored flight results as a table in a single modeless window. Show either creates the
 * instance, whose constructor builds, fills and shows the window, or refills the existing one. The
 * rows hold text copied from the results, so a change to the result list appears only after
 * another Fill. The instance is not a widget itself: its destructor clears s_pInstance and
 * disposes of the window.
 */
#include "aircraft/FlightResultsDialog.h"

#include "aircraft/FlightResult.h"
#include "platform/math/NumberText.h"
#include "platform/win/MessageBox.h"
#include "platform/win/ShownText.h"
#include "platform/win/Window.h"

#include <QCloseEvent>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

struct Column {
    const char* pszTitle;
    int nWidth;
};
// The order here must match the column numbers that Fill writes to.
constexpr Column kColumns[] = {{"From", 75}, {"To", 75}, {"Bidding mode", 150}, {"Result", 75}};

// The window's own close button does nothing: the dialog closes through
// its "Close window" button.
class FlightResultsWindow : public QDialog {
public:
    explicit FlightResultsWindow(QWidget* pParent) : QDialog(pParent) {}

protected:
    void closeEvent(QCloseEvent* pEvent) override { pEvent->ignore(); }
    // QDialog turns the Escape key into a call to reject, so the empty body keeps Escape from
    // hiding the window.
    void reject() override {}
};

QString G(float f) { return platform::ShownText(platform::FormatG(f)); }

} // namespace

CFlightResultsDialog* CFlightResultsDialog::s_pInstance = nullptr;

CFlightResultsDialog::CFlightResultsDialog(HWND hParent) : m_hParent(hParent)
{
    m_pDialog = new FlightResultsWindow(platform::WidgetFromHandle(hParent));
    m_pDialog->setModal(false);
    m_pDialog->setWindowTitle("Flight Results");
    auto* layout = new QVBoxLayout(m_pDialog);
    m_pList = new QTreeWidget(m_pDialog);
    m_pList->setObjectName("1394");
    m_pList->setRootIsDecorated(false);
    // Sorting stays off so that the rows keep the order in which the results were added.
    m_pList->setSortingEnabled(false);
    m_pList->setColumnCount(int(std::size(kColumns)));
    QStringList titles;
    for (const Column& c : kColumns)
        titles << platform::ShownText(c.pszTitle);
    m_pList->setHeaderLabels(titles);
    for (int i = 0; i < int(std::size(kColumns)); ++i) {
        m_pList->setColumnWidth(i, kColumns[i].nWidth);
        m_pList->headerItem()->setTextAlignment(i, Qt::AlignLeft);
    }
    layout->addWidget(m_pList);
    auto* buttons = new QHBoxLayout;
    auto* clear = new QPushButton("Clear results", m_pDialog);
    clear->setObjectName("1395");
    auto* close = new QPushButton("Close window", m_pDialog);
    close->setObjectName("1396");
    buttons->addWidget(clear);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    QObject::connect(clear, &QPushButton::clicked, m_pDialog, [this] { ClearResults(); });
    // Captures no this, because Close deletes the very object that made the connection.
    QObject::connect(close, &QPushButton::clicked, m_pDialog, [] { Close(); });
    Fill();
    m_pDialog->resize(420, 240);
    m_pDialog->show();
}

CFlightResultsDialog::~CFlightResultsDialog()
{
    if (s_pInstance == this)
        s_pInstance = nullptr;
    // Deleted later: "Close window" deletes the dialog from its own click.
    m_pDialog->hide();
    m_pDialog->deleteLater();
}

// The parent counts only when the window is created; an open dialog keeps the one it has.
void CFlightResultsDialog::Show(HWND hParent)
{
    if (s_pInstance)
        s_pInstance->Fill();
    else
        s_pInstance = new CFlightResultsDialog(hParent);
}

// The destructor resets s_pInstance, so a second call deletes null, which does nothing.
void CFlightResultsDialog::Close() { delete s_pInstance; }

void CFlightResultsDialog::Shutdown()
{
    Close();
    CFlightResult::DeleteAll();
}

// Emptying the list first keeps repeated calls from doubling the rows. Each item adds itself to
// the list it is constructed with, which then owns it.
void CFlightResultsDialog::Fill()
{
    m_pList->clear();
    for (const CFlightResult* r = CFlightResult::GetFirst(); r; r = r->GetNext()) {
        auto* row = new QTreeWidgetItem(m_pList);
        row->setText(0, G(r->GetFrom()));
        row->setText(1, G(r->GetTo()));
        row->setText(2, platform::ShownText(CFlightResult::DescribeBiddingMode(r->GetBiddingMode())));
        row->setText(3, G(r->GetResult()));
    }
}

void CFlightResultsDialog::ClearResults()
{
    const int answer = MessageBox(platform::HandleFromWidget(m_pDialog),
                                  "Are you sure you want to clear all of the results?", "Confirm clear results",
                                  MB_YESNO | MB_ICONQUESTION);
    // Any answer but Yes leaves both the rows and the results as they are. On Yes both are emptied
    // here, so no refill is needed.
    if (answer != IDYES)
        return;
    m_pList->clear();
    CFlightResult::DeleteAll();
}
