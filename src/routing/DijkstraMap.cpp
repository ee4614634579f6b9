// A route network on the routing window's map: its nodes as circles, the
// highlight under the mouse, and clicks that choose the start and target.
#include "routing/DijkstraNetwork.h"

#include <QPainter>

#include <cmath>

namespace {

// Pixels from a node's centre within which the mouse is on it.
constexpr int kNodeRadius = 10;

const QColor kTargetColor(255, 100, 100);
const QColor kStartColor(100, 255, 100);
const QColor kNodeColor(255, 255, 100);
const QColor kHighlightPen(255, 0, 0);

// The result is cut to whole pixels: offsets of 8 and 7 give 10.63, returned as 10, so a hit
// reaches to just under 11 pixels.
int PixelDistance(const POINT& a, const POINT& b)
{
    const double dx = double(a.x - b.x), dy = double(a.y - b.y);
    return int(std::sqrt(dx * dx + dy * dy));
}

} // namespace

// Stores each node's pixel position in ptScreen, which UpdateHighlight and ClickNodeAt measure
// against, so both follow the view drawn last.
void CDijkstraNetwork::DrawNodesOnMap(QPainter* pPainter, const RECT* pClient, const FRECT* pView)
{
    // Map units per pixel, taken from the width and used for both axes. A view 2000 wide on 500
    // pixels gives 4, so a node 400 right of the view's left edge lands at x 100.
    const float k = (pView->right - pView->left) / float(pClient->right - pClient->left);
    pPainter->save();
    for (DIJKSTRANODE& node : m_Nodes) {
        node.ptScreen.x = LONG((node.vPosition.x - pView->left) / k);
        node.ptScreen.y = LONG((node.vPosition.y - pView->top) / k);
        QColor fill = kNodeColor;
        // The target flag is tested first, so it decides the colour of a node that has both flags.
        if (node.nFlags & DIJKSTRANODE::kFlagTarget)
            fill = kTargetColor;
        else if (node.nFlags & DIJKSTRANODE::kFlagStart)
            fill = kStartColor;
        const bool bHighlighted = (node.nFlags & DIJKSTRANODE::kFlagHighlighted) != 0;
        pPainter->setPen(QPen(bHighlighted ? kHighlightPen : fill, bHighlighted ? 2 : 1));
        pPainter->setBrush(fill);
        pPainter->drawEllipse(QPoint(int(node.ptScreen.x), int(node.ptScreen.y)), kNodeRadius, kNodeRadius);
    }
    pPainter->restore();
}

// Tests every node, so overlapping circles can light up together; returns true when at least one
// flag changed.
bool CDijkstraNetwork::UpdateHighlight(const POINT* pPoint)
{
    bool bChanged = false;
    for (DIJKSTRANODE& node : m_Nodes) {
        const int d = PixelDistance(*pPoint, node.ptScreen);
        const bool bHighlighted = (node.nFlags & DIJKSTRANODE::kFlagHighlighted) != 0;
        // On at 10 pixels, off from 11.
        if (!bHighlighted && d <= kNodeRadius) {
            node.nFlags |= DIJKSTRANODE::kFlagHighlighted;
            bChanged = true;
        } else if (bHighlighted && d >= kNodeRadius + 1) {
            node.nFlags &= ~DIJKSTRANODE::kFlagHighlighted;
            bChanged = true;
        }
    }
    return bChanged;
}

bool CDijkstraNetwork::ClickNodeAt(const POINT* pPoint)
{
    int nClicked = -1;
    // Where circles overlap, the first node in the list takes the click.
    for (int i = 0; i < GetNodeCount() && nClicked < 0; ++i) {
        if (PixelDistance(*pPoint, m_Nodes[size_t(i)].ptScreen) <= kNodeRadius)
            nClicked = i;
    }
    if (nClicked < 0)
        return false;
    int nStart = -1, nTarget = -1;
    for (int i = 0; i < GetNodeCount(); ++i) {
        if (m_Nodes[size_t(i)].nFlags & DIJKSTRANODE::kFlagStart)
            nStart = i;
        if (m_Nodes[size_t(i)].nFlags & DIJKSTRANODE::kFlagTarget)
            nTarget = i;
    }
    DIJKSTRANODE& clicked = m_Nodes[size_t(nClicked)];
    if (nStart < 0) {
        clicked.nFlags |= DIJKSTRANODE::kFlagStart;
    } else if (nTarget < 0) {
        // The start cannot become its own target; false reports that nothing changed.
        if (nClicked == nStart)
            return false;
        clicked.nFlags |= DIJKSTRANODE::kFlagTarget;
    } else {
        if (nClicked == nTarget)
            return false;
        // Successive clicks chain the route on: the old target becomes the
        // start; clicking the old start turns the route round.
        m_Nodes[size_t(nStart)].nFlags &= ~DIJKSTRANODE::kFlagStart;
        // With start A and target B, a click on C gives start B and target C, and a click on A
        // gives start B and target A. The old flags are cleared first because the clicked node may
        // be the old start.
        m_Nodes[size_t(nTarget)].nFlags &= ~DIJKSTRANODE::kFlagTarget;
        m_Nodes[size_t(nTarget)].nFlags |= DIJKSTRANODE::kFlagStart;
        clicked.nFlags |= DIJKSTRANODE::kFlagTarget;
    }
    return true;
}
