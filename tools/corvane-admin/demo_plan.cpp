/*
 * Assembles the whole demo salon as a plan held in memory, to be written afterwards. planDemo
 * makes a builder for one call, and build runs its steps in a fixed order, each adding to the
 * shared m_plan, which is moved out at the end. Pictures are painted by demoPicture and queued by
 * addFile, which hands back a reference that documents carry in place of an address.
 */
#include "tools/corvane-admin/demo_builder.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

namespace admin {

namespace {

const QString kFileRefPrefix = QStringLiteral("demo-file:");

}  // namespace

QString demoFileRef(const QString& objectPath) { return kFileRefPrefix + objectPath; }

QString demoFilePath(const QString& text) {
    return text.startsWith(kFileRefPrefix) ? text.mid(kFileRefPrefix.size()) : QString();
}

firestore::Array demoTexts(const QStringList& list) {
    firestore::Array a;
    for (const QString& s : list) a.emplace_back(s);
    return a;
}

QByteArray demoPicture(const QColor& from, const QColor& to, int size, int spots) {
    QImage image(size, size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient wash(0, 0, size, size);
    wash.setColorAt(0, from);
    wash.setColorAt(1, to);
    painter.fillRect(image.rect(), wash);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < spots; ++i) {
        painter.setBrush(QColor(255, 255, 255, 70 + 25 * (i % 3)));
        const double r = size * (0.08 + 0.04 * (i % 3));
        // Centres lie between 20 and 74 percent of the size and radii are at most 16 percent, so
        // spots never cross the edge; positions repeat after ten spots.
        painter.drawEllipse(QPointF(size * (0.2 + 0.6 * ((i * 37) % 10) / 10.0), size * (0.2 + 0.6 * ((i * 61) % 10) / 10.0)),
                            r, r);
    }
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QString DemoBuilder::addFile(const QString& kind, const QString& name, QByteArray bytes) {
    const QString path = kind + u'/' + salonId() + u'/' + name;
    m_plan.files.push_back({path, std::move(bytes)});
    ++m_plan.counts["files"];
    return demoFileRef(path);
}

// addSalon must come first, because later steps edit the plan's first write, and addClients before
// addClientOnlyServices, which looks clients up by index.
DemoPlan DemoBuilder::build(int appointments) {
    addSalon();
    addSalonPictures();
    addPaymentAccount();
    addTeam();
    addClients();
    addClientOnlyServices();
    addAppointments(appointments);
    addDemoDay();
    addPastVisits();
    addClientSummaries();
    addProductsAndOrders();
    addStatisticsHistory();
    addStock();
    addPromotions();
    addCharges();
    addConversations();
    return std::move(m_plan);
}

DemoPlan planDemo(const SalonModel& salon, const QString& ownerUid, const QDateTime& now,
                  int appointments, const std::function<QString()>& newId) {
    return DemoBuilder(salon, ownerUid, now, newId).build(appointments);
}

}  // namespace admin
