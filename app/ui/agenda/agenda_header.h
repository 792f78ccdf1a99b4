#pragma once

#include "app/core/models/team_member_model.h"

#include <QList>
#include <QWidget>

// The row above the agenda's columns: a cell per column with the member's avatar on the
// column's colour and the first word of the name; one empty cell when no member is active.
class AgendaHeader : public QWidget {
    Q_OBJECT
public:
    explicit AgendaHeader(QWidget* parent = nullptr);

    // The active members, one per column, and the columns' width.
    void setMembers(const QList<TeamMemberModel>& members, double columnWidth);
    // The name shown in each cell, in column order.
    QStringList shownNames() const;
    // Where a column's cell stands in the header, mirrored in a right-to-left window as the grid's
    // columns are.
    QRect cellRect(int column) const;

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void placeAvatars();

    QList<TeamMemberModel> m_members;
    double m_columnWidth = 0;
    QList<QWidget*> m_avatars;
};
