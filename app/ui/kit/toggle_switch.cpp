/*
 * Draws the switch from one number, m_position, which sets both the track's colour and the thumb's
 * place. A change of the checked state raises toggled, whose handler either slides m_position to
 * its new end or sets it at once; each step of the slide asks for a repaint.
 */
#include "app/ui/kit/toggle_switch.h"

#include "app/ui/theme/app_colors.h"

#include <QPainter>
#include <QVariantAnimation>

namespace {
constexpr int kTrackWidth = 44;
constexpr int kTrackHeight = 24;
constexpr int kThumbInset = 3;

// Mixes each channel linearly: t = 0 gives a, t = 1 gives b. Alpha is not carried over, so the
// result is opaque.
QColor blend(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t));
}
}  // namespace

ToggleSwitch::ToggleSwitch(QWidget* parent) : QAbstractButton(parent), m_accent(AppColors::brand) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_slide = new QVariantAnimation(this);
    m_slide->setDuration(140);
    m_slide->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_position = v.toDouble();
        update();
    });
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        // Stopped before either branch, so a slide still running cannot overwrite the position set
        // for a hidden switch.
        m_slide->stop();
        if (!isVisible()) {  // nothing to watch: jump to the end
            m_position = on ? 1.0 : 0.0;
            return;
        }
        // Starting from the present position lets a flip in mid-slide turn back from where the
        // thumb is, without a jump.
        m_slide->setStartValue(m_position);
        m_slide->setEndValue(on ? 1.0 : 0.0);
        m_slide->start();
    });
}

// The 4 extra pixels leave 2 on each side of the track, room for the half of the focus outline
// that falls outside it.
QSize ToggleSwitch::sizeHint() const { return {kTrackWidth + 4, kTrackHeight + 4}; }

void ToggleSwitch::setAccent(const QColor& accent) {
    m_accent = accent;
    update();
}

void ToggleSwitch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) p.setOpacity(0.45);
    const QRectF track(QPointF((width() - kTrackWidth) / 2.0, (height() - kTrackHeight) / 2.0),
                       QSizeF(kTrackWidth, kTrackHeight));
    const double radius = kTrackHeight / 2.0;
    p.setPen(hasFocus() ? QPen(m_accent.darker(120), 1.5) : Qt::NoPen);
    p.setBrush(blend(AppColors::borderStrong, m_accent, m_position));
    p.drawRoundedRect(track, radius, radius);

    const double thumb = kTrackHeight - 2 * kThumbInset;
    // The thumb is 24 - 2 * 3 = 18 wide, so it travels 44 - 6 - 18 = 20. At position 0.5 its left
    // edge is 3 + 10 = 13 from the track's.
    const double travel = kTrackWidth - 2 * kThumbInset - thumb;
    // "On" lies at the end of the reading direction.
    const double along = layoutDirection() == Qt::RightToLeft ? 1.0 - m_position : m_position;
    const QRectF knob(track.left() + kThumbInset + travel * along, track.top() + kThumbInset, thumb, thumb);
    p.setPen(Qt::NoPen);
    // A faint disc one pixel lower, drawn first so that the white thumb covers all but its lower
    // rim, as a shadow.
    p.setBrush(QColor(0, 0, 0, 30));
    p.drawEllipse(knob.translated(0, 1));
    p.setBrush(Qt::white);
    p.drawEllipse(knob);
}
