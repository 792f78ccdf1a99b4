#pragma once

#include "app/core/models/salon_model.h"
#include "app/ui/services/service_filter.h"

#include <QWidget>
#include <functional>

class QHBoxLayout;
class QLabel;
class QScrollArea;
class QVBoxLayout;

// The services tab: the category chips and one card per service the chosen chip shows, each with
// its edit and delete buttons. It shows the salon it is given and hands the service the owner
// acts on to its screen; the chosen chip stays while the salon changes.
class ServicesTab : public QWidget {
    Q_OBJECT
public:
    using Action = std::function<void(const firestore::Map& service)>;

    ServicesTab(Action onEdit, Action onDelete, QWidget* parent = nullptr);

    void setSalon(const SalonModel& salon);
    const ServiceFilter& filter() const { return m_filter; }
    // Shows the texts again in the current language.
    void retranslate();

private:
    void setFilter(const ServiceFilter& filter);
    void rebuild();
    void rebuildChips();
    void rebuildCards();

    Action m_onEdit;
    Action m_onDelete;
    QList<firestore::Map> m_services;
    QString m_currency;
    ServiceFilter m_filter;

    QWidget* m_empty;
    QScrollArea* m_chipScroll;
    QHBoxLayout* m_chips;
    QScrollArea* m_listScroll;
    QVBoxLayout* m_cards;
    QLabel* m_noneShown;
};
