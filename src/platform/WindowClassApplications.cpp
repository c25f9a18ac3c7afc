#include "platform/WindowClassApplications.h"

#include "platform/AsciiCase.h"

namespace olvane::platform {
namespace {

// When each folder that may hold entries last changed, and how many names it holds: an entry
// added, removed or renamed changes both (the count even within the clock's granularity), and
// editors save by renaming over.
using Stamp = std::vector<std::pair<std::filesystem::file_time_type, std::size_t>>;

void addFolderStamps(const std::filesystem::path& folder, int depth, Stamp& stamp) {
    std::error_code ec;
    const auto changed = std::filesystem::last_write_time(folder, ec);
    if (ec) {
        stamp.emplace_back();
        return;
    }
    std::vector<std::filesystem::path> subfolders;
    std::size_t names = 0;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        ++names;
        if (depth < DesktopApplicationFiles::kMaximumDepth && it->is_directory(ec)) {
            subfolders.push_back(it->path());
        }
    }
    stamp.emplace_back(changed, names);
    for (const auto& subfolder : subfolders) {
        addFolderStamps(subfolder, depth + 1, stamp);
    }
}

Stamp folderStamp(const std::vector<std::filesystem::path>& folders) {
    Stamp stamp;
    for (const auto& folder : folders) {
        addFolderStamps(folder, 0, stamp);
    }
    return stamp;
}

}  // namespace

bool WindowClassApplications::foldersChanged() const {
    return folderStamp(files_.folders()) != stamp_;
}

WindowClassApplications::WindowClassApplications(std::vector<std::filesystem::path> folders)
    : files_(std::move(folders)) {}

template <typename Match>
std::optional<std::string> WindowClassApplications::lookUp(const Match& match) {
    if (!read_ || (!match() && foldersChanged())) {
        readEntries();
    }
    return match();
}

std::optional<std::string> WindowClassApplications::entryNamed(std::string_view id) {
    if (id.empty()) {
        return std::nullopt;
    }
    return lookUp([&] { return matchId(id); });
}

std::optional<std::string> WindowClassApplications::applicationId(std::string_view windowClass,
                                                                  std::string_view instance) {
    if (windowClass.empty() && instance.empty()) {
        return std::nullopt;
    }
    return lookUp([&] { return matchClass(windowClass, instance); });
}

std::optional<std::string> WindowClassApplications::matchId(std::string_view id) const {
    return findIn({{&idById_, false}, {&idByFoldedId_, true}}, {id});
}

std::optional<std::string> WindowClassApplications::matchClass(std::string_view windowClass,
                                                               std::string_view instance) const {
    return findIn({{&idByStartupClass_, false},
                   {&idByFoldedStartupClass_, true},
                   {&idById_, false},
                   {&idByFoldedId_, true}},
                  {windowClass, instance});
}

// The first name found, index by index: each index keyed as written, or folded.
std::optional<std::string> WindowClassApplications::findIn(
    std::initializer_list<std::pair<const Index*, bool>> indexes,
    std::initializer_list<std::string_view> names) {
    for (const auto& [index, folded] : indexes) {
        for (const auto name : names) {
            if (name.empty()) {
                continue;
            }
            const auto key = folded ? asciiLowercased(name) : std::string(name);
            if (const auto found = index->find(key); found != index->end()) {
                return found->second;
            }
        }
    }
    return std::nullopt;
}

void WindowClassApplications::readEntries() {
    read_ = true;
    stamp_ = folderStamp(files_.folders());
    for (auto* index : {&idByStartupClass_, &idByFoldedStartupClass_, &idById_, &idByFoldedId_}) {
        index->clear();
    }
    for (const auto& file : files_.list()) {
        if (const auto startupClass = file.keys.value("StartupWMClass"); !startupClass.empty()) {
            idByStartupClass_.emplace(startupClass, file.id);
            idByFoldedStartupClass_.emplace(asciiLowercased(startupClass), file.id);
        }
        idById_.emplace(file.id, file.id);
        idByFoldedId_.emplace(asciiLowercased(file.id), file.id);
    }
}

}  // namespace olvane::platform
