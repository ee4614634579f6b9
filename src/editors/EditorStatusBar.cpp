#include "editors/EditorStatusBar.h"

#include "platform/win/ShownText.h"

#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>

CEditorStatusBar::CEditorStatusBar(QWidget* pParent, const char* pszFirstText) : QWidget(pParent)
{
    // The window paints only its map; on an unpainted ground the dark
    // texts could not be read.
    setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(kMargin, 1, kMargin, 1);
    layout->setSpacing(kSpacing);
    for (QLabel*& part : m_pParts) {
        part = new QLabel(this);
        part->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        layout->addWidget(part);
    }
    m_pParts[0]->setText(platform::ShownText(pszFirstText));
}

int CEditorStatusBar::Place(int nWidth, int nHeight)
{
    const int height = sizeHint().height();
    setGeometry(0, nHeight - height, nWidth, height);
    const int coordinate = CoordinateWidth();
    m_pParts[0]->setFixedWidth(std::max(0, nWidth - 2 * (coordinate + kSpacing) - 2 * kMargin));
    m_pParts[1]->setFixedWidth(coordinate);
    m_pParts[2]->setFixedWidth(coordinate);
    show();
    return height;
}

int CEditorStatusBar::CoordinateWidth() const
{
    // The longest coordinate the editors write, in the bar's own font, with
    // the part's frame and margins; never narrower than the classic 98.
    const QLabel* part = m_pParts[1];
    const int frame = part->frameWidth() + part->margin() + 2;
    return std::max(98, part->fontMetrics().horizontalAdvance(QStringLiteral("X = -10.0079 km")) + 2 * frame);
}

void CEditorStatusBar::SetText(int nPart, const std::string& text)
{
    if (nPart >= 0 && nPart < 3)
        m_pParts[nPart]->setText(platform::ShownText(text));
}

std::string CEditorStatusBar::GetText(int nPart) const
{
    return nPart >= 0 && nPart < 3 ? platform::ProgramText(m_pParts[nPart]->text()) : std::string();
}
