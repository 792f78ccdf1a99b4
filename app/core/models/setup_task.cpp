/*
 * Turns a task key into its stored text and into its entry of kSetupTasks. The lookup uses the
 * key's numeric value as the index, so the array must follow the enum's order; classifyEmployees
 * sits at index 8 although its order number is 7.
 */
#include "app/core/models/setup_task.h"

QString setupTaskKeyName(SetupTaskKey key) {
    switch (key) {
    case SetupTaskKey::googleReview: return QStringLiteral("googleReview");
    case SetupTaskKey::firstPromo: return QStringLiteral("firstPromo");
    case SetupTaskKey::firstProduct: return QStringLiteral("firstProduct");
    case SetupTaskKey::firstPack: return QStringLiteral("firstPack");
    case SetupTaskKey::salonImages: return QStringLiteral("salonImages");
    case SetupTaskKey::team: return QStringLiteral("team");
    case SetupTaskKey::loyalty: return QStringLiteral("loyalty");
    case SetupTaskKey::smartPromotions: return QStringLiteral("smartPromotions");
    case SetupTaskKey::classifyEmployees: return QStringLiteral("classifyEmployees");
    }
    // Reached only by a value outside the enum, which gets an empty name.
    return {};
}

const SetupTask& SetupTask::of(SetupTaskKey key) { return kSetupTasks[static_cast<size_t>(key)]; }
