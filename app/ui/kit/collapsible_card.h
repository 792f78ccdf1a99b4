#pragma once

#include "app/ui/kit/card_frame.h"

#include <QAbstractButton>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// The clickable header row of a collapsible card: leading badge, title, extra widgets, chevron.
class CollapsibleHeader : public QAbstractButton {
    Q_OBJECT
public:
    explicit CollapsibleHeader(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A card whose header toggles its body: the chevron points down while collapsed and up while
// expanded. Collapsed, only the header shows.
class CollapsibleCard : public CardFrame {
    Q_OBJECT
public:
    explicit CollapsibleCard(const QString& title, QWidget* parent = nullptr,
                             const CardStyle& style = CardStyle{.border = QColor(0xE2, 0xE8, 0xF0)});

    void setTitle(const QString& title);
    QString title() const;
    // A widget before the title (an icon badge).
    void setLeading(QWidget* widget);
    // Widgets after the title, before the chevron (a count badge).
    void addHeaderWidget(QWidget* widget);
    // The body's layout, for the card's content.
    QVBoxLayout* bodyLayout() const { return m_bodyLayout; }
    QWidget* body() const { return m_body; }
    CollapsibleHeader* header() const { return m_header; }

    bool isCollapsed() const { return m_collapsed; }
    void setCollapsed(bool collapsed);

signals:
    // Emitted on every change, from a header click or from setCollapsed.
    void collapsedChanged(bool collapsed);

private:
    void updateChevron();

    CollapsibleHeader* m_header;
    QHBoxLayout* m_headerRow;
    QLabel* m_title;
    QLabel* m_chevron;
    QWidget* m_body;
    QVBoxLayout* m_bodyLayout;
    bool m_collapsed = false;
};
