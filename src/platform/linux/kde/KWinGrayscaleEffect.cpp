#include "platform/linux/kde/KWinGrayscaleEffect.h"

#include <algorithm>

#include "platform/FileIO.h"

namespace olvane::platform::os {
namespace {

namespace fs = std::filesystem;

BusMethod effects(const char* member) {
    return {"org.kde.KWin", "/Effects", "org.kde.kwin.Effects", member};
}

ComposedText unsupportedText() {
    return ComposedText(
        "KWin n’applique pas d’effets de fenêtres sur ce rendu graphique logiciel (machine "
        "virtuelle sans accélération 3D, pilote graphique absent) : l’écran ne peut pas passer "
        "en gris. Pour forcer ces effets, ajoutez la ligne « export "
        "KWIN_EFFECTS_FORCE_ANIMATIONS=1 » dans un fichier .sh de "
        "~/.config/plasma-workspace/env/, puis fermez la session et rouvrez-la.");
}

ComposedText notFoundText(const fs::path& package) {
    return "KWin ne trouve pas l’effet N&B d’OlvaneMac, installé dans " + quotedPath(package) +
           " : l’écran ne peut pas passer en gris. Réinstallez OlvaneMac, puis fermez la session "
           "et rouvrez-la.";
}

}  // namespace

KWinGrayscaleEffect::KWinGrayscaleEffect(const Paths& paths, RunLoop* loop, FileWatcher* files,
                                         std::optional<fs::path> installedPackage)
    : packageFolders_(packageFolders(paths)),
      installedPackage_(std::move(installedPackage)),
      loop_(loop),
      earlier_(paths, loop, files) {}

KWinGrayscaleEffect::~KWinGrayscaleEffect() = default;

std::vector<fs::path> KWinGrayscaleEffect::packageFolders(const Paths& paths) {
    std::vector<fs::path> folders{paths.dataHome() / "kwin" / "effects" / kEffectId};
    for (const auto& data : paths.dataDirs()) {
        folders.push_back(data / "kwin" / "effects" / kEffectId);
    }
    return folders;
}

bool KWinGrayscaleEffect::load() {
    bus_ = SessionBus::open();
    if (!bus_ || !bus_->hasOwner("org.kde.KWin")) {
        bus_.reset();
        return false;
    }
    return true;
}

Status KWinGrayscaleEffect::setEnabled(bool on) {
    return on ? switchOn() : switchOff();
}

Handle KWinGrayscaleEffect::observeDelayedSwitchOn(
    std::function<void(const Status& outcome)> onOutcome) {
    return delayedSwitchOn_.connect(std::move(onOutcome));
}

Status KWinGrayscaleEffect::switchOn() {
    if (retry_) {
        return Status::failure(ComposedText("KWin ne voit pas encore l’effet N&B d’OlvaneMac"));
    }
    // The correction an earlier version turned monochrome goes: our effect serves from now on.
    // Lines that kwinrc's lock keeps out wait for the next switch off; the correction is
    // unloaded all the same.
    if (earlier_.waiting()) {
        (void)earlier_.giveBack(*bus_);
    }
    ComposedText error;
    const auto loaded = effectLoaded(*bus_, &error);
    if (!loaded) {
        return Status::failure(error);
    }
    if (*loaded) {
        return Status::success();
    }
    auto attempt = attemptLoad();
    switch (attempt.kind) {
        case Attempt::Kind::loaded:
            return Status::success();
        case Attempt::Kind::failed:
            return Status::failure(attempt.why);
        case Attempt::Kind::refused:
            endDelayedSwitchOn(Status::failure(std::move(attempt.why)));
            return Status::failure(
                ComposedText("KWin ne peut pas charger l’effet N&B d’OlvaneMac"));
        case Attempt::Kind::notListedYet:
            break;
    }
    const auto package = packageOnDisk().value_or(fs::path());
    if (!loop_) {
        return Status::failure(notFoundText(package));
    }
    retryDeadline_ = loop_->now() + seconds(kPatienceSeconds);
    retry_ = loop_->every(seconds(kRetrySeconds), [this] { retry(); });
    return Status::failure("KWin ne voit pas encore l’effet N&B d’OlvaneMac, installé dans " +
                           quotedPath(package) +
                           " : nouvel essai toutes les 2 s pendant une minute");
}

KWinGrayscaleEffect::Attempt KWinGrayscaleEffect::attemptLoad() {
    ComposedText error;
    const auto supported = bus_->callForBool(effects("isEffectSupported"), kEffectId, &error);
    if (!supported) {
        return {Attempt::Kind::failed, error};
    }
    if (*supported) {
        const auto done = bus_->callForBool(effects("loadEffect"), kEffectId, &error);
        if (!done) {
            return {Attempt::Kind::failed, error};
        }
        // False as well when someone loaded it meanwhile.
        if (*done || effectLoaded(*bus_, nullptr).value_or(false)) {
            return {Attempt::Kind::loaded, {}};
        }
        return {Attempt::Kind::failed,
                "KWin n’a pas chargé l’effet « " + ComposedText(kEffectId) + " »"};
    }
    // KWin says "not supported" of an effect it does not know as well: one it lists is refused.
    const auto known =
        bus_->stringListProperty(effects("listOfEffects")).value_or(std::vector<std::string>{});
    if (std::find(known.begin(), known.end(), kEffectId) != known.end()) {
        return {Attempt::Kind::refused, unsupportedText()};
    }
    if (!packageOnDisk()) {
        return {Attempt::Kind::refused, notInstalledText()};
    }
    return {Attempt::Kind::notListedYet, {}};
}

// A wait ends once KWin loads the effect, refuses it, or the patience is spent.
void KWinGrayscaleEffect::retry() {
    auto attempt = attemptLoad();
    if (attempt.kind == Attempt::Kind::loaded) {
        retry_.cancel();
        endDelayedSwitchOn(Status::success());
        return;
    }
    if (attempt.kind == Attempt::Kind::refused) {
        retry_.cancel();
        endDelayedSwitchOn(Status::failure(std::move(attempt.why)));
        return;
    }
    if (loop_->now() >= retryDeadline_) {
        retry_.cancel();
        endDelayedSwitchOn(Status::failure(notFoundText(packageOnDisk().value_or(fs::path()))));
    }
}

void KWinGrayscaleEffect::endDelayedSwitchOn(Status outcome) {
    if (!loop_) {
        delayedSwitchOn_.emit(outcome);
        return;
    }
    outcomePost_ = loop_->post([this, outcome = std::move(outcome)] {
        outcomePost_.cancel();
        delayedSwitchOn_.emit(outcome);
    });
}

Status KWinGrayscaleEffect::switchOff() {
    retry_.cancel();
    ComposedText error;
    const auto loaded = effectLoaded(*bus_, &error);
    if (!loaded) {
        return Status::failure(error);
    }
    if (*loaded) {
        if (auto status = bus_->call(effects("unloadEffect"), kEffectId); !status) {
            return status;
        }
    }
    return earlier_.waiting() ? earlier_.giveBack(*bus_) : Status::success();
}

bool KWinGrayscaleEffect::keepsUserValues() const {
    if (earlier_.waiting()) {
        return true;
    }
    // Asked before load() as well: at a start, or in the watchdog once the application ended.
    if (bus_) {
        return effectLoaded(*bus_, nullptr).value_or(false);
    }
    const auto bus = SessionBus::open();
    return bus && effectLoaded(*bus, nullptr).value_or(false);
}

std::optional<bool> KWinGrayscaleEffect::effectLoaded(SessionBus& bus, ComposedText* error) const {
    return bus.callForBool(effects("isEffectLoaded"), kEffectId, error);
}

std::optional<fs::path> KWinGrayscaleEffect::packageOnDisk() const {
    for (const auto& folder : packageFolders_) {
        if (existsAtPath(folder / "metadata.json")) {
            return folder;
        }
    }
    return std::nullopt;
}

ComposedText KWinGrayscaleEffect::notInstalledText() const {
    if (installedPackage_ && existsAtPath(*installedPackage_ / "metadata.json")) {
        const auto share = installedPackage_->parent_path().parent_path().parent_path();
        return "L’effet N&B d’OlvaneMac est installé dans " + quotedPath(*installedPackage_) +
               ", où KWin ne le cherche pas : l’écran ne peut pas passer en gris. Installez "
               "OlvaneMac sous ~/.local ou /usr/local, ou ajoutez " +
               quotedPath(share) + " à XDG_DATA_DIRS pour la session.";
    }
    return ComposedText(
        "L’effet N&B d’OlvaneMac pour KWin n’est pas installé (kwin/effects/" +
        std::string(kEffectId) +
        " dans ~/.local/share ou les dossiers de XDG_DATA_DIRS) : l’écran ne peut pas passer en "
        "gris. Installez OlvaneMac avec scripts/install.");
}

}  // namespace olvane::platform::os
