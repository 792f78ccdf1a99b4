#pragma once

#include "app/core/providers/shell_section.h"
#include "app/ui/kit/material_icon.h"

#include <QString>
#include <array>

class QWidget;
namespace state {
class Container;
}

// One section of the shell: its sidebar icon, the translation key of its title, and how its view
// is built. The shell builds a section's view once, the first time the section is selected, and
// keeps it for as long as it lives.
struct SectionEntry {
    ShellSection section;
    MaterialIcon icon;
    const char* titleKey;
    QWidget* (*build)(state::Container& container);

    QString title() const;
};

// Every section, by number.
const std::array<SectionEntry, kSectionCount>& shellSections();
const SectionEntry& sectionEntry(ShellSection section);

// The sidebar's scrolling list holds sections 0 to 12 in order; payments and settings stay fixed
// at its bottom.
inline constexpr int kSidebarListCount = 13;
