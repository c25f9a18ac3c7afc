#include "support/SavedEnvironment.h"

#include <cstdlib>

namespace olvane::test {

void SavedEnvironment::set(const char* name, const std::string& value) {
    save(name);
    ::setenv(name, value.c_str(), 1);
}

void SavedEnvironment::unset(const char* name) {
    save(name);
    ::unsetenv(name);
}

void SavedEnvironment::restore() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
        if (it->second) {
            ::setenv(it->first.c_str(), it->second->c_str(), 1);
        } else {
            ::unsetenv(it->first.c_str());
        }
    }
    saved_.clear();
}

void SavedEnvironment::save(const char* name) {
    const char* value = std::getenv(name);
    saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
}

}  // namespace olvane::test
