#pragma once

#include "app/core/providers/shell_section.h"
#include "platform/state/watcher.h"

#include <QWidget>
#include <array>
#include <optional>
#include <qcoro/qcorotask.h>
#include <set>

class QStackedWidget;
class Sidebar;

// The owner's main screen: the sidebar beside the view of the selected section. A section's view
// is built the first time the section is selected and then kept, hidden, with its state and its
// live queries, while other sections are shown. Any view may ask for a section through
// desktopNavProvider; the shell applies 0 to 14 and clears the request.
class DesktopShell : public QWidget {
    Q_OBJECT
public:
    explicit DesktopShell(state::Container& container, QWidget* parent = nullptr);

    int selectedSection() const { return m_selected; }
    bool isVisited(int section) const { return m_visited.contains(section); }
    // The view of a visited section; nullptr for one never selected.
    QWidget* sectionView(int section) const { return m_views.at(static_cast<size_t>(section)); }
    Sidebar* sidebar() const { return m_sidebar; }

    // Shows section n (0 to 14), building its view the first time.
    void selectSection(int section);

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyNavRequest(const std::optional<int>& request);
    void showDisplayName();
    QCoro::Task<> confirmSignOut();

    state::Container& m_container;
    state::Watcher m_watch;
    Sidebar* m_sidebar;
    QStackedWidget* m_stack;
    std::array<QWidget*, kSectionCount> m_views{};
    int m_selected = 0;
    std::set<int> m_visited;
};
