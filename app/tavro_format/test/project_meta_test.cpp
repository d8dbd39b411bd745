/*
 * Pins how ProjectMeta reads and writes project.json, and which files a new project starts with.
 * The metadata tests send JSON through fromJson, check the fields, then compare toJson, because
 * both directions normalise what passes through them. The creation test makes a project of each
 * listed type in a MemoryBackend under a fixed clock, replaces its random ids by numbered ones and
 * compares the text with reference files on disk.
 */
#include "tavro_format/errors.hpp"
#include "tavro_format/memory_backend.hpp"
#include "tavro_format/project_folder.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

namespace tavro::format {
namespace {

using namespace testing;
using nlohmann::json;

TEST(ProjectMeta, AMinimalFileReadsWithTheDefaults) {
  ProjectMeta meta = ProjectMeta::fromJson({{"id", "p"}, {"title", "T"}, {"createdAt", "2024-01-01T00:00:00.000Z"}});
  EXPECT_EQ(meta.type, ProjectType::novel);
  EXPECT_EQ(meta.formatVersion, 1);
  EXPECT_TRUE(meta.labels.empty() && meta.statuses.empty() && meta.sheets.empty());
  EXPECT_EQ(meta.projectTarget, std::nullopt);
  EXPECT_EQ(meta.sceneSeparator, "\u2042");
  json written = meta.toJson();
  EXPECT_EQ(written["targets"], (json{{"unit", "words"}}));
  EXPECT_FALSE(written.contains("sheets"));
  EXPECT_FALSE(written.contains("author"));
}

TEST(ProjectMeta, ReadsTypesColoursAndTargets) {
  json file = {{"id", "p"},
               {"title", "T"},
               {"createdAt", "2024-01-01T00:00:00Z"},
               {"type", "stage_play"},
               {"labels", {{{"id", "red"}, {"name", "Red"}, {"color", "#A33B2B"}}}},
               {"targets", {{"project", 120.7}, {"session", 3}, {"unit", "words"}}}};
  ProjectMeta meta = ProjectMeta::fromJson(file);
  EXPECT_EQ(meta.type, ProjectType::stagePlay);
  // A colour without alpha reads as opaque: #A33B2B gains 0xFF as its top byte. Writing drops that
  // byte and gives lower-case digits.
  EXPECT_EQ(meta.labels[0].color, 0xFFA33B2Bu);
  EXPECT_EQ(meta.projectTarget, 120);
  json written = meta.toJson();
  EXPECT_EQ(written["labels"][0]["color"], "#a33b2b");
  // The unit follows the project type, so the file's "words" becomes "pages" for a stage play, and
  // the target 120.7 has lost its fraction.
  EXPECT_EQ(written["targets"], (json{{"project", 120}, {"session", 3}, {"unit", "pages"}}));
  EXPECT_EQ(projectTypeFromWire("poem"), ProjectType::novel);
  EXPECT_EQ(ProjectMeta::fromJson(written), meta);
}

// A title written into the file by hand once reached every screen as it
// stood: a million characters laid out for seconds, printed over the rail,
// with an escape sequence and a mark that turns the text round. It reads
// as a line the author can read, of a bounded length, and is written so.
TEST(ProjectMeta, AHandWrittenTitleReadsAsABoundedReadableLine) {
  struct Case {
    const char* name;
    std::string written;
    std::string read;
  };
  const std::string bound(ProjectMeta::maxTitleLength, 'x');
  // The first case loses the turning mark and the escape character but keeps "[31m", and those
  // four characters count towards the bound, hence substr(4). The wave needs two UTF-16 units
  // where one is left, so it is dropped whole.
  const std::vector<Case> cases{
      {"a million characters after marks", "\u202e\x1b[31m" + std::string(1'000'000, 'x'), "[31m" + bound.substr(4)},
      {"controls inside", "Harbour\nLights\tTwo", "Harbour Lights Two"},
      {"isolates and spaces at the ends", "  \u2067Salt\u2069 Roads\u202c ", "Salt Roads"},
      {"cut where a surrogate pair starts", std::string(ProjectMeta::maxTitleLength - 1, 'a') + "\U0001F30A",
       std::string(ProjectMeta::maxTitleLength - 1, 'a')},
      {"a plain title", "The Long Way Home", "The Long Way Home"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProjectMeta meta =
        ProjectMeta::fromJson({{"id", "p"}, {"title", c.written}, {"createdAt", "2024-01-01T00:00:00Z"}});
    // Compared inside EXPECT_TRUE so that a failure prints at most 80 bytes, not a million
    // characters.
    EXPECT_TRUE(meta.title == c.read) << meta.title.substr(0, 80);
    ProjectMeta renamed = meta;
    // Set on the struct, past fromJson, so toJson has to clean the title itself.
    renamed.title = c.written;
    EXPECT_TRUE(renamed.toJson()["title"] == c.read) << "written as it reads";
  }
}

TEST(ProjectMeta, RefusesMissingAndMistypedKeys) {
  const json cases[] = {
      {{"title", "T"}, {"createdAt", "2024-01-01T00:00:00Z"}},
      {{"id", 5}, {"title", "T"}, {"createdAt", "2024-01-01T00:00:00Z"}},
      {{"id", "p"}, {"title", "T"}, {"createdAt", "soon"}},
      {{"id", "p"}, {"title", "T"}, {"createdAt", "2024-01-01T00:00:00Z"}, {"labels", {{{"id", "x"}}}}},
      {{"id", "p"}, {"title", "T"}, {"createdAt", "2024-01-01T00:00:00Z"}, {"sheets", {{"character", "Role"}}}},
  };
  for (const json& file : cases) EXPECT_THROW(ProjectMeta::fromJson(file), FormatException) << file.dump();
}

// A file that cannot be opened gives an empty string, so a wrong name shows up as a failed
// comparison. Binary mode keeps line ends as stored.
std::string goldenFile(const std::string& name) {
  std::ifstream in(std::string(TAVRO_FORMAT_GOLDEN_DIR) + "/" + name, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// Random ids become their order of appearance, so that files compare.
std::string withStableIds(std::string text) {
  // Matches whole words of 8 or 12 lower-case hex digits; the word boundaries keep a run of 10
  // from matching in part.
  static const std::regex id("\\b[0-9a-f]{8}(?:[0-9a-f]{4})?\\b");
  std::map<std::string, std::string> names;
  std::string out;
  auto begin = std::sregex_iterator(text.begin(), text.end(), id);
  std::size_t last = 0;
  for (auto match = begin; match != std::sregex_iterator(); ++match) {
    // A repeated id keeps the name it got first, so references within one file still compare. The
    // map lives for one call, so numbering restarts at ID1 in each file and does not link ids
    // across files.
    auto [entry, added] = names.try_emplace(match->str(), "ID" + std::to_string(names.size() + 1));
    out += text.substr(last, match->position() - last) + entry->second;
    last = match->position() + match->length();
  }
  return out + text.substr(last);
}

class NewProjectFiles : public ::testing::TestWithParam<ProjectType> {};

TEST_P(NewProjectFiles, MatchTheirReferenceFiles) {
  auto backend = std::make_shared<MemoryBackend>();
  UtcTime created = parseUtcTime("2024-05-01T09:30:00.250Z");
  auto project = runUntilDone(ProjectFolder::create(backend, "Night Train", GetParam(), [=] { return created; }));
  std::string type(projectTypeWire(GetParam()));
  EXPECT_EQ(withStableIds(stringOf(backend->files().at("project.json"))), goldenFile(type + ".project.json"));
  EXPECT_EQ(withStableIds(stringOf(backend->files().at("structure.json"))), goldenFile(type + ".structure.json"));
  // The first text's path depends on the type as well as the id; at() throws if create did not
  // write that file.
  EXPECT_EQ(stringOf(backend->files().at(ProjectTemplate::textPath(project.firstTextId, GetParam()))), "");
}

INSTANTIATE_TEST_SUITE_P(Types, NewProjectFiles,
                         ::testing::Values(ProjectType::novel, ProjectType::shortStory, ProjectType::nonfiction,
                                           ProjectType::screenplay, ProjectType::stagePlay),
                         [](const auto& info) { return std::string(projectTypeWire(info.param)); });

}  // namespace
}  // namespace tavro::format
