/*
 * Draws a spinner whose angle comes from a looping animation, and a page that centres one. Each
 * new value of the animation asks for a repaint, and paintEvent reads the current angle from it.
 * Showing and hiding the widget start and stop the animation, so a hidden spinner causes no
 * repaints.
 */
#include "app/ui/kit/loading_view.h"

#include "app/ui/theme/app_colors.h"

#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

Spinner::Spinner(int diameter, const QColor& colour, QWidget* parent)
    : QWidget(parent), m_diameter(diameter), m_colour(colour.isValid() ? colour : AppColors::brand) {
    setObjectName(QStringLiteral("spinner"));
    setFixedSize(diameter, diameter);
    m_turn = new QVariantAnimation(this);
    m_turn->setStartValue(0.0);
    m_turn->setEndValue(360.0);
    m_turn->setDuration(1000);
    // A loop count of -1 repeats until stopped.
    m_turn->setLoopCount(-1);
    connect(m_turn, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

bool Spinner::isSpinning() const { return m_turn->state() == QAbstractAnimation::Running; }

void Spinner::showEvent(QShowEvent*) { m_turn->start(); }

void Spinner::hideEvent(QHideEvent*) { m_turn->stop(); }

void Spinner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The default diameter of 36 gives a stroke of 4; small spinners keep at least 2.
    const double stroke = std::max(2.0, m_diameter / 9.0);
    // A pen draws half its width on either side of the line, so the circle is inset by that half
    // to stay inside the widget.
    const QRectF circle = QRectF(rect()).adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
    p.setPen(QPen(AppColors::withAlpha(m_colour, 0.15), stroke));
    p.drawEllipse(circle);
    p.setPen(QPen(m_colour, stroke, Qt::SolidLine, Qt::RoundCap));
    // Qt counts angles anticlockwise in 1/16 degree; a quarter-circle gap turning clockwise.
    const int start = static_cast<int>(-m_turn->currentValue().toDouble() * 16);
    // The sweep covers 270 degrees. At a value of 90, the start is -1440, a quarter turn
    // clockwise.
    p.drawArc(circle, start, 270 * 16);
}

LoadingView::LoadingView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("loadingView"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new Spinner, 0, Qt::AlignCenter);
}
