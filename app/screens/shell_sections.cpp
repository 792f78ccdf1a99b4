#include "app/screens/shell_sections.h"

#include "app/screens/section_placeholder.h"

// Each section's screen arrives with its own part of the program; until then the section shows
// its title only. A screen that lands takes over its section number here.
QWidget* buildSectionView(int section, state::Container& /*container*/) {
    return new SectionPlaceholder(section);
}
