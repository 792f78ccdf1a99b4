#pragma once

#include <QPointer>
#include <QWidget>

// The one view a gate shows. A gate names the kind of view each of its cases calls for; while
// it keeps asking for the same kind, the view shown stays, with its state (the fields of a
// sign-in screen, the sections of the shell). Another kind replaces it.
class GateSlot : public QWidget {
    Q_OBJECT
public:
    explicit GateSlot(QWidget* parent = nullptr);

    template <class F>
    void show(int kind, F make) {
        if (m_view && kind == m_kind) return;
        m_kind = kind;
        replace(make());
    }
    QWidget* view() const { return m_view; }

private:
    void replace(QWidget* view);

    QPointer<QWidget> m_view;
    int m_kind = -1;
};
