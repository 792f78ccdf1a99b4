#pragma once

#include <QString>

// Which cards the owner collapsed, kept in the preferences under each card's own key: read once
// when a card is made, written on every toggle.
namespace collapsed_cards {

// A key never written, or holding something else, reads as expanded.
bool isCollapsed(const QString& key);
// A store that refuses the write changes nothing on screen: the state is just not remembered.
void remember(const QString& key, bool collapsed);

}  // namespace collapsed_cards
