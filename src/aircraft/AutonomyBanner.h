// The wizard's banner: the current step's picture and, on a task step, the
// "Adaptive" check box that switches the task between a fixed level and a
// schedule of events.
#pragma once

#include <QImage>
#include <QWidget>

#include <array>

class CAutonomyBanner : public QWidget {
public:
    explicit CAutonomyBanner(QWidget* pParent);

    static constexpr int kWidth = 412;
    static constexpr int kHeight = 48;
    // Where the check box is: its left edge this far from the right edge.
    static constexpr int kBoxFromRight = 100;
    static constexpr int kBoxSize = 15;

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;

private:
    QRect AdaptiveBox() const;

    // One picture per step, Start to Finish.
    std::array<QImage, 7> m_pictures;
};
