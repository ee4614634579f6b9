// The console's list of log lines, 15 pixels a line, with its scroll bars.
// It shows the newest lines until the user scrolls; every new line brings
// it back to the end. A line wider than the list is not cut off: the
// horizontal bar under the list, always there like the vertical one and
// enabled when a line is wider than the list, scrolls to its end, so the
// console keeps its size whatever is logged.
#pragma once

#include <QWidget>

class CLogLine;
namespace platform {
class ScrollBar;
}

class CLogTextView : public QWidget {
public:
    static constexpr int kLineHeight = 15;

    explicit CLogTextView(QWidget* parent);

    // What the row of a log line shows: all of its text, on one row.
    static QString LineText(const CLogLine* pLine);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetUpScrollBar(int count, int firstVisible);
    void SetUpSideways();
    void OnScrolled(int position);
    // The rows' area: the list less its scroll bars.
    int TextWidth() const;
    int TextHeight() const;
    int PageHeight() const { return TextHeight() - TextHeight() % kLineHeight; }
    // The widest row so far, measured once per line. Called under the log mutex.
    int WidestRow();

    platform::ScrollBar* m_pScrollBar;
    platform::ScrollBar* m_pSideways;
    // The lines measured so far and the oldest of them: lines only join at
    // the newest end, and a cleared log starts the measuring again.
    int m_nMeasured = 0;
    const CLogLine* m_pMeasuredOldest = nullptr;
    int m_nWidest = 0;
};
