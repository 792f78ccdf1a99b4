#pragma once

#include "app/ui/kit/card_frame.h"

#include <functional>

class QLabel;
class QPushButton;
class QVBoxLayout;

// A titled card of the statistics page: a white rounded panel with a soft shadow, its title on
// the leading side and, while it has an action, a small "see more" button on the trailing side;
// the body under them.
class StatsCard : public CardFrame {
    Q_OBJECT
public:
    explicit StatsCard(const QString& objectName, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const;
    // Shows the "see more" button while an action is set; an empty action hides it.
    void setAction(std::function<void()> action);
    QPushButton* seeMoreButton() const { return m_seeMore; }
    QVBoxLayout* body() const { return m_body; }
    void retranslate();

private:
    QLabel* m_title;
    QPushButton* m_seeMore;
    QVBoxLayout* m_body;
    std::function<void()> m_action;
};
