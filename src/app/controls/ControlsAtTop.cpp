/*
 * Appends a stretching spacer row below the rows present at the call, so add the controls first.
 */
#include "app/controls/ControlsAtTop.h"

#include <QGridLayout>
#include <QSpacerItem>

void KeepControlsAtTop(QGridLayout* pGrid)
{
    const int row = pGrid->rowCount();
    pGrid->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), row, 0, 1,
                   pGrid->columnCount());
    pGrid->setRowStretch(row, 1);
}
