#include "app/CompositorCompanion.h"

#include <systemd/sd-bus.h>

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <string_view>

#include "app/GnomeExtensionAdvice.h"
#include "model/Logger.h"
#include "platform/FileIO.h"
#include "platform/linux/compositor/UnmanagedFogStacking.h"
#include "platform/linux/freedesktop/DesktopNotification.h"
#include "platform/linux/kde/KConfigText.h"
#include "platform/linux/kernel/SessionType.h"

namespace olvane {
namespace {

using namespace std::chrono_literals;
using Kind = platform::os::GnomeExtensionState::Kind;

// The extension attaches within a moment of the name's coming when it runs.
constexpr auto kGnomeAttachWait = 3s;
constexpr auto kCompositorCheckAgain = 1s;

constexpr const char* kSocketHeldAdvice =
    "Un autre programme occupe le socket par lequel GNOME Shell parle à OlvaneMac : OlvaneMac ne "
    "voit que les applications X11 jusqu’à ce qu’il le libère.";

const Logger& log() {
    return Logger::windowMonitor();
}

// Xwayland's pixels per logical pixel of KWin: kwinrc's [Xwayland] Scale, 1 unless set.
double kwinXwaylandScale(const platform::Paths& paths) {
    const auto kwinrc = platform::readWholeFile(paths.configHome() / "kwinrc");
    const auto text =
        kwinrc ? platform::os::kconfig::entry(*kwinrc, "Xwayland", "Scale") : std::nullopt;
    double scale = 1;
    if (!text ||
        std::from_chars(text->data(), text->data() + text->size(), scale).ec != std::errc() ||
        !(scale > 0 && scale <= 10)) {
        return 1;
    }
    return scale;
}

std::vector<std::filesystem::path> gnomeExtensionFolders(const platform::Paths& paths) {
    std::vector<std::filesystem::path> folders{paths.dataHome() / "gnome-shell" / "extensions"};
    for (const auto& folder : paths.dataDirs()) {
        folders.push_back(folder / "gnome-shell" / "extensions");
    }
    return folders;
}

// "Le compagnon de gnome-shell 47.10 n’a pas pu exécuter la demande « fog »", with the error
// and where it was thrown: what a user's bug report needs to say why, say, no fog shows.
void logFailure(const platform::os::CompanionLink::Companion& companion,
                const platform::os::CompanionFailure& failure) {
    const std::string who = "Le compagnon de " + companion.compositor + " " + companion.version;
    const std::string what = failure.request
                                 ? who + " n’a pas pu exécuter la demande « " + failure.what + " »"
                                 : who + " a échoué (« " + failure.what + " »)";
    const std::string error = failure.error.empty() ? "erreur inconnue" : failure.error;
    log().logError(
        platform::ComposedText(what),
        platform::ComposedText(failure.at.empty() ? error : error + " (à " + failure.at + ")"));
}

// The Shells the extension declares, oldest first.
constexpr int kDeclaredShells[] = {OLVANE_GNOME_DECLARED_SHELLS};

}  // namespace

// Sway's where $SWAYSOCK leads to it, Hyprland's where its instance signature does.
CompositorCompanion::OwnIpc CompositorCompanion::ownIpcLink(platform::RunLoop& loop) {
    if (const char* sway = std::getenv("SWAYSOCK"); sway && *sway) {
        if (auto link = platform::os::SwayLink::connect(loop, sway)) {
            return {std::move(link), "sway"};
        }
        log().notice(
            "SWAYSOCK ne mène à aucun sway qui réponde : OlvaneMac cherche un compagnon du "
            "compositeur");
    }
    if (const auto hyprland = platform::os::HyprlandSockets::ofSession()) {
        if (auto link = platform::os::HyprlandLink::connect(loop, *hyprland)) {
            return {std::move(link), "hyprland"};
        }
        log().notice(
            "HYPRLAND_INSTANCE_SIGNATURE ne mène à aucun Hyprland qui réponde : OlvaneMac cherche "
            "un compagnon du compositeur");
    }
    return {};
}

std::unique_ptr<CompositorCompanion> CompositorCompanion::create(
    platform::RunLoop& loop, platform::ProcessWatcher& processes, const platform::Paths& paths,
    Fallbacks fallbacks) {
    if (!platform::os::isWaylandSession()) {
        return nullptr;
    }
    if (auto ipc = ownIpcLink(loop); ipc.link) {
        std::unique_ptr<CompositorCompanion> companion(
            new CompositorCompanion(loop, paths, std::move(ipc.link)));
        companion->ipcName_ = ipc.name;
        companion->build(processes, fallbacks);
        return companion;
    }
    auto bus = platform::os::AsyncBus::open(loop);
    if (!bus) {
        return nullptr;
    }
    auto link =
        platform::os::CompanionLink::create(loop, *bus, paths.runtimeFolder() / "companion");
    if (!link) {
        log().error(
            "Le bus de session refuse l’objet du compagnon du compositeur : seules les "
            "applications X11 sont vues");
        return nullptr;
    }
    if (link->nameWaiting()) {
        log().notice(
            "Le nom « %{public}s » du bus de session est pris par un autre programme : OlvaneMac "
            "le prendra dès qu’il sera libre, le compagnon le trouve sans lui",
            platform::os::CompanionLink::kBusName);
    }
    auto* companionLink = link.get();
    std::unique_ptr<CompositorCompanion> companion(
        new CompositorCompanion(loop, paths, std::move(link), std::move(bus), companionLink));
    companion->build(processes, fallbacks);
    return companion;
}

CompositorCompanion::CompositorCompanion(platform::RunLoop& loop, const platform::Paths& paths,
                                         std::unique_ptr<platform::os::CompositorLink> link,
                                         std::unique_ptr<platform::os::AsyncBus> bus,
                                         platform::os::CompanionLink* companionLink)
    : loop_(loop),
      paths_(paths),
      bus_(std::move(bus)),
      link_(std::move(link)),
      companionLink_(companionLink) {}

CompositorCompanion::~CompositorCompanion() = default;

void CompositorCompanion::build(platform::ProcessWatcher& processes, Fallbacks fallbacks) {
    windows_ = std::make_unique<platform::os::CompanionWindows>(*link_);
    workspace_ = std::make_unique<platform::os::CompanionWorkspace>(
        loop_, processes, *link_, *windows_, paths_.applicationEntryFolders(), fallbacks.workspace,
        std::move(fallbacks.x11WindowNames));
    windowServer_ =
        std::make_unique<platform::os::CompanionWindowServer>(*windows_, fallbacks.windowServer);
    presses_ = std::make_unique<platform::os::CompanionPointerPresses>(*link_, *windows_,
                                                                       fallbacks.presses);
    problems_ = link_->observeProblem([](const platform::ComposedText& problem) {
        log().logError("Compagnon du compositeur", problem);
    });
    companionWatch_ = link_->observeCompanion([this] { companionChanged(); });
    fallbackPointer_ = fallbacks.pointer;
    if (!companionLink_) {
        // Sway and Hyprland tell no pointer: Xwayland's serves, where it sees it.
        stacking_ = std::make_unique<platform::os::UnmanagedFogStacking>(*link_, *windows_);
        return;
    }
    pointer_ = std::make_unique<platform::os::CompanionPointer>(loop_, *link_, *windows_,
                                                                fallbacks.pointer);
    stacking_ = std::make_unique<platform::os::CompanionStacking>(*link_, *windows_);
    buildForCompanions();
}

void CompositorCompanion::buildForCompanions() {
    statusIcon_ = std::make_unique<platform::os::CompanionStatusIcon>(*link_, *windows_);
    overview_ = std::make_unique<platform::os::CompanionOverview>(*link_);
    failures_ =
        companionLink_->observeFailure([this](const platform::os::CompanionFailure& failure) {
            if (link_->companion()) {
                logFailure(*link_->companion(), failure);
            }
        });
    socketHeld_ = companionLink_->observeSocketHeld([this] { socketWasHeld(); });
    if (companionLink_->socketHeld()) {
        socketWasHeld();
    }
    checkCompositor(0);
    checkCompositor(1);
}

// A call that got no answer (a loop held up past the bus's time-out at start, on a slow or
// busy machine) is made again: the compositor would otherwise stay unseen for the whole run.
void CompositorCompanion::checkCompositor(int index) {
    static const char* const compositors[] = {"org.gnome.Shell", "org.kde.KWin"};
    const std::string name = compositors[index];
    const platform::os::BusMethod hasOwner{"org.freedesktop.DBus", "/org/freedesktop/DBus",
                                           "org.freedesktop.DBus", "NameHasOwner"};
    compositorChecks_[index] = bus_->call(
        hasOwner,
        [this, name, index](sd_bus_message* reply, const platform::ComposedText&) {
            int owned = 0;
            if (!reply || sd_bus_message_read(reply, "b", &owned) < 0) {
                if (bus_->connected()) {
                    compositorChecks_[index] = loop_.after(
                        kCompositorCheckAgain, [this, index] { checkCompositor(index); });
                }
                return;
            }
            if (owned) {
                compositorAppeared(name);
            } else if (name == "org.gnome.Shell") {
                statusIcon_->setExpected(false);
            }
        },
        "s", name.c_str());
}

std::string CompositorCompanion::description() const {
    const auto& companion = link_->companion();
    if (!companionLink_) {
        return windows_->live() && companion
                   ? "IPC de " + companion->compositor + " " + companion->version +
                         " : toutes les fenêtres de la session"
                   : "IPC de " + ipcName_ +
                         " attendue ; d’ici là EWMH du gestionnaire de fenêtres X11 "
                         "(applications X11 seulement)";
    }
    if (windows_->live() && companion) {
        return "compagnon de " + companion->compositor + " " + companion->version +
               " : toutes les fenêtres de la session";
    }
    return "compagnon du compositeur attendu ; d’ici là EWMH du gestionnaire de fenêtres X11 "
           "(applications X11 seulement)";
}

void CompositorCompanion::compositorAppeared(const std::string& name) {
    if (name == "org.kde.KWin" && !kwinScript_) {
        statusIcon_->setExpected(false);
        log().info("Session KDE Wayland : chargement du script compagnon de KWin");
        kwinScript_ = std::make_unique<platform::os::KWinCompanionScript>(
            *bus_, paths_.runtimeFolder() / "kwin-companion.js");
        kwinFailures_ = kwinScript_->observeFailure([](const platform::ComposedText& why) {
            log().logError("Script compagnon de KWin", why);
        });
    } else if (name == "org.gnome.Shell" && !gnomeShell_) {
        gnomeShell_ = true;
        gnomeCheckLater_ = loop_.after(kGnomeAttachWait, [this] { checkGnomeExtension(); });
    }
}

void CompositorCompanion::companionChanged() {
    const bool attached = link_->companion().has_value();
    if (wasAttached_ == attached) {
        return;
    }
    wasAttached_ = attached;
    if (!companionLink_) {
        ownIpcChanged(attached);
        return;
    }
    if (attached) {
        const auto& companion = *link_->companion();
        // KWin lays Xwayland's pixels out at a scale of its settings, which its script does not
        // tell; GNOME's companion tells its own with each report (1 before GNOME 47).
        windows_->setXwaylandScale(companion.compositor == "kwin" ? kwinXwaylandScale(paths_) : 1);
        log().info(
            "Compagnon de %{public}s %{public}s attaché : toutes les fenêtres de la session sont "
            "vues",
            companion.compositor, companion.version);
        gnomeCheckLater_.cancel();
        return;
    }
    log().notice("Compagnon du compositeur parti : seules les applications X11 sont vues");
    if (kwinScript_) {
        kwinScript_->reload();
    }
    if (gnomeShell_) {
        // An extension switched off and on again (the screen locked) comes back at once.
        statusIcon_->setExpected(true);
        gnomeCheckLater_ = loop_.after(kGnomeAttachWait, [this] { checkGnomeExtension(); });
    }
}

void CompositorCompanion::ownIpcChanged(bool attached) {
    if (attached) {
        log().info(
            "%{public}s %{public}s répond par son IPC : toutes les fenêtres de la session sont "
            "vues",
            link_->companion()->compositor, link_->companion()->version);
    } else {
        log().notice("IPC de %{public}s perdue : seules les applications X11 sont vues", ipcName_);
    }
}

void CompositorCompanion::socketWasHeld() {
    log().error(
        "Le socket du compagnon de GNOME Shell est pris par un autre programme : OlvaneMac le "
        "reprend dès qu’il sera libre");
    if (gnomeShell_ && !link_->companion()) {
        tellUser(kSocketHeldAdvice);
    }
}

void CompositorCompanion::tellUser(const std::string& advice) {
    if (!std::exchange(toldUser_, true)) {
        (void)platform::os::showDesktopNotification("OlvaneMac ne voit pas toutes les applications",
                                                    advice);
    }
}

void CompositorCompanion::checkGnomeExtension() {
    if (link_->companion()) {
        return;
    }
    statusIcon_->setExpected(false);
    if (companionLink_->socketHeld()) {
        log().notice("%{public}s", kSocketHeldAdvice);
        tellUser(kSocketHeldAdvice);
        return;
    }
    gnomeQuestion_ = platform::os::askGnomeExtensionState(
        *bus_, kGnomeExtensionUuid, gnomeExtensionFolders(paths_),
        [this](const platform::os::GnomeExtensionState& state) { tellGnomeExtensionState(state); });
}

void CompositorCompanion::tellGnomeExtensionState(const platform::os::GnomeExtensionState& state) {
    if (link_->companion()) {
        return;
    }
    const auto advice = gnomeExtensionAdvice(state, kDeclaredShells);
    if (!advice.empty()) {
        log().notice("%{public}s", advice);
        tellUser(advice);
        if (state.kind == Kind::failed && !state.error.empty()) {
            log().error("Erreur de l’extension GNOME Shell : %s", state.error);
        }
        return;
    }
    if (state.kind == Kind::absent) {
        log().notice(
            "L’extension d’OlvaneMac pour GNOME Shell n’est pas installée : seules les "
            "applications X11 sont vues");
    } else if (state.kind == Kind::unknown) {
        log().notice(
            "GNOME Shell ne dit rien de l’extension d’OlvaneMac : seules les "
            "applications X11 sont vues");
    } else {
        log().notice(
            "L’extension d’OlvaneMac pour GNOME Shell est active mais ne s’est pas "
            "encore annoncée");
    }
}

}  // namespace olvane
