#pragma once

#include "tavro/data/project_session.hpp"

#include <tavro_platform/testing/fake_clock.hpp>
#include <tavro_platform/testing/loop.hpp>

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>

// A real project library (SQLite file and project folders) in a fresh
// folder per test, for the state holders that pick projects.
namespace tavro::bloc::testing {

using platform::testing::await;

class TestLibrary {
 public:
  TestLibrary() = default;
  ~TestLibrary() { std::filesystem::remove_all(folder); }

  data::ProjectSummary create(const std::string& title) {
    auto summary = await(repository.create(title, format::ProjectType::novel));
    clock.advance(std::chrono::seconds(2));  // so that "latest opened" tells projects apart
    return summary;
  }

  static std::filesystem::path freshFolder() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    auto path = std::filesystem::temp_directory_path() /
                ("tavro-shell-" + std::to_string(getpid()) + "-" + test->test_suite_name() + "-" + test->name());
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path;
  }

  std::filesystem::path folder = freshFolder();
  data::AppDatabase database{(folder / "tavro.sqlite").string()};
  platform::testing::FakeClock clock;
  data::ProjectRepository repository{database, (folder / "projects").string(), clock};
  data::ProjectSession session{repository};
};

}  // namespace tavro::bloc::testing
