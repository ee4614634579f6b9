// The console's list of log lines, 15 pixels a line, with its scroll bar.
// It shows the newest lines until the user scrolls; every new line brings
// it back to the end.
#pragma once

#include <QWidget>

class CLogLine;
class QScrollBar;

class CLogTextView : public QWidget {
public:
    static constexpr int kLineHeight = 15;

    explicit CLogTextView(QWidget* parent);

    // How wide a list in that font must be to show the longest line logged
    // so far whole, its scroll bar beside it.
    static int WidthToShowLines(const QFont& font);
    // What the row of a log line shows: all of its text, on one row.
    static QString LineText(const CLogLine* pLine);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetUpScrollBar(int count, int firstVisible);
    void OnScrolled(int position);
    int PageHeight() const { return height() - height() % kLineHeight; }

    QScrollBar* m_pScrollBar;
};
