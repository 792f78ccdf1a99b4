#pragma once

#include <QString>
#include <array>

// A feature of the salon that the dashboard offers to set up. The name of a key is what the
// salon's `dismissedSetupTasks` stores.
enum class SetupTaskKey {
    googleReview,
    firstPromo,
    firstProduct,
    firstPack,
    salonImages,
    team,
    loyalty,
    smartPromotions,
    classifyEmployees,
};

// "googleReview", "firstPromo", ...
QString setupTaskKeyName(SetupTaskKey key);

// One set-up task: its key and its place in the list (a smaller order number comes first). The
// order numbers are not the keys' positions: classifyEmployees is shown seventh, and 8 is unused.
class SetupTask {
public:
    constexpr SetupTask(SetupTaskKey key, int order) : m_key(key), m_order(order) {}

    constexpr SetupTaskKey key() const { return m_key; }
    constexpr int order() const { return m_order; }

    // The one task of key.
    static const SetupTask& of(SetupTaskKey key);

    bool operator==(const SetupTask&) const = default;

private:
    SetupTaskKey m_key;
    int m_order;
};

// The one task of each key, in the keys' order.
inline constexpr std::array kSetupTasks{
    SetupTask(SetupTaskKey::googleReview, 1), SetupTask(SetupTaskKey::firstPromo, 2),
    SetupTask(SetupTaskKey::firstProduct, 3), SetupTask(SetupTaskKey::firstPack, 4),
    SetupTask(SetupTaskKey::salonImages, 5),  SetupTask(SetupTaskKey::team, 6),
    SetupTask(SetupTaskKey::loyalty, 9),      SetupTask(SetupTaskKey::smartPromotions, 10),
    SetupTask(SetupTaskKey::classifyEmployees, 7),
};
