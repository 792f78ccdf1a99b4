#pragma once

#include <QString>

namespace state {
class Container;
}

// The owner's name as the sidebar and the dashboard greeting show it: the member at the desk,
// else the account's full name (even an empty one), else the translation of "owner". A user
// record still loading for the first time, or failed before any value, counts as no user.
QString ownerDisplayName(state::Container& container);
