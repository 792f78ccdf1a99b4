/*
 * Turns addresses into scaled pictures: state() starts a load when needed, load() files the result
 * as scaled or failed, and arrived tells the painter to ask again. A failed address stays failed
 * for the life of the object.
 */
#include "app/ui/messages/message_images.h"

#include "app/ui/kit/remote_image.h"

#include <QGuiApplication>
#include <QPointer>

namespace {
constexpr int kBudgetKilobytes = 48 * 1024;
}

MessageImages::MessageImages(QSize box, QObject* parent) : QObject(parent), m_box(box), m_scaled(kBudgetKilobytes) {}

MessageImages::State MessageImages::state(const QString& address) {
    if (m_scaled.contains(address)) return State::loaded;
    if (m_failed.contains(address)) return State::failed;
    if (!m_loading.contains(address)) load(address);
    // A local or cached picture arrives inside load().
    if (m_scaled.contains(address)) return State::loaded;
    if (m_failed.contains(address)) return State::failed;
    return State::loading;
}

QImage MessageImages::image(const QString& address) const {
    const QImage* scaled = m_scaled.object(address);
    return scaled ? *scaled : QImage();
}

void MessageImages::load(const QString& address) {
    // Marked before the call, because the callback may run inside it and remove the mark.
    m_loading.insert(address);
    const qreal ratio = qApp ? qGuiApp->devicePixelRatio() : 1.0;
    QPointer<MessageImages> self(this);
    loadRemoteImage(address, this, [self, address, ratio](const QImage& loaded) {
        if (!self) return;
        self->m_loading.remove(address);
        if (loaded.isNull()) {
            self->m_failed.insert(address);
        } else {
            auto* scaled = new QImage(
                loaded.scaled(self->m_box * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation));
            scaled->setDevicePixelRatio(ratio);
            // The cost is in kilobytes, at least 1 so that tiny pictures count too: 480 by 320 at
            // 4 bytes a pixel costs 600, so about 81 of them fit.
            self->m_scaled.insert(address, scaled, std::max<qsizetype>(1, scaled->sizeInBytes() / 1024));
        }
        emit self->arrived(address);
    });
}
