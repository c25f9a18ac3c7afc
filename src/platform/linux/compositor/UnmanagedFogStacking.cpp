#include "platform/linux/compositor/UnmanagedFogStacking.h"

#include <algorithm>
#include <utility>

#include "platform/Json.h"
#include "platform/linux/compositor/CompanionStacking.h"

namespace olvane::platform::os {

UnmanagedFogStacking::UnmanagedFogStacking(CompositorLink& link, CompanionWindows& windows)
    : link_(link), windows_(windows) {
    windowsWatch_ = windows_.observe([this] {
        std::vector<std::uint64_t> ids;
        for (const auto& [id, kept] : kept_) {
            ids.push_back(id);
        }
        for (const auto id : ids) {
            update(id);
        }
    });
}

bool UnmanagedFogStacking::keeps(std::uint32_t target) const {
    return windows_.live() && CompanionWindows::isNative(target);
}

Handle UnmanagedFogStacking::keepJustAbove(std::uint32_t, std::uint32_t target,
                                           Callbacks callbacks) {
    const auto id = nextId_++;
    kept_[id] = Kept{target, std::move(callbacks), {}, std::nullopt};
    update(id);
    return Handle([this, id] { kept_.erase(id); });
}

bool UnmanagedFogStacking::activateUnderPointer(std::uint32_t target, std::uint32_t) {
    const auto* window = windows_.live() ? windows_.withNumber(target) : nullptr;
    if (!window) {
        return false;
    }
    link_.ask(json::dumpCompact(Json{{"activate", window->id}}));
    return true;
}

void UnmanagedFogStacking::update(std::uint64_t id) {
    const auto found = kept_.find(id);
    if (found == kept_.end()) {
        return;
    }
    Kept& kept = found->second;
    const auto& windows = windows_.report().windows;
    const auto target = std::ranges::find_if(windows, [&](const CompositorWindow& window) {
        return windows_.numberOf(window) == kept.target;
    });
    auto covered = target == windows.end() || !windows_.live()
                       ? std::vector<Rect>{}
                       : partsCoveredBy(std::span(windows.begin(), target), *target);
    const bool hasKeyboard = target != windows.end() && windows_.report().focus == target->id;
    const bool keyboardChanged = std::exchange(kept.hasKeyboard, hasKeyboard) != hasKeyboard;
    const bool coveredChanged = covered != kept.covered;
    kept.covered = std::move(covered);
    // Each callback may let this fog go.
    const auto callbacks = kept.callbacks;
    const auto coveredNow = kept.covered;
    if (keyboardChanged && callbacks.targetHasKeyboard) {
        callbacks.targetHasKeyboard(hasKeyboard);
        if (!kept_.contains(id)) {
            return;
        }
    }
    if (coveredChanged && callbacks.coveredParts) {
        callbacks.coveredParts(coveredNow);
    }
}

}  // namespace olvane::platform::os
