#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QSlider;

// One value of a settings dialog on a slider: the label with the value's text in a small chip at
// its end, an optional grey hint, and the slider from minimum to maximum in steps. A stored
// value outside the range is drawn at the nearest end but kept and shown as it is until the
// slider moves; a move reports the slider's value snapped to a step.
class SliderRow : public QWidget {
    Q_OBJECT
public:
    SliderRow(const QString& label, const QString& hint, int minimum, int maximum, int step,
              std::function<QString(int)> valueText, const QString& objectName, QWidget* parent = nullptr);

    void setValue(int value);
    int value() const { return m_value; }
    QSlider* slider() const { return m_slider; }

signals:
    void moved(int value);

private:
    int m_minimum;
    int m_step;
    int m_value = 0;
    std::function<QString(int)> m_valueText;
    QLabel* m_chip;
    QSlider* m_slider;
};
