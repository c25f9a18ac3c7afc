#pragma once

#include <gtest/gtest.h>

#include <string>

namespace olvane::test {

class GuestCase;

// The guest's display as QMP's screendump shows it, judged grey or in colour; each picture kept
// in the build's artefacts.
class GuestScreen {
  public:
    explicit GuestScreen(GuestCase& guestCase) : case_(guestCase) {}

    // Until the display, lit, shows no colour at all (grey) or a few windows' worth; a failure
    // lists every state seen, with when, and what OlvaneMac wrote.
    ::testing::AssertionResult shows(bool grey, const std::string& name);

  private:
    GuestCase& case_;
};

}  // namespace olvane::test
