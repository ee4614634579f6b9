/*
 * Refills a combo box from the class table; the stored class number, not the position, decides the
 * selected item.
 */
#include "scene/animated/AnimatedMeshClasses.h"

#include "platform/win/ShownText.h"

#include <QComboBox>

void FillAnimatedMeshClassList(QComboBox* pCombo, int nClass)
{
    pCombo->clear();
    for (const AnimatedMeshClass& c : kAnimatedMeshClasses)
        pCombo->addItem(platform::ShownText(c.pszName), c.nClass);
    pCombo->setCurrentIndex(pCombo->findData(nClass));
}
