#include "app/log/LogTextView.h"

#include "app/log/Log.h"
#include "app/log/LogWindow.h"
#include "platform/win/ScrollBar.h"
#include "platform/win/ShownText.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QStyle>

#include <algorithm>

namespace {
constexpr int kTextLeft = 5;
}

CLogTextView::CLogTextView(QWidget* parent)
    : QWidget(parent), m_pScrollBar(new platform::ScrollBar(Qt::Vertical, this)),
      m_pSideways(new platform::ScrollBar(Qt::Horizontal, this))
{
    setObjectName("TextWindow");
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    m_pScrollBar->setObjectName("4");
    m_pScrollBar->setSingleStep(kLineHeight);
    connect(m_pScrollBar, &QScrollBar::valueChanged, this, [this](int position) { OnScrolled(position); });
    // The simulation waits from a drag's first step to the thumb's release.
    m_pScrollBar->SetNotify([](int request, int) {
        if (request == SB_THUMBTRACK)
            CLogWindow::PauseForScrolling(true);
        else if (request == SB_THUMBPOSITION)
            CLogWindow::PauseForScrolling(false);
    });
    m_pSideways->setObjectName("Sideways");
    m_pSideways->setSingleStep(kLineHeight);
    connect(m_pSideways, &QScrollBar::valueChanged, this, [this] { update(); });
}

int CLogTextView::TextWidth() const { return std::max(0, width() - m_pScrollBar->width()); }

int CLogTextView::TextHeight() const { return std::max(0, height() - m_pSideways->height()); }

void CLogTextView::resizeEvent(QResizeEvent*)
{
    int width = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    m_pSideways->setGeometry(0, std::max(0, height() - width), std::max(0, this->width() - width), width);
    m_pSideways->show();
    m_pScrollBar->setGeometry(this->width() - width, 0, width, TextHeight());
    m_pScrollBar->show();
    std::lock_guard lock(CLog::GetMutex());
    CLog::SetFirstVisibleLine(-1);
    update();
}

void CLogTextView::paintEvent(QPaintEvent*)
{
    std::lock_guard lock(CLog::GetMutex());
    int count = CLog::GetCount();
    if (CLog::GetFirstVisibleLine() == -1)
        CLog::SetFirstVisibleLine(std::max(0, count - TextHeight() / kLineHeight));
    int first = CLog::GetFirstVisibleLine();
    SetUpScrollBar(count, first);
    SetUpSideways();

    QPainter painter(this);
    painter.setClipRect(0, 0, TextWidth(), TextHeight());
    painter.setPen(palette().color(QPalette::Text));
    // A row is drawn whole, from where the horizontal bar has scrolled to.
    const int left = kTextLeft - m_pSideways->value();
    int index = 0, y = 0;
    for (CLogLine* line = CLog::GetOldest(); line && y < TextHeight(); line = line->m_pNewer, ++index) {
        if (index < first)
            continue;
        painter.drawText(QRect(left, y, m_nWidest + TextWidth(), kLineHeight),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, LineText(line));
        y += kLineHeight;
    }
}

QString CLogTextView::LineText(const CLogLine* pLine)
{
    // A row shows one line: a text of several (a box's) shows them one after
    // another, or all but its first would be cut off below the row.
    QString text = platform::ShownText(pLine->m_strText.c_str());
    return text.split(QRegularExpression("[\r\n]+"), Qt::SkipEmptyParts).join(QStringLiteral("  "));
}

int CLogTextView::WidestRow()
{
    const CLogLine* oldest = CLog::GetOldest();
    if (oldest != m_pMeasuredOldest || CLog::GetCount() < m_nMeasured) {
        m_pMeasuredOldest = oldest;
        m_nMeasured = 0;
        m_nWidest = 0;
    }
    // Each line is measured once: a log may hold many, and grows every frame.
    const QFontMetrics metrics(font());
    int index = 0;
    for (const CLogLine* line = oldest; line; line = line->m_pNewer, ++index)
        if (index >= m_nMeasured)
            m_nWidest = std::max(m_nWidest, metrics.horizontalAdvance(LineText(line)));
    m_nMeasured = index;
    return m_nWidest;
}

void CLogTextView::SetUpSideways()
{
    // Setting the bar up is no scrolling by the user.
    QSignalBlocker quiet(m_pSideways);
    const int overhang = std::max(0, kTextLeft + WidestRow() + kTextLeft - TextWidth());
    m_pSideways->setEnabled(overhang > 0);
    m_pSideways->setPageStep(std::max(1, TextWidth()));
    m_pSideways->setRange(0, overhang);
}

void CLogTextView::SetUpScrollBar(int count, int firstVisible)
{
    // Setting the bar up is no scrolling by the user.
    QSignalBlocker quiet(m_pScrollBar);
    int total = count * kLineHeight;
    // Enabled whenever a line is hidden: the rows end at the horizontal bar.
    m_pScrollBar->setEnabled(TextHeight() < total);
    m_pScrollBar->setPageStep(PageHeight());
    m_pScrollBar->setRange(0, std::max(0, total - PageHeight()));
    m_pScrollBar->setValue(firstVisible * kLineHeight);
}

void CLogTextView::OnScrolled(int position)
{
    {
        std::lock_guard lock(CLog::GetMutex());
        int total = CLog::GetCount() * kLineHeight;
        int first = std::min((total - PageHeight()) / kLineHeight, position / kLineHeight);
        CLog::SetFirstVisibleLine(std::max(0, first));
    }
    update();
    setFocus();
}
