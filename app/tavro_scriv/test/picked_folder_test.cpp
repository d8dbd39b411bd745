#include "tavro_scriv/picked_folder.hpp"

#include "package_fixture.hpp"

#include <gtest/gtest.h>

#include <future>

namespace tavro::scriv {
namespace {

namespace fs = std::filesystem;

// Where a pick led, relative to base, or the refusal's words.
std::string outcomeOf(platform::Task<fs::path>& finding, const fs::path& base) {
  try {
    return platform::testing::waitUntilDone(finding).lexically_relative(base).generic_string();
  } catch (const ScrivPickException& refusal) {
    return refusal.what();
  }
}

// Each pick leads where it leads, or is refused word for word, whether the
// folder is looked into on a worker or in the calling thread; with a worker,
// nothing is looked into on the caller's loop while the worker is busy.
TEST(PickedFolder, LeadsToItsPackageOnTheWorkerItIsGiven) {
  test::PackageFolder package;  // <base>/Novel.scriv
  const fs::path base = package.root().parent_path();
  package.write("Novel.scrivx", "binder").write("Older.scriv/Older.scrivx", "binder");
  const auto writeBeside = [&](const std::string& path) {
    fs::create_directories((base / path).parent_path());
    std::ofstream(base / path) << "x";
  };
  writeBeside("Two/A.scriv/A.scrivx");
  writeBeside("Two/B.scriv/B.scrivx");
  writeBeside("Loud/DRAFT.SCRIV/DRAFT.SCRIVX");
  writeBeside("Loud/notes.txt");
  writeBeside("Plain/notes.txt");
  writeBeside("AFile.scriv");  // a file, not a package folder
  const struct {
    std::string picked;
    std::string outcome;
  } cases[] = {
      {"Novel.scriv", "Novel.scriv"},
      {"Novel.scriv/", "Novel.scriv"},
      {"", "Novel.scriv"},  // its own .scriv folder; a file named so is no package
      {"Loud", "Loud/DRAFT.SCRIV"},
      {"Two/A.scriv/../B.scriv", "Two/B.scriv"},
      {"Plain", "Plain"},  // its check says what is missing
      {"Two", "This folder holds 2 Scrivener projects. Choose the one to import."},
      {"Gone", "Tavro can’t find that folder any more."},
      {"AFile.scriv", "Tavro can’t find that folder any more."},
  };
  const auto worker = std::make_shared<platform::Worker>("picked-folder-test");
  std::promise<void> release;
  auto holding =
      worker->run([gate = release.get_future().share()](const platform::CancellationToken&) { gate.wait(); });
  std::vector<platform::Task<fs::path>> findings;
  for (const auto& c : cases) findings.push_back(findPackageFolder((base / c.picked).string(), worker));
  platform::testing::runUntilIdle();
  for (std::size_t i = 0; i < findings.size(); ++i) EXPECT_FALSE(findings[i].isDone()) << cases[i].picked;

  release.set_value();
  for (std::size_t i = 0; i < findings.size(); ++i) {
    const auto& c = cases[i];
    EXPECT_EQ(outcomeOf(findings[i], base), c.outcome) << c.picked;
    auto here = findPackageFolder((base / c.picked).string());
    EXPECT_EQ(outcomeOf(here, base), c.outcome) << c.picked << " without a worker";
  }
  platform::testing::waitUntilDone(holding);
}

}  // namespace
}  // namespace tavro::scriv
