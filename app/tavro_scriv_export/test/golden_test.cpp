// The standard fixture's binder file against one written out by hand: a
// fixed clock, and a random source that gives each byte of the n-th UUID
// the value n, so every UUID is known and distinct: the first
// 00000000-0000-4000-8000-000000000000, the second
// 01010101-0101-4101-8101-010101010101.
#include "export_fixture.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace tavro::scriv_export {
namespace {

using namespace testing;

std::string golden(const std::string& name) {
  std::ifstream in(std::string(TAVRO_SCRIV_GOLDEN_DIR) + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ScrivGoldenTest, TheNovelsBinderFileIsTheOneWrittenByHand) {
  ExportFixture project;
  project.fill();
  int drawn = 0;
  ScrivExporter exporter([] { return std::chrono::system_clock::from_time_t(1772701622); },
                         [&] { return static_cast<std::uint8_t>(drawn++ / 16); });
  const ScrivExportResult result = waitUntilDone(exporter.exportPackage(*project.folder));
  const std::string expected = golden("novel.scrivx");
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(project.fileText(result, "The Road.scrivx"), expected);
}

}  // namespace
}  // namespace tavro::scriv_export
