#pragma once

#include "app/core/forms/service_choice.h"

#include <QWidget>

class QHBoxLayout;
class QVBoxLayout;

// The choice of a member's services in the member dialogs: category chips (from two categories
// on) over the chips of the services shown, each selected while its name is chosen. It edits the
// dialog's ServiceChoice, which must outlive it.
class ServiceChoiceView : public QWidget {
    Q_OBJECT
public:
    explicit ServiceChoiceView(ServiceChoice& choice, QWidget* parent = nullptr);

private:
    void rebuild();

    ServiceChoice& m_choice;
    QWidget* m_categories;
    QHBoxLayout* m_categoryRow;
    QWidget* m_services;
};
