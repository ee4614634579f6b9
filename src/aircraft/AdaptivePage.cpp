/*
 * Lays out the graph in a sunken frame, with the level box beside it and the description below
 * both. The graph reports the task and level under the mouse through a callback, and ShowLevel
 * writes them into the two boxes.
 */
#include "aircraft/AdaptivePage.h"

#include "aircraft/AdaptiveGraph.h"
#include "aircraft/AutonomyLevelPage.h"
#include "aircraft/LevelDescriptions.h"
#include "platform/win/ShownText.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QTextEdit>
#include <QVBoxLayout>

CAdaptivePage::CAdaptivePage(QWidget* pParent) : QWidget(pParent)
{
    setObjectName("521");
    auto* pLayout = new QGridLayout(this);
    auto* pFrame = new QFrame(this);
    pFrame->setObjectName("1600");
    pFrame->setFrameShape(QFrame::StyledPanel);
    pFrame->setFrameShadow(QFrame::Sunken);
    auto* pFrameLayout = new QVBoxLayout(pFrame);
    pFrameLayout->setContentsMargins(2, 2, 2, 2);
    m_pGraph = new CAdaptiveGraph(pFrame);
    pFrameLayout->addWidget(m_pGraph);
    pLayout->addWidget(pFrame, 0, 0);
    m_pLevelBox = MakeLevelBox(this);
    pLayout->addWidget(m_pLevelBox, 0, 1, Qt::AlignTop);
    m_pDescription = MakeDescriptionBox(this);
    pLayout->addWidget(m_pDescription, 1, 0, 1, 2);
    // The callback keeps a bare pointer to the page. The graph is the page's child through the
    // frame, so it goes when the page does.
    m_pGraph->SetLevelShown([this](int nTask, int nLevel) { ShowLevel(nTask, nLevel); });
}

void CAdaptivePage::ShowLevel(int nTask, int nLevel)
{
    m_pLevelBox->setText(QString::number(nLevel));
    m_pDescription->setPlainText(platform::ShownText(GetLevelDescription(nTask, nLevel)));
}
