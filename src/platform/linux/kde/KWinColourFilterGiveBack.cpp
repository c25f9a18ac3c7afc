#include "platform/linux/kde/KWinColourFilterGiveBack.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "platform/FileIO.h"
#include "platform/linux/kde/KConfigFileLock.h"
#include "platform/linux/kde/KConfigText.h"

namespace olvane::platform::os {
namespace {

namespace fs = std::filesystem;

constexpr const char* kEffect = "colorblindnesscorrection";
constexpr const char* kGroup = "Effect-colorblindnesscorrection";

// The lines an earlier version wrote: mode 3 is monochrome, at full strength.
struct OurEntry {
    const char* key;
    const char* value;
};
constexpr OurEntry kEntries[] = {{"Mode", "3"}, {"Intensity", "1.0"}};

BusMethod effects(const char* member) {
    return {"org.kde.KWin", "/Effects", "org.kde.kwin.Effects", member};
}

std::vector<std::string> ourKeys() {
    std::vector<std::string> keys;
    for (const auto& entry : kEntries) {
        keys.emplace_back(entry.key);
    }
    return keys;
}

// The text of kwinrc; empty when there is none, nullopt when it cannot be read.
std::optional<std::string> readKwinrc(const fs::path& kwinrc, Status& failure) {
    if (!existsAtPath(kwinrc)) {
        return std::string();
    }
    ComposedText error;
    auto text = readWholeFile(kwinrc, &error);
    if (!text) {
        failure = Status::failure(error);  // it names the file already
    }
    return text;
}

// The file a rewrite replaces: the target of a link (dotfiles often are), so the link stays.
fs::path writtenFile(const fs::path& kwinrc) {
    std::error_code ec;
    if (fs::is_symlink(kwinrc, ec)) {
        auto target = fs::canonical(kwinrc, ec);
        if (!ec) {
            return target;
        }
    }
    return kwinrc;
}

mode_t permissionsOr(const fs::path& file, mode_t fallback) {
    struct stat status {};
    return ::stat(file.c_str(), &status) == 0 ? (status.st_mode & 07777) : fallback;
}

}  // namespace

KWinColourFilterGiveBack::KWinColourFilterGiveBack(const Paths& paths, RunLoop* loop,
                                                   FileWatcher* files,
                                                   std::chrono::milliseconds lockWait)
    : kwinrc_(paths.configHome() / "kwinrc"),
      saved_(paths.dataFolder() / "kwin-colour-filter-saved.json", files),
      loop_(loop),
      lockWait_(lockWait) {}

Status KWinColourFilterGiveBack::giveBack(SessionBus& kwin) {
    const auto values = saved_.read();
    if (!values) {
        return Status::success();
    }
    if (auto status = restore(kwin, *values); !status) {
        // Colour all the same where the effect was not the user's: unloading it needs no lock.
        // The lines stay saved for the next attempt.
        if (!json::boolMember(*values, "effectLoaded").value_or(false)) {
            (void)kwin.call(effects("unloadEffect"), kEffect);
        }
        return status;
    }
    return saved_.discard();
}

Handle KWinColourFilterGiveBack::whenMayBeGivenBack(std::function<void()> retry) {
    if (!loop_ || !lockedOut_ || !saved_.exist()) {
        return {};
    }
    return loop_->every(seconds(kLockRetrySeconds), [file = *lockedOut_, retry = std::move(retry)] {
        if (!kconfigFileLockHeld(file)) {
            retry();
        }
    });
}

Status KWinColourFilterGiveBack::restore(SessionBus& kwin, const Json& values) {
    // The file the lines were taken from, even when this process sees another configuration
    // folder (the watchdog, started by the service manager).
    const fs::path kwinrc = json::stringMember(values, "kwinrc").value_or(kwinrc_.string());
    const auto found = values.find("entries");
    const Json entries = found != values.end() ? *found : Json::object();
    const bool groupExisted = json::boolMember(values, "groupExisted").value_or(false);
    const auto putBack = [&entries, groupExisted](std::string text) {
        for (const auto& entry : kEntries) {
            // Changed by the user while the screen was grey: their newer choice stays.
            if (kconfig::entry(text, kGroup, entry.key) == entry.value) {
                text = kconfig::withEntry(text, kGroup, entry.key,
                                          json::stringMember(entries, entry.key));
            }
        }
        return groupExisted ? text : kconfig::withoutEmptyGroup(text, kGroup);
    };
    const bool kwinrcExisted = json::boolMember(values, "kwinrcExisted").value_or(true);
    if (auto status = editKwinrc(kwin, kwinrc, putBack, !kwinrcExisted); !status) {
        return status;
    }
    const bool loaded = json::boolMember(values, "effectLoaded").value_or(false);
    return kwin.call(effects(loaded ? "reconfigureEffect" : "unloadEffect"), kEffect);
}

Status KWinColourFilterGiveBack::editKwinrc(SessionBus& kwin, const fs::path& kwinrc,
                                            const std::function<std::string(std::string)>& edit,
                                            bool removeWhenEmpty) {
    const auto file = writtenFile(kwinrc);
    if (auto folder = ensurePrivateFolder(file.parent_path()); !folder) {
        return folder;
    }
    // KDE's programs save kwinrc under this lock: none of their saves falls between our read
    // and our write, to be lost.
    auto failure = Status::success();
    auto lock = lockKConfigFile(file, lockWait_, failure);
    lockedOut_ = lock ? std::nullopt : std::optional(file);
    if (!lock) {
        return failure;
    }
    const auto text = readKwinrc(kwinrc, failure);
    if (!text) {
        return failure;
    }
    const auto edited = edit(*text);
    if (existsAtPath(kwinrc) ? edited == *text : edited.empty()) {
        return Status::success();
    }
    if (edited.empty() && removeWhenEmpty) {
        if (std::remove(kwinrc.c_str()) != 0 && errno != ENOENT) {
            return errnoFailure("Impossible de supprimer " + quotedPath(kwinrc), errno);
        }
    } else if (auto status =
                   writeFileAtomically(file, edited, permissionsOr(file, kPrivateFileMode));
               !status) {
        return status;
    }
    lock.cancel();
    // KWin keeps kwinrc in memory: without the notice it would apply the effect's old lines.
    (void)kwin.notifyConfigChanged("kwinrc", kGroup, ourKeys());
    return Status::success();
}

}  // namespace olvane::platform::os
