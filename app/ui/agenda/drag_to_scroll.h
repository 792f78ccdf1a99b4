#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

class QScrollBar;
class QWidget;

// Lets the mouse drag a surface sideways: pressing and moving it further than a click would
// moves the scroll bar along, and the release that ends such a drag is not a click.
class DragToScroll : public QObject {
public:
    DragToScroll(QWidget* surface, QScrollBar* bar);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QScrollBar> m_bar;
    QPoint m_pressedAt;
    int m_valueAtPress = 0;
    bool m_pressed = false;
    bool m_dragging = false;
};
