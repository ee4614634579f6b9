// The scene schema's window: a child of the main window lying over the
// rectangle where the schema is drawn. It paints nothing (the device draws
// the schema) and only hands the mouse to the schema.
#pragma once

#include <QWidget>

class CSceneSchema;

class CSchemaWindow : public QWidget {
public:
    CSchemaWindow(CSceneSchema* pSchema, QWidget* pParent);
    ~CSchemaWindow() override;
    // The schema went first: the window hands nothing on any more.
    void Detach() { m_pSchema = nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    CSceneSchema* m_pSchema;
};
