/*
 * Builds a client's visit summary from a stored document and picks the service the client had most
 * often. Both factories share one field-by-field read; they differ in the reader they hand it,
 * made from a decoded map or from a snapshot. The fields then sit in a constant block that copies
 * of the model share.
 */
#include "app/core/models/client_summary_model.h"

#include "app/core/models/field_reader.h"

namespace {

ClientSummaryModel::Fields fieldsFrom(const QString& id, const FieldReader& r) {
    // The results are dropped: these calls are made for their type check, which throws when a
    // present value is not a text.
    r.text(QStringLiteral("clientId"));
    r.optionalText(QStringLiteral("clientEmail"));
    r.optionalText(QStringLiteral("phoneNormalized"));
    // migratedFromWalkIn is true only for the boolean true and false for anything else, so it
    // is not checked: it never fails the document.

    QMap<QString, int> servicesCount;
    if (const firestore::Map* counts = r.optionalMap(QStringLiteral("servicesCount"))) {
        // A second reader over the nested map, so that a bad count is reported under servicesCount
        // with the name of its service.
        const FieldReader countReader(*counts, QStringLiteral("ClientSummaryModel.servicesCount"));
        for (const auto& entry : *counts) servicesCount.insert(entry.first, countReader.integer(entry.first, 0));
    }

    return ClientSummaryModel::Fields{
        .id = id,
        .type = r.text(QStringLiteral("type"), QString(ClientType::registered)),
        .clientName = r.text(QStringLiteral("clientName"), QStringLiteral("—")),
        .clientPhone = r.text(QStringLiteral("clientPhone")),
        .firstVisit = r.localTime(QStringLiteral("firstVisit")),
        .lastVisit = r.localTime(QStringLiteral("lastVisit")),
        .visitCount = r.integer(QStringLiteral("visitCount"), 0),
        .totalSpent = r.number(QStringLiteral("totalSpent")),
        .servicesCount = std::move(servicesCount),
    };
}

}  // namespace

ClientSummaryModel ClientSummaryModel::fromFirestore(const QString& id, const firestore::Map& data) {
    return ClientSummaryModel(fieldsFrom(id, FieldReader(data, QStringLiteral("ClientSummaryModel"))));
}

ClientSummaryModel ClientSummaryModel::fromFirestore(const firestore::DocumentSnapshot& doc) {
    // The temporary reader lives until the end of this full expression, so the map pointer that
    // fieldsFrom takes from it stays valid throughout.
    return ClientSummaryModel(fieldsFrom(doc.id(), FieldReader(doc, QStringLiteral("ClientSummaryModel"))));
}

ClientSummaryModel::ClientSummaryModel() {
    // Default-built models share this one block, so creating many costs no allocation each and the
    // accessors have something to dereference.
    static const auto none = std::make_shared<const Fields>();
    m = none;
}

// QMap iterates in key order, so with Brushing 2, Coupe 3 and Soin 3 the result is Coupe.
QString ClientSummaryModel::favoriteService() const {
    QString favorite = QStringLiteral("—");
    int highest = 0;
    // Strictly greater: among equal counts the first one met stays.
    for (auto it = m->servicesCount.cbegin(); it != m->servicesCount.cend(); ++it) {
        if (it.value() > highest) {
            highest = it.value();
            favorite = it.key();
        }
    }
    return favorite;
}
