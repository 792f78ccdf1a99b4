/*
 * Paints a round avatar: a coloured disc, then either the photo cropped to the circle or the
 * initials. A photo URL decides which of the two applies, and the photo is requested once, at
 * construction. When the image arrives it is scaled, stored and painted on the next update.
 */
#include "app/ui/kit/member_avatar.h"

#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/kit/remote_image.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <cmath>

MemberAvatar::MemberAvatar(const QString& name, const QString& photoUrl, double radius, const QColor& background,
                           QWidget* parent)
    : QWidget(parent), m_name(name), m_photoUrl(photoUrl), m_radius(radius), m_background(background) {
    setFixedSize(sizeHint());
    if (!m_photoUrl.isEmpty()) {
        loadRemoteImage(m_photoUrl, this, [this](const QImage& image) {
            // Scaled once to what the circle needs, not on every paint.
            const QSize needed = sizeHint() * devicePixelRatioF();
            // The size is in physical pixels, to stay sharp on dense screens. A null image is
            // stored as it is, and paintEvent then draws no photo.
            m_photo = image.isNull() ? image
                                     : image.scaled(needed, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            update();
        });
    }
}

QSize MemberAvatar::sizeHint() const {
    // Rounded up so that a fractional radius is not cut: 17.3 gives 34.6, hence 35.
    const int side = static_cast<int>(std::ceil(2 * m_radius));
    return {side, side};
}

QString MemberAvatar::initials(const QString& name) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    // Only the first two words count, so "one two three" gives "OT". A name that is empty or all
    // blanks has no parts and gives "?".
    const QStringList parts = name.trimmed().split(blanks, Qt::SkipEmptyParts);
    // One UTF-16 code unit per word, as the rest of the system counts characters.
    if (parts.size() >= 2) return QString(parts[0].front()).toUpper() + QString(parts[1].front()).toUpper();
    if (parts.size() == 1) return QString(parts[0].front()).toUpper();
    return QStringLiteral("?");
}

// With a photo URL there are no initials, even before the photo arrives or if it never does: the
// plain disc shows.
QString MemberAvatar::shownInitials() const { return m_photoUrl.isEmpty() ? initials(m_name) : QString(); }

void MemberAvatar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF circle(0, 0, 2 * m_radius, 2 * m_radius);
    p.setPen(Qt::NoPen);
    p.setBrush(m_background);
    p.drawEllipse(circle);
    if (!m_photo.isNull()) {
        // Cover the circle: scale the photo to fill it and crop what overflows.
        QPainterPath clip;
        clip.addEllipse(circle);
        p.setClipPath(clip);
        // An 80 by 40 photo in a circle 40 wide stays 80 by 40, and centring it crops 20 on each
        // side.
        const QSizeF scaled = QSizeF(m_photo.size()).scaled(circle.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(circle.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled);
        p.drawImage(target, m_photo);
        return;
    }
    const QString text = shownInitials();
    if (text.isEmpty()) return;
    p.setPen(AppColors::brandInk);
    // A radius of 20 gives a font size of 16; the lower bound keeps a tiny radius from giving 0.
    p.setFont(AppFonts::text(std::max(1, static_cast<int>(std::lround(0.8 * m_radius))), QFont::DemiBold));
    p.drawText(circle, Qt::AlignCenter, text);
}
