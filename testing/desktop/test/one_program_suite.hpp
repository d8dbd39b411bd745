#pragma once

#include <gtest/gtest.h>

#include "tavro_desktop/desktop_driver.hpp"
#include "tavro_desktop/library.hpp"

#include <memory>

namespace tavro::desktop {

// One program for a whole suite, on a library holding the novel "Harbour
// Lights", started once and closed after the suite's last test. Each suite
// (the class deriving from it) has a program of its own.
template <typename Suite>
class OneProgramSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    home = std::make_unique<ScratchHome>();
    makeLibraryWithProject(home->path(), "Harbour Lights");
    program = std::make_unique<Program>(*home);
    program->activate();
  }
  static void TearDownTestSuite() {
    program.reset();
    home.reset();
  }

  static inline std::unique_ptr<ScratchHome> home;
  static inline std::unique_ptr<Program> program;
};

// A case that failed may leave a menu, a sheet or the keyboard anywhere:
// the next one starts on the program started afresh.
inline void startAfreshAfterAFailure(std::unique_ptr<Program>& program, ScratchHome& home) {
  if (!::testing::Test::HasFailure()) return;
  if (program->running()) program->kill();
  program = std::make_unique<Program>(home);
  program->activate();
}

}  // namespace tavro::desktop
