#pragma once

#include "app/core/providers/shell_section.h"
#include "app/ui/kit/material_icon.h"
#include "app/ui/kit/collapsible_card.h"

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QString>

class QLabel;
class QToolButton;

// What a line of a dashboard card shows, and the shell section it leads to.
struct DashboardTileMeta {
    MaterialIcon icon;
    QColor accent;      // the icon's colour
    QColor background;  // the pale square behind the icon
    QString title;
    QString description;
    ShellSection section;
};

// One line of a dashboard card: the icon on its pale square, the title over its description,
// optional extra buttons and a forward chevron. Clicking anywhere but on those buttons emits
// clicked().
class DashboardTile : public QAbstractButton {
    Q_OBJECT
public:
    explicit DashboardTile(const DashboardTileMeta& meta, QWidget* parent = nullptr);
    const DashboardTileMeta& meta() const { return m_meta; }
    // Adds a button between the texts and the chevron; its clicks stay its own.
    void addButton(QToolButton* button);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DashboardTileMeta m_meta;
    class QHBoxLayout* m_row;
};

// A dashboard card listing things for the owner to do, each line leading to its section: a
// click asks for it with sectionRequested(). It takes no space while its list is empty. Its
// screen gives it its lines and keeps its collapsed state (collapsedChanged()).
class DashboardListCard : public CollapsibleCard {
    Q_OBJECT
public:
    struct Look {
        const char* titleKey;
        MaterialIcon icon;
        QColor iconColour;
        QColor iconBackground;
        QColor countBackground;
    };
    explicit DashboardListCard(const Look& look, QWidget* parent = nullptr);

    // The number shown beside the title: how many lines the card has.
    QString countText() const;
    QList<DashboardTile*> tiles() const { return m_tiles; }

signals:
    void sectionRequested(ShellSection section);

protected:
    // Replaces the lines; the card hides while there are none.
    void setTiles(const QList<DashboardTile*>& tiles);
    // Builds the lines again from what the card was given, in the active language.
    virtual void showLines() = 0;
    void changeEvent(QEvent* event) override;

private:
    const char* m_titleKey;
    QLabel* m_count;
    QList<DashboardTile*> m_tiles;
};
