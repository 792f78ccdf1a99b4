#pragma once

#include "app/core/providers/shell_section.h"
#include "app/ui/kit/material_icon.h"

#include <QAbstractButton>
#include <QWidget>
#include <functional>
#include <vector>

class QLabel;
class QScrollArea;

// One tappable entry of the sidebar. A list item shows its selection with a tinted background, a
// light green icon, white semi-bold text and an accent bar at its end; a bottom item with the
// background only; a destructive item is drawn in light red and is never selected.
class SidebarEntry : public QAbstractButton {
    Q_OBJECT
public:
    enum class Kind { ListItem, BottomItem, Destructive };

    SidebarEntry(MaterialIcon icon, const char* titleKey, Kind kind, QWidget* parent = nullptr);
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    void retranslate();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    MaterialIcon m_icon;
    const char* m_titleKey;
    Kind m_kind;
    bool m_selected = false;
    bool m_hovered = false;
};

// The shell's column of navigation: a header with the application's name and the display name,
// the 13 section items in a scrolling list, and the payments, settings and sign-out entries fixed
// at the bottom. It decides nothing itself: taps go to the shell's callbacks.
class Sidebar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 240;

    Sidebar(std::function<void(ShellSection)> onSelect, std::function<void()> onSignOut, QWidget* parent = nullptr);

    void setSelected(ShellSection section);
    void setDisplayName(const QString& name);
    QString displayName() const { return m_displayName; }

    // The entry of list position n (0 to 12).
    SidebarEntry* item(int position) const { return m_items.at(static_cast<size_t>(position)); }
    // The scrolling list of those entries; it keeps the selected one in view.
    QScrollArea* list() const { return m_scroll; }
    SidebarEntry* paymentsEntry() const { return m_payments; }
    SidebarEntry* settingsEntry() const { return m_settings; }
    SidebarEntry* logoutEntry() const { return m_logout; }

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void retranslate();
    void revealSelected();

    std::vector<SidebarEntry*> m_items;
    SidebarEntry* m_selected = nullptr;
    QScrollArea* m_scroll;
    SidebarEntry* m_payments;
    SidebarEntry* m_settings;
    SidebarEntry* m_logout;
    QLabel* m_appName;
    QLabel* m_displayNameLabel;
    QString m_displayName;
};
