#pragma once

#include <filesystem>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/DesktopApplicationFiles.h"

namespace olvane::platform {

// The desktop entries a running window is matched against, as desktop shells match them. Case is
// folded wherever a desktop's own match folds it, since compositors report classes and IDs in
// their own case (KWin 5 lowercases an Xwayland window's class). The entries are read on the first
// lookup, and again when a lookup finds nothing and the folders changed.
class WindowClassApplications {
  public:
    explicit WindowClassApplications(std::vector<std::filesystem::path> folders);

    // The ID of the entry that `id` names (an application ID, a compositor's desktop-file ID),
    // as written, else ignoring case; nothing when it names none.
    std::optional<std::string> entryNamed(std::string_view id);
    // The entry of a window's WM_CLASS (or Wayland app_id) class and instance: the one whose
    // StartupWMClass is the class or the instance, else the one whose ID is; each as written,
    // then ignoring case. Nothing when no entry matches.
    std::optional<std::string> applicationId(std::string_view windowClass,
                                             std::string_view instance);

  private:
    using Index = std::map<std::string, std::string, std::less<>>;

    template <typename Match>
    std::optional<std::string> lookUp(const Match& match);
    std::optional<std::string> matchClass(std::string_view windowClass,
                                          std::string_view instance) const;
    std::optional<std::string> matchId(std::string_view id) const;
    static std::optional<std::string> findIn(
        std::initializer_list<std::pair<const Index*, bool>> indexes,
        std::initializer_list<std::string_view> names);
    void readEntries();
    bool foldersChanged() const;

    DesktopApplicationFiles files_;
    bool read_ = false;
    // The first entry found wins each key.
    Index idByStartupClass_;
    Index idByFoldedStartupClass_;
    Index idById_;
    Index idByFoldedId_;
    std::vector<std::pair<std::filesystem::file_time_type, std::size_t>> stamp_;
};

}  // namespace olvane::platform
