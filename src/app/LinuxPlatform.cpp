#include "app/LinuxPlatform.h"

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "app/WatchdogManager.h"
#include "friction/FogEffectService.h"
#include "model/Logger.h"
#include "platform/RunningProgram.h"
#include "platform/linux/freedesktop/DesktopNotification.h"
#include "platform/linux/kernel/SessionType.h"
#include "platform/linux/kernel/WindowApplications.h"
#include "platform/sim/SimulatedDisplayFile.h"

namespace olvane {
namespace {

std::string missingInputSources() {
    return std::getenv("DISPLAY") ? "le serveur X n’offre pas XInput 2.2 et XKB"
                                  : "pas de serveur X (DISPLAY absent)";
}

}  // namespace

LinuxPlatform::LinuxPlatform(platform::RunLoop& loop, platform::Paths paths,
                             EffectWindowFactories effectWindows)
    : loop_(loop),
      paths_(std::move(paths)),
      files_(loop),
      defaults_(paths_.defaultsFile(), clock_),
      simulatedDisplay_(platform::sim::SimulatedDisplayFile::defaultPath(paths_)),
      ctmOutputs_(&loop),
      ctmOutputNames_(ctmOutputs_.coveredOutputNames()),
      desktopGrayscale_(paths_, !ctmOutputNames_.empty(), loop, files_, offersHyprlandCtm()),
      x11Keys_(platform::os::X11KeyEventSource::create(loop)),
      x11Presses_(platform::os::X11PointerPresses::create(loop)),
      xembedTray_(platform::os::XEmbedSystemTray::create(loop)),
      statusNotifierHost_(platform::os::StatusNotifierHost::create(loop)),
      statusNotifierItem_(statusNotifierHost_ ? std::make_unique<platform::os::StatusNotifierItem>(
                                                    loop, *statusNotifierHost_)
                                              : nullptr),
      accessibilityTrust_([this] { return x11Keys_ ? std::string() : missingInputSources(); },
                          [](const std::string& missing) {
                              Logger::app().notice("Touches du clavier inobservables : %{public}s",
                                                   missing);
                          }),
      processes_(loop),
      x11Workspace_(
          platform::os::X11Workspace::create(loop, processes_, paths_.applicationEntryFolders())),
      x11Windows_(x11Workspace_ ? platform::os::X11WindowServer::create(loop) : nullptr),
      pointerInput_(loop),
      x11Pointer_(platform::os::X11Pointer::create(loop)),
#if OLVANE_HAVE_COMPANION
      companion_(CompositorCompanion::create(
          loop, processes_, paths_,
          {.workspace = x11Workspace_ && x11Windows_ ? x11Workspace_.get() : nullptr,
           .windowServer = x11Workspace_ && x11Windows_ ? x11Windows_.get() : nullptr,
           .pointer = x11Pointer_ ? static_cast<platform::PointerLocation*>(x11Pointer_.get())
                                  : &pointerInput_.eventTap(),
           .presses = x11Presses_.get(),
           .x11WindowNames = x11WindowNames()})),
#endif
      fogWindows_(fogWindowsOver(effectWindows.fog ? *effectWindows.fog : simulatedFogWindows_)),
      delayPanels_(effectWindows.delayPanels ? *effectWindows.delayPanels : simulatedDelayPanels_),
      frameClock_(loop, FogEffectService::kMinFrameInterval),
      logind_(platform::os::LogindSessionEvents::create(loop)),
      systemEvents_(loop,
                    logind_ ? static_cast<platform::SystemEvents&>(*logind_) : scriptedEvents_),
      userServices_(paths_),
      detachedProcesses_(loop),
      loginItems_(paths_, platform::runningProgram()),
      trash_(paths_.trashFolder(), clock_),
      watchdogExecutable_(WatchdogManager::defaultAgentExecutable()),
      hostExecutable_(ApplicationBundle::companionProgram("olvanemac-host", "host")),
      bundle_(ApplicationBundle::ofRunningProgram(paths_)) {
    followNativeFront();
    sayWhenHyprlandCtmIsHeld();
}

// Called while the members are built, before the grayscale route that depends on it.
bool LinuxPlatform::offersHyprlandCtm() {
#if OLVANE_HAVE_HYPRLAND_CTM
    if (platform::os::isWaylandSession()) {
        hyprlandCtm_ = std::make_unique<platform::os::HyprlandCtmDevice>(loop_);
        if (hyprlandCtm_->offered()) {
            return true;
        }
        hyprlandCtm_.reset();
    }
#endif
    return false;
}

// Another program (hyprsunset) holds Hyprland's matrix: the screen cannot turn grey until it
// lets go.
void LinuxPlatform::sayWhenHyprlandCtmIsHeld() {
#if OLVANE_HAVE_HYPRLAND_CTM
    if (!hyprlandCtm_) {
        return;
    }
    hyprlandCtmHeld_ = hyprlandCtm_->observeHeldElsewhere([told = false]() mutable {
        constexpr const char* kHeld =
            "Un autre programme (hyprsunset…) tient la matrice de couleur de Hyprland : l’écran "
            "ne passe pas en gris tant qu’il la garde";
        Logger::grayscaleFilter().error("%{public}s", kHeld);
        if (!std::exchange(told, true)) {
            (void)platform::os::showDesktopNotification(
                "OlvaneMac ne peut pas passer l’écran en gris", kHeld);
        }
    });
#endif
}

// Where native windows are not seen, the compositor may still name the one it has active.
void LinuxPlatform::followNativeFront() {
#if OLVANE_HAVE_WAYLAND_CLIENT
    if (!platform::os::isWaylandSession() || seesNativeWindows()) {
        return;
    }
    wayland_ = platform::os::WaylandConnection::open(loop_);
    activeToplevel_ = wayland_ ? platform::os::ActiveToplevel::create(*wayland_) : nullptr;
    if (activeToplevel_) {
        nativeApplications_.emplace(paths_.applicationEntryFolders());
    }
#endif
}

std::function<platform::Handle(LinuxPlatform::NativeFrontObserver)>
LinuxPlatform::nativeFrontSource() {
#if OLVANE_HAVE_WAYLAND_CLIENT
    if (activeToplevel_) {
        return [this](NativeFrontObserver observer) {
            return activeToplevel_->observe([this, observer](const auto& appId) {
                observer(appId ? applicationOfAppId(*appId) : std::nullopt);
            });
        };
    }
#endif
    return {};
}

// As every view names a program: a Wayland app_id is a window class.
std::optional<std::string> LinuxPlatform::applicationOfAppId(const std::string& appId) {
    platform::os::WindowNames names;
    names.windowClass = appId;
    return nativeApplications_->describe(-1, names).bundleIdentifier;
}

#if OLVANE_HAVE_COMPANION
platform::os::CompanionWorkspace::X11WindowNames LinuxPlatform::x11WindowNames() {
    if (!x11Workspace_) {
        return {};
    }
    return [workspace = x11Workspace_.get()](std::uint32_t window) {
        return workspace->windowNames(window);
    };
}
#endif

platform::ComposedText LinuxPlatform::displayChoice() const {
    if (desktopGrayscale_.route().display == GrayscaleRoute::Display::HyprlandCtm) {
        return "matrice de couleur de Hyprland, sur chaque écran";
    }
    if (desktopGrayscale_.route().display == GrayscaleRoute::Display::Simulated) {
        return "simulé (" + platform::userData(simulatedDisplay_.file().string()) +
               ") : aucune sortie X11 n’a de propriété CTM";
    }
    if (ctmOutputNames_.empty()) {
        return "aucun : aucune sortie X11 n’a de propriété CTM";
    }
    std::string names;
    for (const auto& name : ctmOutputNames_) {
        names += (names.empty() ? "" : ", ") + name;
    }
    return "propriété CTM de RandR (" + platform::ComposedText(names) + ")";
}

platform::OverlayWindowFactory<FogEffectState>& LinuxPlatform::fogWindowsOver(
    platform::OverlayWindowFactory<FogEffectState>& interface) {
#if OLVANE_HAVE_COMPANION
    if (companion_ && companion_->companionLink()) {
        shellFog_ =
            std::make_unique<ShellFogWindows>(companion_->link(), companion_->windows(), interface);
        return *shellFog_;
    }
#endif
    return interface;
}

platform::ComposedText LinuxPlatform::fogChoice() const {
    if (&fogWindows_ == &simulatedFogWindows_) {
        return "simulés";
    }
#if OLVANE_HAVE_COMPANION
    if (shellFog_) {
        return "sous GNOME, dans le Shell par son extension tant qu’elle rend compte ; sinon "
               "fenêtres Qt";
    }
#endif
    return "fenêtres Qt";
}

platform::ComposedText LinuxPlatform::trayChoice(const char* trays) const {
#if OLVANE_HAVE_COMPANION
    if (companion_ && companion_->statusIcon()) {
        return "barre du haut de GNOME Shell, par son extension, tant qu’elle est là ; sinon " +
               platform::ComposedText(trays);
    }
#endif
    return trays;
}

platform::ComposedText LinuxPlatform::pressesChoice() const {
    const char* x11 = x11Presses_ ? "XInput2 (boutons bruts)" : "ceux de l’application seulement";
#if OLVANE_HAVE_COMPANION
    if (companion_ && !companion_->companionLink()) {
        return "l’activation d’une autre fenêtre sous " +
               platform::ComposedText(companion_->ipcName()) + " et " + platform::ComposedText(x11);
    }
    if (companion_) {
        return "ceux que voit GNOME Shell par son extension ; sous KWin, l’activation d’une autre "
               "fenêtre et " +
               platform::ComposedText(x11);
    }
#endif
    return x11;
}

platform::ComposedText LinuxPlatform::windowsChoice() const {
#if OLVANE_HAVE_COMPANION
    if (companion_) {
        return platform::ComposedText(companion_->description());
    }
#endif
    if (!x11Workspace_ || !x11Windows_) {
        return "simulées : pas de gestionnaire de fenêtres X11 EWMH";
    }
#if OLVANE_HAVE_WAYLAND_CLIENT
    if (activeToplevel_) {
        return "EWMH du gestionnaire de fenêtres X11 et /proc (applications X11 seulement) ; "
               "la fenêtre active nommée par le compositeur (wlr-foreign-toplevel)";
    }
#endif
    return "EWMH du gestionnaire de fenêtres X11 et /proc";
}

// In a Wayland session, Sway's or Hyprland's IPC or a companion of GNOME Shell or KWin (all on
// the session bus from its start) shows the native windows; nothing else does.
bool LinuxPlatform::seesNativeWindows() const {
    if (!platform::os::isWaylandSession()) {
        return true;
    }
#if OLVANE_HAVE_COMPANION
    if (companion_ && !companion_->companionLink()) {
        return true;
    }
    const auto& desktop = desktopGrayscale_.desktop();
    return companion_ && (desktop.gnomeShell || desktop.kwin);
#else
    return false;
#endif
}

platform::ColorRemapDevice& LinuxPlatform::display() {
#if OLVANE_HAVE_HYPRLAND_CTM
    if (desktopGrayscale_.route().display == GrayscaleRoute::Display::HyprlandCtm) {
        return *hyprlandCtm_;
    }
#endif
    if (desktopGrayscale_.route().display == GrayscaleRoute::Display::Simulated) {
        return simulatedDisplay_;
    }
    return ctmOutputs_;
}

platform::Workspace& LinuxPlatform::workspace() {
#if OLVANE_HAVE_COMPANION
    if (companion_) {
        return companion_->workspace();
    }
#endif
    if (x11Workspace_ && x11Windows_) {
        return *x11Workspace_;
    }
    return workspace_;
}

platform::KeyEventSource& LinuxPlatform::keys() {
    if (x11Keys_) {
        return *x11Keys_;
    }
    return keys_;
}

platform::PointerLocation& LinuxPlatform::pointer() {
#if OLVANE_HAVE_COMPANION
    if (companion_) {
        return companion_->pointer();
    }
#endif
    if (x11Pointer_) {
        return *x11Pointer_;
    }
    return pointerInput_.eventTap();
}

platform::WindowServer& LinuxPlatform::windowServer() {
#if OLVANE_HAVE_COMPANION
    if (companion_) {
        return companion_->windowServer();
    }
#endif
    if (x11Workspace_ && x11Windows_) {
        return *x11Windows_;
    }
    return windowServer_;
}

platform::CompositorStacking* LinuxPlatform::compositorStacking() {
#if OLVANE_HAVE_COMPANION
    if (companion_) {
        return &companion_->stacking();
    }
#endif
    return nullptr;
}

std::vector<platform::StatusIcon*> LinuxPlatform::statusIconPlaces() {
    std::vector<platform::StatusIcon*> places;
#if OLVANE_HAVE_COMPANION
    if (companion_ && companion_->statusIcon()) {
        places.push_back(companion_->statusIcon());
    }
#endif
    if (statusNotifierItem_) {
        places.push_back(statusNotifierItem_.get());
    }
    return places;
}

platform::DesktopOverview* LinuxPlatform::desktopOverview() {
#if OLVANE_HAVE_COMPANION
    if (companion_) {
        return companion_->overview();
    }
#endif
    return nullptr;
}

platform::PointerPresses& LinuxPlatform::pointerPresses() {
#if OLVANE_HAVE_COMPANION
    if (companion_) {
        return companion_->presses();
    }
#endif
    if (x11Presses_) {
        return *x11Presses_;
    }
    return presses_;
}

void LinuxPlatform::logChoices() {
    using platform::ComposedText;
    using platform::userData;
    const auto& log = Logger::app();
    const char* trays = xembedTray_ && statusNotifierHost_
                            ? "XEmbed (XFixes) et StatusNotifier (bus de session)"
                        : xembedTray_         ? "XEmbed (XFixes) ; pas de bus de session"
                        : statusNotifierHost_ ? "StatusNotifier (bus de session) ; pas de serveur X"
                                              : "aucune : ni serveur X ni bus de session";
    const std::vector<std::pair<const char*, ComposedText>> choices = {
        {"surveillance des fichiers", files_.valid() ? "inotify" : "indisponible (inotify)"},
        {"préférences", userData(defaults_.file().string())},
        {"affichage", displayChoice()},
        {"niveaux de gris du bureau", desktopGrayscale_.route().description},
        {"raccourcis clavier", x11Keys_ ? "XInput2 (touches brutes) et état XKB"
                                        : "simulés : " + ComposedText(missingInputSources())},
        {"applications et fenêtres", windowsChoice()},
        {"zone de notification", trayChoice(trays)},
        {"clics hors du popover et du panneau d’extension", pressesChoice()},
        {"pointeur et défilement (Tortue)", ComposedText(pointerInput_.description())},
        {"voiles de Buée", fogChoice()},
        {"pointeur de la Buée",
         x11Pointer_ ? "position X11 et mouvements bruts XInput2" : "celui de la Tortue"},
        {"écran d’attente du Délai",
         &delayPanels_ == &simulatedDelayPanels_ ? "simulé" : "fenêtres Qt"},
        {"veille, déverrouillage et session",
         logind_ ? "logind (" + ComposedText(logind_->sessionPath()) + ")"
                 : "simulés : pas de bus système ou pas de session logind"},
        {"changements d’écrans",
         systemEvents_.followsRandr() ? "RandR" : "simulés : pas d’extension RandR"},
        {"services utilisateur",
         userServices_.isRunning()
             ? "systemd --user"
             : "aucun gestionnaire (pas de systemd --user) : OlvaneWatchdog en processus détaché"},
        {"démarrage à la connexion", "entrée XDG autostart"},
        {"corbeille", userData(paths_.trashFolder().string())},
        {"extension Safari", "absente : Safari n’existe pas sous Linux"},
    };
    for (const auto& [seam, choice] : choices) {
        log.info("Plate-forme — %{public}s : %s", seam, choice);
    }
    if (!files_.valid()) {
        log.logError(
            "Surveillance des fichiers indisponible : les commandes des navigateurs ne "
            "seront pas vues");
    }
    logDefaultsProblem();
}

void LinuxPlatform::logDefaultsProblem() const {
    const auto& report = defaults_.openReport();
    if (report.leftUntouched) {
        Logger::settings().logError(
            "Préférences illisibles, laissées telles quelles : réglages par défaut pour cette "
            "session, rien n’y sera enregistré",
            report.problem);
    } else if (!report.setAside.empty()) {
        Logger::settings().logError("Préférences illisibles, mises de côté dans " +
                                        defaults_.describePlace(report.setAside),
                                    report.problem);
    }
}

PlatformBackends LinuxPlatform::backends() {
    return PlatformBackends{.loop = loop_,
                            .clock = clock_,
                            .paths = paths_,
                            .files = files_,
                            .defaults = defaults_,
                            .display = display(),
                            .grayscaleSwitch = desktopGrayscale_.grayscaleSwitch(),
                            .greysScreen = desktopGrayscale_.route().greys(),
                            .accessibilityTrust = accessibilityTrust_,
                            .keys = keys(),
                            .workspace = workspace(),
                            .windowServer = windowServer(),
                            .seesNativeWindows = seesNativeWindows(),
                            .observeNativeFront = nativeFrontSource(),
                            .eventTap = pointerInput_.eventTap(),
                            .eventTapTrust = pointerInput_.trust(),
                            .fogWindows = fogWindows_,
                            .pointer = pointer(),
                            .frameClock = frameClock_,
                            .delayPanels = delayPanels_,
                            .systemEvents = systemEvents_,
                            .userServices = userServices_,
                            .detachedProcesses = detachedProcesses_,
                            .loginItems = loginItems_,
                            .trash = trash_,
                            .safariExtensions = safariExtensions_,
                            .watchdogExecutable = watchdogExecutable_,
                            .hostExecutable = hostExecutable_,
                            .bundle = bundle_,
                            .logChoices = [this] { logChoices(); }};
}

}  // namespace olvane
