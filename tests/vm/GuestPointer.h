#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "support/GuestMachine.h"

namespace olvane::test {

// The pointer and the wheel as the window in front saw them: the guest's mouse moved and its
// wheel turned from outside (QMP), their travel read from what the window told. The medium
// turtle: the pointer ÷8, the wheel ÷2.
class GuestPointer {
  public:
    explicit GuestPointer(GuestMachine& machine) : machine_(machine) {}

    // 200 px across, `direction` ±1; 25 px slowed.
    ::testing::AssertionResult travels(const std::string& window, int direction, bool slowed);
    // 8 notches; 4 slowed.
    ::testing::AssertionResult turns(const std::string& window, bool slowed);

  private:
    struct Seen {
        double x = 0;
        double wheel = 0;
    };
    std::optional<Seen> over(const std::string& window);
    // `wanted` of what `measure` reads once `act` moved the mouse, held for a while; a failure
    // lists every value seen.
    ::testing::AssertionResult reaches(const std::string& window, const char* what,
                                       const std::function<bool()>& act,
                                       const std::function<double(const Seen&)>& measure,
                                       double wanted);

    GuestMachine& machine_;
};

}  // namespace olvane::test
