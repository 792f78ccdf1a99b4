#pragma once

// What waits for the owner now, as the dashboard lists it.
enum class OwnerTaskType { messages, pendingOrders, ordersToDeliver, pendingRewards, lowStock };

// One waiting thing with how many there are (always at least 1) and its priority (a smaller
// number comes first).
class OwnerTask {
public:
    constexpr OwnerTask(OwnerTaskType type, int count, int priority)
        : m_type(type), m_count(count), m_priority(priority) {}

    constexpr OwnerTaskType type() const { return m_type; }
    constexpr int count() const { return m_count; }
    constexpr int priority() const { return m_priority; }

    bool operator==(const OwnerTask&) const = default;

private:
    OwnerTaskType m_type;
    int m_count;
    int m_priority;
};
