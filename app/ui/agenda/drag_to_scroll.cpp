/*
 * Filters the surface's mouse events and turns a left-button drag into scroll bar values, counted
 * from the press. The press still reaches the surface; moves and the release are swallowed only
 * once the drag has begun.
 */
#include "app/ui/agenda/drag_to_scroll.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWidget>

// The surface is the parent, so the filter is destroyed with it.
DragToScroll::DragToScroll(QWidget* surface, QScrollBar* bar) : QObject(surface), m_bar(bar) {
    surface->installEventFilter(this);
}

bool DragToScroll::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || !m_bar) break;
        m_pressed = true;
        m_dragging = false;
        m_pressedAt = mouse->globalPosition().toPoint();
        m_valueAtPress = m_bar->value();
        break;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!m_pressed || !(mouse->buttons() & Qt::LeftButton) || !m_bar) break;
        const int dx = mouse->globalPosition().toPoint().x() - m_pressedAt.x();
        // The threshold applies only until the drag starts; after that, moving back near the press
        // point keeps scrolling.
        if (!m_dragging && std::abs(dx) < QApplication::startDragDistance()) break;
        m_dragging = true;
        // The content follows the pointer; a right-to-left bar counts from the right.
        const bool rtl = static_cast<QWidget*>(watched)->isRightToLeft();
        // Pressed at value 200 and moved 30 pixels right, the bar goes to 170, or to 230 right to
        // left.
        m_bar->setValue(m_valueAtPress + (rtl ? dx : -dx));
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) break;
        const bool dragged = m_dragging;
        m_pressed = m_dragging = false;
        return dragged;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
