/*
 * Keeps the held value, the chip's text and the slider's position in step. A stored value and a
 * user's move both go through setValue; a move is snapped first and reported with moved
 * afterwards, while a call from outside reports nothing. The constructor sets no value, so the
 * chip stays empty until setValue is called.
 */
#include "app/ui/promotions/slider_row.h"

#include "app/ui/kit/directional_label.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>
#include <cmath>

SliderRow::SliderRow(const QString& label, const QString& hint, int minimum, int maximum, int step,
                     std::function<QString(int)> valueText, const QString& objectName, QWidget* parent)
    : QWidget(parent), m_minimum(minimum), m_step(step), m_valueText(std::move(valueText)) {
    setObjectName(objectName);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* top = new QHBoxLayout;
    top->addWidget(makeLabel(label, AppFonts::text(14, QFont::DemiBold), AppColors::textStrong,
                             QStringLiteral("sliderLabel")), 1);
    m_chip = new QLabel;
    m_chip->setObjectName(QStringLiteral("sliderValue"));
    m_chip->setFont(AppFonts::text(13, QFont::DemiBold));
    m_chip->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 8px; padding: 3px 10px; }")
                              .arg(AppColors::brandDeep.name(), AppColors::brandPale.name()));
    top->addWidget(m_chip, 0, Qt::AlignVCenter);
    column->addLayout(top);
    if (!hint.isEmpty()) {
        QLabel* hintLabel = makeLabel(hint, AppFonts::text(12), AppColors::textSecondary, QStringLiteral("sliderHint"));
        hintLabel->setWordWrap(true);
        column->addWidget(hintLabel);
    }
    m_slider = new QSlider(Qt::Horizontal);
    m_slider->setObjectName(QStringLiteral("slider"));
    // Done before the connection below: a minimum above 0 already shifts the slider's value here,
    // and that must not count as a move.
    m_slider->setRange(minimum, maximum);
    m_slider->setSingleStep(step);
    m_slider->setPageStep(step);
    m_slider->setCursor(Qt::PointingHandCursor);
    column->addWidget(m_slider);

    connect(m_slider, &QSlider::valueChanged, this, [this](int raw) {
        // Dragging can stop between steps, so the distance from the minimum is rounded to whole
        // steps. With minimum 5 and step 5, raw 13 gives 8 / 5 = 1.6, rounded to 2, hence 15; raw
        // 12 gives 10. The step must not be 0.
        const int snapped = m_minimum + int(std::lround(double(raw - m_minimum) / m_step)) * m_step;
        setValue(snapped);
        emit moved(snapped);
    });
}

void SliderRow::setValue(int value) {
    m_value = value;
    m_chip->setText(m_valueText(value));
    // Without the blocker, a stored 60 on a slider ending at 50 could come back as
    // valueChanged(50), replace m_value and emit moved.
    const QSignalBlocker quiet(m_slider);
    m_slider->setValue(value);  // the slider keeps itself inside its range
}
