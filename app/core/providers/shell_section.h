#pragma once

// The fifteen sections of the shell, by the number that `desktopNavProvider` carries.
enum class ShellSection {
    dashboard = 0,
    agenda = 1,
    appointments = 2,
    salon = 3,
    services = 4,
    team = 5,
    clients = 6,
    finances = 7,
    stock = 8,
    promotions = 9,
    shop = 10,
    messages = 11,
    statistics = 12,
    settings = 13,
    payments = 14,
};

inline constexpr int kSectionCount = 15;

constexpr int sectionNumber(ShellSection section) { return static_cast<int>(section); }
