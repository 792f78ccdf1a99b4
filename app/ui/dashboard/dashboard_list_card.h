#pragma once

#include "app/core/providers/shell_section.h"
#include "app/ui/kit/material_icon.h"
#include "app/ui/kit/collapsible_card.h"
#include "platform/state/watcher.h"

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

// A dashboard card listing things for the owner to do, each leading to its section through
// desktopNavProvider. It takes no space while its list is empty. Collapsing it is remembered in
// the preferences under its own key, read once when the card is made and written on every toggle.
class DashboardListCard : public CollapsibleCard {
    Q_OBJECT
public:
    struct Look {
        QString title;
        MaterialIcon icon;
        QColor iconColour;
        QColor iconBackground;
        QColor countBackground;
        QString preferenceKey;
    };
    DashboardListCard(state::Container& container, const Look& look, QWidget* parent = nullptr);

    // The number shown beside the title: how many lines the card has.
    QString countText() const;
    QList<DashboardTile*> tiles() const { return m_tiles; }

protected:
    // Replaces the lines; the card hides while there are none.
    void setTiles(const QList<DashboardTile*>& tiles);
    state::Container& container() const { return m_container; }
    state::Watcher& watcher() { return m_watch; }

private:
    void storeCollapsed(bool collapsed);

    state::Container& m_container;
    state::Watcher m_watch;
    QString m_preferenceKey;
    QLabel* m_count;
    QList<DashboardTile*> m_tiles;
};
