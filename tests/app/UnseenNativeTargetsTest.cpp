#include <gtest/gtest.h>

#include "app/UnseenNativeTargets.h"
#include "model/SettingsManager.h"
#include "platform/sim/CaptureLogSink.h"
#include "platform/sim/ManualRunLoop.h"
#include "platform/sim/MemoryKeyValueStore.h"
#include "platform/sim/SimWorkspace.h"

namespace olvane {
namespace {

constexpr const char* kSaid =
    "Cible au premier plan dans une fenêtre native Wayland que ce bureau ne montre pas à "
    "OlvaneMac, hors de portée de Contrepoids : ";

RedListConfig target(const std::string& id, bool fog) {
    RedListConfig config;
    config.targetIdentifier = id;
    config.targetDisplayName = id;
    config.isFogEnabled = fog;
    return config;
}

// A target in front that only the compositor names is said out of reach once a run; neither a
// program that is no target (or one without effects) nor one X11 shows.
TEST(UnseenNativeTargets, ATargetInFrontThatX11DoesNotShowIsSaidOnce) {
    platform::sim::ScopedLogCapture log;
    platform::sim::ManualRunLoop loop;
    platform::sim::MemoryKeyValueStore store;
    SettingsManager settings(store, loop.clock());
    settings.settings().redListConfigs = {target("org.example.Native", true),
                                          target("org.example.X11", true),
                                          target("org.example.Idle", false)};
    platform::sim::SimWorkspace workspace;
    workspace.launch({"org.example.X11", "X11", 42, {}});
    UnseenNativeTargets unseen(settings, workspace);

    for (const char* front :
         {"org.example.Idle", "org.example.X11", "org.example.Other", "org.example.Native"}) {
        unseen.frontChanged(std::string(front));
    }
    unseen.frontChanged(std::nullopt);
    unseen.frontChanged(std::string("org.example.Native"));
    EXPECT_EQ(log->texts("FrictionEffects"),
              (std::vector<std::string>{kSaid + std::string("org.example.Native")}));
}

}  // namespace
}  // namespace olvane
