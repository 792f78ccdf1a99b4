#pragma once

#include "platform/firestore/value.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The stored values of a service's `paymentMode`.
namespace ServicePaymentMode {
inline constexpr QLatin1StringView none{"none"};
inline constexpr QLatin1StringView full{"full"};
inline constexpr QLatin1StringView percentage{"percentage"};
}  // namespace ServicePaymentMode

// One service of the salon's `services` list, read from its stored map. Services have no id: the
// rest of the system names them, so the name is their identity. Other programs of the service
// (the mobile app, the approval of a client's custom request) write keys this program does not
// edit or even know, and every writer keeps them: the map stays whole and edits are patches
// applied to it (MapPatch). Values of an unexpected type read as absent, so that one odd entry
// never hides the whole catalogue.
class ServiceEntry {
public:
    // A client-only service made from a custom request carries this category.
    static inline const QString kCustomCategory = QStringLiteral("Personnalisé");
    static constexpr int kDefaultDuration = 30;

    ServiceEntry() = default;
    explicit ServiceEntry(firestore::Map stored) : m_map(std::move(stored)) {}

    const firestore::Map& map() const { return m_map; }

    // `name`, else the older `title`, else the empty text.
    QString name() const;
    // Any stored number; 0 when absent.
    double price() const;
    // Whole minutes (a stored real is cut); 30 when absent.
    int duration() const;
    QString category() const;
    QStringList assignedMembers() const;
    // Team members' names, first preferred.
    QStringList memberPriority() const;
    // "none", "full" or "percentage"; anything else (absent, the older "fixed_above") reads "none".
    QString paymentMode() const;
    // The deposit percentage, when a number is stored.
    std::optional<double> paymentValue() const;
    // Only a stored true counts.
    bool isComplex() const;
    // The option steps as stored (maps with `id`, `label` and `choices`); empty when absent.
    firestore::Array options() const;
    // Reserved to some clients (a non-null `visibleTo`): made from a client's custom request and
    // left out of the general lists.
    bool isClientOnly() const;
    // The file addresses of the design galleries of the options (`url` and `thumbnailUrl` of each
    // gallery item), in order, without repeats.
    QStringList galleryUrls() const;

    bool operator==(const ServiceEntry&) const = default;

private:
    const firestore::Value* value(const QString& key) const;
    QString text(const QString& key) const;
    QStringList texts(const QString& key) const;

    firestore::Map m_map;
};

// The gallery addresses held by option steps (see ServiceEntry::galleryUrls).
QStringList galleryUrlsOf(const firestore::Array& steps);

// Where the entry shown to the owner now stands in services: the first entry equal to it, else
// the first with its name (it changed meanwhile); -1 when it is gone.
int findService(const QList<firestore::Map>& services, const firestore::Map& shown);
// The first entry with that name, -1 when none.
int findServiceNamed(const QList<firestore::Map>& services, const QString& name);

// The distinct non-empty categories of the services, in order of first appearance; client-only
// services count only when withClientOnly.
QStringList serviceCategoriesOf(const QList<firestore::Map>& services, bool withClientOnly);
