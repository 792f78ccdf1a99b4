#pragma once

#include "app/core/models/salon_model.h"

#include <QWidget>
#include <functional>

class QVBoxLayout;

// The packs tab: one card per pack with its services, its price and, when it is cheaper than its
// services, the original price struck through and the discount; each card has its edit and
// delete buttons, whose pack it hands to its screen.
class PacksTab : public QWidget {
    Q_OBJECT
public:
    using Action = std::function<void(const firestore::Map& pack)>;

    PacksTab(Action onEdit, Action onDelete, QWidget* parent = nullptr);

    void setSalon(const SalonModel& salon);
    void retranslate();

private:
    void rebuild();

    Action m_onEdit;
    Action m_onDelete;
    QList<firestore::Map> m_packs;
    QString m_currency;
    QWidget* m_empty;
    QWidget* m_list;
    QVBoxLayout* m_cards;
};
