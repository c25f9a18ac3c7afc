#include "app/UnseenNativeTargets.h"

#include <algorithm>

#include "model/Logger.h"
#include "model/SettingsManager.h"
#include "platform/Workspace.h"

namespace olvane {

void UnseenNativeTargets::frontChanged(const std::optional<std::string>& applicationId) {
    if (!applicationId || told_.contains(*applicationId) || !isTarget(*applicationId) ||
        !workspace_.runningApplications(*applicationId).empty()) {
        return;
    }
    told_.insert(*applicationId);
    frictionLogger().notice(
        "Cible au premier plan dans une fenêtre native Wayland que ce bureau ne montre pas à "
        "OlvaneMac, hors de portée de Contrepoids : %s",
        platform::userData(*applicationId));
}

bool UnseenNativeTargets::isTarget(const std::string& applicationId) const {
    const auto& targets = settings_.settings().redListConfigs;
    return std::ranges::any_of(targets, [&](const RedListConfig& target) {
        return target.targetType == FrictionTargetType::app &&
               target.targetIdentifier == applicationId && target.hasAnyEffect();
    });
}

}  // namespace olvane
