#pragma once

#include "app/screens/material_icon.h"

#include <QString>
#include <array>

// The shell's sections, numbered 0 to 14.
inline constexpr int kSectionCount = 15;
inline constexpr int kSettingsSection = 13;
inline constexpr int kPaymentsSection = 14;

// One entry of the sidebar: its icon, the key of its label and the French label shown when the
// active language has no text for the key.
struct SidebarItem {
    MaterialIcon icon;
    const char* key;
    const char* label;

    QString text() const;
};

// The list of the sidebar, top to bottom; the item at position n selects section n.
const std::array<SidebarItem, 13>& sidebarItems();
// The bottom entries, below the list.
extern const SidebarItem paymentsItem;  // selects section 14
extern const SidebarItem settingsItem;  // selects section 13
extern const SidebarItem logoutItem;    // starts the sign-out

// The label of section n (0 to 14) in the active language.
QString sectionTitle(int section);
