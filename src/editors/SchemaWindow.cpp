/*
 * Passes Qt mouse events on to the schema, with positions rounded to whole pixels of the widget.
 * The handlers test the schema pointer first, so after Detach() events are dropped. Left and
 * middle buttons act on press and release, while the context menu opens when the right button is
 * released. Destroying the widget tells the schema, unless it was detached before.
 */
#include "editors/SchemaWindow.h"

#include "editors/SceneSchema.h"

#include <QMouseEvent>
#include <QWheelEvent>

CSchemaWindow::CSchemaWindow(CSceneSchema* pSchema, QWidget* pParent) : QWidget(pParent), m_pSchema(pSchema)
{
    setObjectName("Schema Window");
    // Without tracking, Qt reports moves only while a button is held, and rollover names would not
    // follow a free pointer.
    setMouseTracking(true);
    // Seen through: whatever is under it shows, the schema drawn by the device.
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
}

CSchemaWindow::~CSchemaWindow()
{
    if (m_pSchema)
        m_pSchema->OnWindowDestroyed();
}

void CSchemaWindow::paintEvent(QPaintEvent*) {}

void CSchemaWindow::mousePressEvent(QMouseEvent* event)
{
    if (!m_pSchema)
        return;
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        m_pSchema->OnLButtonDown(at.x(), at.y());
    else if (event->button() == Qt::MiddleButton)
        m_pSchema->OnMButtonDown(at.x(), at.y());
}

void CSchemaWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pSchema)
        return;
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        m_pSchema->OnLButtonUp();
    else if (event->button() == Qt::MiddleButton)
        m_pSchema->OnMButtonUp();
    else if (event->button() == Qt::RightButton)
        m_pSchema->OnContextMenu(at.x(), at.y());
}

void CSchemaWindow::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!m_pSchema)
        return;
    // Qt delivers the second press of a double click here and not to mousePressEvent.
    if (event->button() == Qt::LeftButton)
        m_pSchema->OnLButtonDblClk();
}

void CSchemaWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pSchema)
        return;
    const QPoint at = event->position().toPoint();
    m_pSchema->OnMouseMove(at.x(), at.y());
}

void CSchemaWindow::wheelEvent(QWheelEvent* event)
{
    if (!m_pSchema)
        return;
    const QPoint at = event->position().toPoint();
    m_pSchema->OnMouseWheel(event->angleDelta().y(), at.x(), at.y());
}

void CSchemaWindow::leaveEvent(QEvent*)
{
    if (m_pSchema)
        m_pSchema->OnMouseLeave();
}
