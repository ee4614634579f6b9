#include "editors/EditorStatusBar.h"

#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>

CEditorStatusBar::CEditorStatusBar(QWidget* pParent, const char* pszFirstText) : QWidget(pParent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 1, 2, 1);
    layout->setSpacing(2);
    for (QLabel*& part : m_pParts) {
        part = new QLabel(this);
        part->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        layout->addWidget(part);
    }
    m_pParts[0]->setText(pszFirstText);
}

int CEditorStatusBar::Place(int nWidth, int nHeight)
{
    const int height = sizeHint().height();
    setGeometry(0, nHeight - height, nWidth, height);
    m_pParts[0]->setFixedWidth(std::max(0, nWidth - 200 - 4));
    m_pParts[1]->setFixedWidth(98);
    show();
    return height;
}

void CEditorStatusBar::SetText(int nPart, const std::string& text)
{
    if (nPart >= 0 && nPart < 3)
        m_pParts[nPart]->setText(QString::fromLatin1(text.c_str()));
}

std::string CEditorStatusBar::GetText(int nPart) const
{
    return nPart >= 0 && nPart < 3 ? m_pParts[nPart]->text().toStdString() : std::string();
}
