// A label whose text the program changes while it is shown (a key's name, a
// range of values): it keeps a room of at least the given width, so that the
// dialog does not jump at every change, yet never less than its text needs,
// so that no window size cuts the text off.
#pragma once

#include <QLabel>

#include <algorithm>

class CReadOutLabel : public QLabel {
public:
    CReadOutLabel(QWidget* pParent, int nRoomWidth) : QLabel(pParent), m_nRoomWidth(nRoomWidth) {}

    QSize minimumSizeHint() const override
    {
        const QSize text = QLabel::minimumSizeHint();
        return {std::max(text.width(), m_nRoomWidth), text.height()};
    }
    QSize sizeHint() const override
    {
        const QSize text = QLabel::sizeHint();
        return {std::max(text.width(), m_nRoomWidth), text.height()};
    }

private:
    int m_nRoomWidth;
};
