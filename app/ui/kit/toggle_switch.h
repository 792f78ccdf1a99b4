#pragma once

#include <QAbstractButton>
#include <QColor>

class QVariantAnimation;

// An on/off switch: a rounded track with a round thumb that slides to the end side when on (the
// right, or the left in a right-to-left layout). It is a checkable button: a click or Space flips
// it and emits toggled().
class ToggleSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit ToggleSwitch(QWidget* parent = nullptr);
    QSize sizeHint() const override;
    // The track's colour when on (the brand green by default).
    void setAccent(const QColor& accent);
    // Where the thumb is drawn, 0 (off) to 1 (on); follows the state after a short slide.
    double thumbPosition() const { return m_position; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

private:
    QColor m_accent;
    double m_position = 0.0;
    QVariantAnimation* m_slide;
};
