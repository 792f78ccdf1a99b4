#pragma once

#include "app/core/models/team_member_model.h"
#include "app/ui/kit/card_frame.h"

// One member in the team's grid: the avatar (amber for a manager), the name, the role and how many
// services are assigned, with a chevron. A click anywhere on it emits clicked(). Its grid sets its
// height (fitHeight) from the width it gives.
class MemberCard : public CardFrame {
    Q_OBJECT
public:
    explicit MemberCard(const TeamMemberModel& member, QWidget* parent = nullptr);

    // 2.2 times as wide as high, and never too low for its three lines.
    static int heightFor(int width);

    QSize sizeHint() const override;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
