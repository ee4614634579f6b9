#include "app/log/LogTextView.h"

#include "app/log/Log.h"
#include "app/log/LogWindow.h"
#include "platform/xml/Windows1252.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>

#include <algorithm>

namespace {
constexpr int kTextLeft = 5;
}

CLogTextView::CLogTextView(QWidget* parent) : QWidget(parent), m_pScrollBar(new QScrollBar(Qt::Vertical, this))
{
    setObjectName("TextWindow");
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    m_pScrollBar->setSingleStep(kLineHeight);
    connect(m_pScrollBar, &QScrollBar::valueChanged, this, [this](int position) { OnScrolled(position); });
    connect(m_pScrollBar, &QScrollBar::sliderPressed, this, [] { CLogWindow::PauseForScrolling(true); });
    connect(m_pScrollBar, &QScrollBar::sliderReleased, this, [] { CLogWindow::PauseForScrolling(false); });
}

void CLogTextView::resizeEvent(QResizeEvent*)
{
    int width = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    m_pScrollBar->setGeometry(this->width() - width, 0, width, height());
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
        CLog::SetFirstVisibleLine(std::max(0, count - height() / kLineHeight));
    int first = CLog::GetFirstVisibleLine();
    SetUpScrollBar(count, first);

    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    int right = width() - m_pScrollBar->width();
    int index = 0, y = 0;
    for (CLogLine* line = CLog::GetOldest(); line && y < height(); line = line->m_pNewer, ++index) {
        if (index < first)
            continue;
        painter.drawText(QRect(kTextLeft, y, right - kTextLeft, kLineHeight), Qt::AlignLeft | Qt::AlignTop,
                         LineText(line));
        y += kLineHeight;
    }
}

QString CLogTextView::LineText(const CLogLine* pLine)
{
    // A row shows one line: a text of several (a box's) shows them one after
    // another, or all but its first would be cut off below the row.
    QString text = QString::fromUtf8(platform::xml::Windows1252ToUtf8(pLine->m_strText).c_str());
    return text.split(QRegularExpression("[\r\n]+"), Qt::SkipEmptyParts).join(QStringLiteral("  "));
}

int CLogTextView::WidthToShowLines(const QFont& font)
{
    const QFontMetrics metrics(font);
    int widest = 0;
    {
        std::lock_guard lock(CLog::GetMutex());
        for (const CLogLine* line = CLog::GetOldest(); line; line = line->m_pNewer)
            widest = std::max(widest, metrics.horizontalAdvance(LineText(line)));
    }
    return kTextLeft + widest + QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

void CLogTextView::SetUpScrollBar(int count, int firstVisible)
{
    // Setting the bar up is no scrolling by the user.
    QSignalBlocker quiet(m_pScrollBar);
    int total = count * kLineHeight;
    m_pScrollBar->setEnabled(height() < total);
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
