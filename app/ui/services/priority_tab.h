#pragma once

#include "app/core/models/salon_model.h"
#include "app/core/models/team_member_model.h"

#include <QWidget>
#include <functional>

class QLabel;
class QVBoxLayout;

// The priority tab: for each service that active members perform, those members in the order in
// which the booking proposes them, with buttons that move a member one place up or down. The
// move itself is the screen's.
class PriorityTab : public QWidget {
    Q_OBJECT
public:
    using Move = std::function<void(const QString& serviceName, const QString& memberName, int step)>;
    // Whether services reserved to some clients get a card: the catalogue ranks every service, the
    // team's view by service only the salon's general ones.
    enum class ClientOnly { ranked, leftOut };

    PriorityTab(Move onMove, ClientOnly clientOnly, QWidget* parent = nullptr);

    void setData(const SalonModel& salon, const QList<TeamMemberModel>& team);
    // The team could not be read: the tab shows why instead of its cards.
    void showError(const QString& message);
    void retranslate();

private:
    void rebuild();

    Move m_onMove;
    ClientOnly m_clientOnly;
    QList<firestore::Map> m_services;
    QList<TeamMemberModel> m_team;
    bool m_built = false;
    QString m_error;
    QLabel* m_message;
    QWidget* m_list;
    QVBoxLayout* m_cards;
};
