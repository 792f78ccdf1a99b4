#pragma once

#include <QAbstractButton>
#include <QColor>

// A pill-shaped choice: filled with the accent colour and white text while selected, white with a
// light grey border and dark text otherwise. An icon (setIcon) goes before the text, in the
// text's colour. A click only emits clicked(); the owner decides what
// is selected (a filter, a period, a set of services) and sets it, so a chip never selects itself.
// A long text (a service or member name) is cut with an ellipsis, at a chip's widest or at the
// width the chip is given, and reads whole in the tooltip.
class Chip : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(bool selected READ isSelected WRITE setSelected)
public:
    explicit Chip(const QString& text, QWidget* parent = nullptr);

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    // The fill of the selected chip (the brand green by default).
    void setAccent(const QColor& accent);
    // How a selected chip stands out: filled with the accent and white text, or tonal (a pale
    // fill with the accent as its border and dark text) for a choice that is less prominent.
    enum class Look { Filled, Tonal };
    void setLook(Look look);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // The text as it fits the chip's width.
    QString shownText() const;

    bool m_selected = false;
    bool m_hovered = false;
    QColor m_accent;
    Look m_look = Look::Filled;
};
