#include "app/DesktopGrayscale.h"

#include <cstdlib>
#include <string_view>
#include <utility>

#include "platform/RunningProgram.h"
#include "platform/linux/freedesktop/DesktopNotification.h"
#include "platform/linux/freedesktop/SessionBus.h"
#include "platform/linux/gnome/GSettingsKeys.h"
#include "platform/linux/gnome/GnomeZoomSwitch.h"
#include "platform/linux/kde/KWinGrayscaleEffect.h"

namespace olvane {
namespace {

using platform::os::KWinGrayscaleEffect;
using Display = GrayscaleRoute::Display;
using Switch = GrayscaleRoute::Switch;

constexpr const char* kInReserve = ", en réserve : la propriété CTM sert";
constexpr const char* kNeverGrey = ", l’écran ne passera pas en gris";

GrayscaleDesktop lookAtSession(bool ctmOutputs, bool hyprlandCtm) {
    GrayscaleDesktop desktop;
    desktop.ctmOutputs = ctmOutputs;
    desktop.hyprlandCtm = hyprlandCtm;
    const char* simulation = std::getenv(DesktopGrayscale::kSimulationVariable);
    desktop.simulationAsked = simulation && std::string_view(simulation) == "1";
    const auto bus = platform::os::SessionBus::open();
    if (bus) {
        desktop.gnomeShell = bus->hasOwner("org.gnome.Shell");
        desktop.kwin = platform::os::KWinVersion::running(*bus);
    }
    // Only the Shell's zoom needs them: elsewhere GSettings is never loaded.
    if (desktop.gnomeShell) {
        if (platform::os::GSettingsKeys::shared(&desktop.gsettingsModuleFailure)) {
            desktop.gnomeSchemas = platform::os::GnomeZoomSwitch::schemasInstalled();
        }
    }
    return desktop;
}

}  // namespace

GrayscaleRoute GrayscaleRoute::choose(const GrayscaleDesktop& desktop) {
    using platform::ComposedText;
    const auto display = desktop.ctmOutputs ? Display::RandrCtm : Display::Simulated;
    const ComposedText reserve(desktop.ctmOutputs ? kInReserve : "");
    if (desktop.gnomeShell && desktop.gnomeSchemas) {
        return {Display::RandrCtm, Switch::GnomeZoom,
                "zoom d’accessibilité de GNOME Shell, à saturation nulle" + reserve};
    }
    if (desktop.kwin) {
        return {Display::RandrCtm, Switch::KWinEffect,
                "effet N&B d’OlvaneMac dans KWin " + ComposedText(desktop.kwin->text()) + reserve};
    }
    if (desktop.hyprlandCtm) {
        return {Display::HyprlandCtm, Switch::Simulated,
                "matrice de couleur de Hyprland (hyprland-ctm-control-v1), que Hyprland remet à "
                "l’identité quand OlvaneMac s’en va"};
    }
    if (desktop.ctmOutputs) {
        return {display, Switch::Simulated, "simulés : la propriété CTM sert"};
    }
    if (desktop.gnomeShell && !desktop.gsettingsModuleFailure.empty()) {
        return {
            Display::RandrCtm, Switch::Unavailable,
            "aucun : " + platform::os::gsettingsModuleFailureText(desktop.gsettingsModuleFailure) +
                kNeverGrey};
    }
    if (desktop.gnomeShell) {
        return {Display::RandrCtm, Switch::Unavailable,
                ComposedText("aucun : schémas du zoom de GNOME introuvables") + kNeverGrey};
    }
    if (desktop.simulationAsked) {
        return {display, Switch::Simulated,
                "simulés à la demande des tests : ni GNOME Shell ni KWin sur le bus de session"};
    }
    return {Display::RandrCtm, Switch::Unavailable,
            ComposedText("aucun : ni sortie X11 avec CTM, ni GNOME Shell, ni KWin sur le bus de "
                         "session, ni matrice de couleur de Hyprland") +
                kNeverGrey};
}

DesktopGrayscale::DesktopGrayscale(const platform::Paths& paths, bool ctmOutputs,
                                   platform::RunLoop& loop, platform::FileWatcher& files,
                                   bool hyprlandCtm)
    : session_(lookAtSession(ctmOutputs, hyprlandCtm)), route_(GrayscaleRoute::choose(session_)) {
    switch (route_.desktopSwitch) {
        case Switch::GnomeZoom:
            // Qt's event loop runs GLib's main context in this program.
            desktop_ = std::make_unique<platform::os::GnomeZoomSwitch>(
                paths, platform::os::GnomeZoomSwitch::MainContext::RunElsewhere, &files);
            break;
        case Switch::KWinEffect:
            desktop_ = std::make_unique<KWinGrayscaleEffect>(
                paths, &loop, &files, installedKWinEffect(platform::runningProgram()));
            break;
        case Switch::Unavailable:
            simulated_.setLoadable(false);
            simulated_.setLoadFailureText("Impossible de charger un filtre N&B du bureau");
            break;
        case Switch::Simulated:
            break;
    }
    delayedSwitchOn_ =
        grayscaleSwitch().observeDelayedSwitchOn([this](const platform::Status& outcome) {
            if (!outcome && !std::exchange(toldUser_, true)) {
                (void)platform::os::showDesktopNotification(
                    "OlvaneMac ne peut pas passer l’écran en gris", outcome.description().text());
            }
        });
}

std::optional<std::filesystem::path> DesktopGrayscale::installedKWinEffect(
    const std::filesystem::path& program) {
    // <prefix>/lib/OlvaneMac/OlvaneMac beside <prefix>/share. KWin never looks into a build tree:
    // a run from there uses the effect installed.
    const auto folder = program.parent_path();
    if (folder.filename() != "OlvaneMac" || folder.parent_path().filename() != "lib") {
        return std::nullopt;
    }
    return folder.parent_path().parent_path() / "share" / "kwin" / "effects" /
           KWinGrayscaleEffect::kEffectId;
}

platform::GrayscaleSwitch& DesktopGrayscale::grayscaleSwitch() {
    if (desktop_) {
        return *desktop_;
    }
    return simulated_;
}

}  // namespace olvane
