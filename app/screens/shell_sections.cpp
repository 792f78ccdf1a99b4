#include "app/screens/shell_sections.h"

#include "app/screens/dashboard_screen.h"
#include "app/screens/section_placeholder.h"

// Each section's screen arrives with its own part of the program; until then the section shows
// its title only. A screen that lands takes over its section number here.
QWidget* buildSectionView(int section, state::Container& container) {
    if (section == 0) return new DashboardScreen(container);
    return new SectionPlaceholder(section);
}
