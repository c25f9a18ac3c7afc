#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace olvane::test {

// Variables of this process's environment changed for a while: each goes back to what it was,
// in the reverse order, at restore() or at the end of the object.
class SavedEnvironment {
  public:
    SavedEnvironment() = default;
    ~SavedEnvironment() { restore(); }
    SavedEnvironment(const SavedEnvironment&) = delete;
    SavedEnvironment& operator=(const SavedEnvironment&) = delete;

    void set(const char* name, const std::string& value);
    void unset(const char* name);
    void restore();

  private:
    void save(const char* name);

    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace olvane::test
