/*
 * Paints the wizard's banner from the shared autonomy profile and lets a click change that
 * profile. The widget itself keeps only the pictures; the step and the adaptive bits are read from
 * the profile at each paint and click, so a change of step shows only once the banner is
 * repainted.
 */
#include "aircraft/AutonomyBanner.h"

#include "aircraft/AutonomyProfile.h"
#include "aircraft/AutonomyWizard.h"
#include "platform/win/PictureFile.h"
#include "platform/win/Windows.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

// The banner bitmaps of steps 0 to 6.
constexpr int kBannerIds[7] = {527, 528, 529, 530, 531, 533, 534};

bool IsTaskStep(int nStep) { return nStep >= kStepCoverage && nStep <= kStepRoutes; }

} // namespace

CAutonomyBanner::CAutonomyBanner(QWidget* pParent) : QWidget(pParent)
{
    setObjectName("Banner Window");
    setFixedSize(kWidth, kHeight);
    for (size_t i = 0; i < m_pictures.size(); ++i) {
        char path[MAX_PATH];
        // Without a path the picture stays null, and paintEvent fills the banner with white
        // instead.
        if (*platform::ResourceBitmapPath(kBannerIds[i], path, MAX_PATH))
            m_pictures[i] = platform::ReadPictureFile(path);
    }
}

QRect CAutonomyBanner::AdaptiveBox() const
{
    // At the fixed size of 412 by 48 the box covers x 312 to 326 and y 16 to 30.
    return QRect(width() - kBoxFromRight, (height() - kBoxSize) / 2, kBoxSize, kBoxSize);
}

void CAutonomyBanner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int nStep = GetAutonomyProfile().nStep;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QImage& picture = m_pictures[size_t(std::clamp(nStep, 0, 6))];
    if (picture.isNull())
        painter.fillRect(rect(), Qt::white);
    else
        painter.drawImage(rect(), picture);
    if (!IsTaskStep(nStep))
        return;
    const QRect box = AdaptiveBox();
    painter.fillRect(box.translated(1, 1), Qt::darkGray); // the shadow, right and below
    painter.fillRect(box, Qt::white);
    painter.setPen(Qt::black);
    // drawRect with a one-pixel pen reaches one pixel past the rectangle's width and height, hence
    // the shrinking.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    QFont font;
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(15);
    painter.setFont(font);
    if (GetAutonomyProfile().dwFlags & AdaptiveBit(nStep))
        painter.drawText(box, Qt::AlignCenter, "X");
    const QRect label(box.left() + 22, 0, width() - box.left() - 22, height());
    painter.drawText(label, Qt::AlignVCenter | Qt::AlignLeft, "Adaptive");
}

void CAutonomyBanner::mousePressEvent(QMouseEvent* pEvent)
{
    AutonomyProfile& profile = GetAutonomyProfile();
    const QPoint at = pEvent->position().toPoint();
    const QRect box = AdaptiveBox();
    if (pEvent->button() != Qt::LeftButton || !IsTaskStep(profile.nStep))
        return;
    // To the right the target runs on to the banner's edge, so a click on the word "Adaptive"
    // counts too.
    if (at.x() < box.left() || at.x() >= width() || at.y() < box.top() || at.y() > box.bottom())
        return;
    // Exclusive or flips this task's setting and leaves the other flags alone.
    profile.dwFlags ^= AdaptiveBit(profile.nStep);
    update();
    UpdateAutonomyWizard();
}
