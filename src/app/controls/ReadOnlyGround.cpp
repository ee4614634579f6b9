/*
 * Copies the window colour over the base colour in each of the three colour groups, leaving the
 * palette's other roles alone.
 */
#include "app/controls/ReadOnlyGround.h"

#include <QPalette>
#include <QWidget>

void ShowReadOnlyGround(QWidget* pBox)
{
    QPalette palette = pBox->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, palette.color(group, QPalette::Window));
    pBox->setPalette(palette);
}
