#pragma once

#include "app/core/models/map_patch.h"
#include "app/core/models/salon_model.h"
#include "app/core/models/team_member_model.h"
#include "app/ui/services/option_steps.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// What the service dialog edits, and what its save stores. The form starts from the stored entry
// and shows it exactly (prices to the last decimal, a category outside the salon type's list as
// an extra choice), so that saving it untouched changes nothing. Saving gives a patch of only the
// keys whose value the owner changed, and the owner's edit of the option steps, both applied to
// the entry as stored then; every other key of the entry (its description, image, client list,
// ranking, keys of other programs) and every change the mobile app made to the steps meanwhile
// is kept.
class ServiceForm {
public:
    struct Outcome {
        enum class Kind {
            ignored,  // no name: nothing happens
            invalid,  // a value that cannot be stored: message says which
            ready,
        };
        Kind kind = Kind::ignored;
        QString message;
        MapPatch patch;
        // The owner's edit of the option steps, applied to them as stored when saving; the
        // gallery images of the steps it removes go once the save is stored.
        std::optional<OptionStepsEdit> steps;
    };

    // stored: the entry edited, or none for a new service. team: the salon's team as read when
    // the dialog opens.
    ServiceForm(const SalonModel& salon, QList<TeamMemberModel> team, std::optional<firestore::Map> stored);

    bool isEditing() const { return m_stored.has_value(); }
    const std::optional<firestore::Map>& stored() const { return m_stored; }
    const QString& currency() const { return m_currency; }
    const QList<TeamMemberModel>& team() const { return m_team; }
    // The salon type's categories, and the stored category at the end when it is not one of them.
    const QStringList& categories() const { return m_categories; }

    // The texts of the fields, as typed.
    QString name;
    QString price;
    QString duration;
    QString percentage;
    QString category;
    QString paymentMode;
    QStringList selectedMembers;  // in the order they were chosen
    bool optionsOn = false;
    OptionSteps steps;

    void toggleMember(const QString& memberName);
    // Turning the options on with no step adds the first one; turning them off keeps the steps.
    void setOptionsOn(bool on);

    Outcome save() const;

private:
    std::optional<firestore::Map> m_stored;
    QString m_currency;
    QList<TeamMemberModel> m_team;
    QStringList m_categories;
    QString m_prefilledPrice;
    QString m_prefilledDuration;
    QString m_prefilledPercentage;
    QStringList m_prefilledMembers;
};
