/*
 * Drives a small Qt progress box by hand: a load sets the range first, then positions and texts as
 * it goes. m_pDialog alone tells the methods whether there is a box, since the label and the bar
 * are its children and go with it. Placing the box also shows it and lets Qt handle pending
 * events, because a load that keeps the thread busy would not.
 */
#include "app/windows/ProgressDialog.h"

#include "platform/win/FramePlace.h"
#include "platform/win/ShownText.h"
#include "platform/win/Window.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

CProgressDialog::CProgressDialog(HWND hOwner, int bCenter) : m_hOwner(hOwner)
{
    // Without a widget application (a program run without windows) there is
    // nobody to show progress to: the box stays empty and every call on it
    // does nothing.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    m_pDialog = new QDialog(platform::WidgetFromHandle(hOwner), Qt::Tool);
    m_pDialog->setWindowTitle("Launching Mission...");
    auto* layout = new QVBoxLayout(m_pDialog);
    m_pText = new QLabel("Initializing altitude buffer:", m_pDialog);
    m_pBar = new QProgressBar(m_pDialog);
    m_pBar->setTextVisible(false);
    layout->addWidget(m_pText);
    layout->addWidget(m_pBar);
    m_pDialog->resize(m_pDialog->sizeHint().expandedTo(QSize(260, 0)));
    if (bCenter)
        PlaceAt(0.5f, 0.5f);
}

CProgressDialog::~CProgressDialog() { Destroy(); }

// The label and the bar are deleted with the dialog, so clearing m_pDialog is what keeps the
// setters off them. A second call, such as the destructor's, deletes null and changes nothing.
void CProgressDialog::Destroy()
{
    delete m_pDialog;
    m_pDialog = nullptr;
}

void CProgressDialog::SetRange(int nMax)
{
    if (!m_pDialog)
        return;
    // With a maximum of 0 Qt shows a busy bar without a position.
    m_pBar->setRange(0, nMax);
    m_pBar->setValue(0);
}

void CProgressDialog::SetPos(int nPos)
{
    if (m_pDialog)
        m_pBar->setValue(nPos);
}

void CProgressDialog::SetText(const char* pszText)
{
    if (m_pDialog)
        m_pText->setText(platform::ShownText(pszText ? pszText : ""));
}

void CProgressDialog::SetCaption(const char* pszCaption)
{
    if (m_pDialog)
        m_pDialog->setWindowTitle(platform::ShownText(pszCaption ? pszCaption : ""));
}

void CProgressDialog::PlaceAt(float fx, float fy)
{
    if (!m_pDialog)
        return;
    RECT owner{};
    if (!GetWindowRect(m_hOwner, &owner))
        platform::GetClientScreenRect(nullptr, &owner);
    const float width = float(owner.right - owner.left), height = float(owner.bottom - owner.top);
    // An owner from 100 to 900, fx 0.5 and a box 260 wide give 100 + 400 - 130 = 370.
    const int left = int(float(owner.left) + width * fx - float(m_pDialog->width()) / 2.0f);
    const int top = int(float(owner.top) + height * fy - float(m_pDialog->height()) / 2.0f);
    platform::PlaceFrameTopLeft(m_pDialog, QPoint(left, top));
    m_pDialog->show();
    QCoreApplication::processEvents();
}

void CProgressDialog::PlaceBelow(HWND hWnd)
{
    RECT window{};
    if (!m_pDialog || !GetWindowRect(hWnd, &window))
        return;
    // A window from 100 to 500 and a box 260 wide give (600 - 260) / 2 = 170.
    platform::PlaceFrameTopLeft(m_pDialog,
                                QPoint((window.left + window.right - m_pDialog->width()) / 2, window.bottom));
    m_pDialog->show();
    QCoreApplication::processEvents();
}

HWND CProgressDialog::GetHwnd() const { return m_pDialog ? platform::HandleFromWidget(m_pDialog) : nullptr; }
