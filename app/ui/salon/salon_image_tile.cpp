/*
 * Draws a remote image cropped to fill a fixed tile and reports a press on its button with the
 * image's own address. The constructor starts the load, whose callback stores the image and the
 * failed flag and asks for a repaint; paintEvent then chooses what to show from those two. The
 * tile drops nothing itself: that is left to whoever receives the signal.
 */
#include "app/ui/salon/salon_image_tile.h"

#include "app/core/services/translate.h"
#include "app/ui/kit/material_icon.h"
#include "app/ui/kit/remote_image.h"
#include "app/ui/theme/app_colors.h"

#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace {
constexpr int kRadius = 10;
constexpr int kButton = 28;
}  // namespace

SalonImageTile::SalonImageTile(const QString& url, QWidget* parent) : QWidget(parent), m_url(url) {
    setObjectName(QStringLiteral("salonImage"));
    setFixedSize(kSize);
    m_remove = new QToolButton(this);
    m_remove->setObjectName(QStringLiteral("removeImageButton"));
    m_remove->setIcon(materialIcon(MaterialIcon::deleteOutline, AppColors::danger, 18));
    m_remove->setIconSize(QSize(18, 18));
    m_remove->setFixedSize(kButton, kButton);
    m_remove->setCursor(Qt::PointingHandCursor);
    m_remove->setToolTip(i18n::tr("salon_remove_image"));
    m_remove->setAccessibleName(m_remove->toolTip());
    m_remove->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: %1px; background: #E6FFFFFF; }")
                                .arg(kButton / 2));
    connect(m_remove, &QToolButton::clicked, this, [this] { emit removeRequested(m_url); });
    loadRemoteImage(url, this, [this](const QImage& image) {
        m_image = image;
        m_failed = image.isNull();
        update();
    });
}

void SalonImageTile::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // At the top corner of the trailing side, whatever the direction.
    const int x = layoutDirection() == Qt::RightToLeft ? 8 : width() - kButton - 8;
    m_remove->move(x, 8);
}

void SalonImageTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    painter.setClipPath(clip);
    // A null image without the failed flag means the load has not answered yet, so the box stays
    // plain.
    if (m_image.isNull()) {
        painter.fillRect(rect(), AppColors::hover);
        if (m_failed) {
            const QPixmap glyph = materialPixmap(MaterialIcon::brokenImage, AppColors::textMuted, 36);
            // A pixmap's size is in device pixels: at a ratio of 2, 72 becomes the 36 units drawn
            // here, and 18 is half of that.
            const QSize glyphSize = glyph.size() / glyph.devicePixelRatio();
            painter.drawPixmap(QRect(QPoint(0, 0), glyphSize).translated(rect().center() - QPoint(18, 18)), glyph);
        }
        return;
    }
    // Cover the tile, cropping the overflow around the centre.
    const QSizeF scaled = QSizeF(m_image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
    // A 400 x 200 image scales by 0.8 to 320 x 160, so x is -50 and 50 units are cut from each
    // side.
    const QRectF target((width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled.width(), scaled.height());
    painter.drawImage(target, m_image);
}
