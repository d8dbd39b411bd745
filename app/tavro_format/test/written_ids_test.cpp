#include "tavro_format/fountain_codec.hpp"
#include "tavro_format/markdown_codec.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace tavro::format {
namespace {

// How one codec writes a paragraph of action or prose with and without its id.
struct Codec {
  const char* name;
  DocumentText (*decode)(std::string_view);
  std::string (*line)(const std::string& text, const std::string& id);
};

std::string markdownLine(const std::string& text, const std::string& id) {
  return id.empty() ? text : text + " <!-- p:" + id + " -->";
}

std::string fountainLine(const std::string& text, const std::string& id) {
  return id.empty() ? text : text + " [[p:" + id + "]]";
}

const Codec codecs[] = {
    {"Markdown", markdown::decode, markdownLine},
    {"Fountain", fountain::decode, fountainLine},
};

std::string fileOf(const Codec& codec, const std::vector<std::pair<std::string, std::string>>& lines) {
  std::string file;
  for (const auto& [text, id] : lines) file += codec.line(text, id) + "\n\n";
  return file;
}

// A paragraph without an id draws one from its words; an id written in the
// file is the paragraph's own wherever it stands, also after paragraphs that
// came without one and would have drawn it: those draw around every id the
// file carries.
TEST(WrittenIds, StayWithTheirParagraphsWhereverTheyStand) {
  struct Case {
    const char* name;
    std::vector<std::string> without;  // paragraphs without ids, first in the file
    // Paragraphs written after them, each with the id that the paragraph
    // without one at that index draws when the file holds no ids at all.
    std::vector<std::pair<std::string, std::size_t>> written;
  };
  const Case cases[] = {
      {"AfterALineRepeated",
       {"Tom went home.", "Tom went home.", "Tom went home."},
       {{"Tom stayed.", 0}, {"Tom left.", 2}}},
      {"AfterOneLine", {"Tom went home."}, {{"Tom stayed.", 0}}},
      {"AfterDifferentLines", {"Rain.", "Wind.", "Snow."}, {{"Sun.", 1}}},
      {"TwiceAfter", {"Tom went home.", "Tom went home."}, {{"Tom stayed.", 1}, {"Tom sat.", 1}}},
  };
  for (const Codec& codec : codecs) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(codec.name) + "." + c.name);
      std::vector<std::pair<std::string, std::string>> lines;
      for (const std::string& text : c.without) lines.emplace_back(text, "");
      const DocumentText alone = codec.decode(fileOf(codec, lines));
      ASSERT_EQ(alone.paragraphs().size(), c.without.size());
      for (const auto& [text, drawnAt] : c.written) lines.emplace_back(text, alone.paragraphs()[drawnAt].id());

      const std::string file = fileOf(codec, lines);
      const DocumentText read = codec.decode(file);
      ASSERT_EQ(read.paragraphs().size(), lines.size());
      EXPECT_EQ(read.ids().size(), lines.size()) << "two paragraphs share an id";
      std::set<std::string> seen;
      for (std::size_t i = c.without.size(); i < lines.size(); ++i) {
        const std::string& id = lines[i].second;
        // The first paragraph to carry an id keeps it; a second draws another.
        if (seen.insert(id).second) {
          EXPECT_EQ(read.paragraphs()[i].id(), id) << lines[i].first;
        } else {
          EXPECT_NE(read.paragraphs()[i].id(), id) << lines[i].first;
        }
      }
      EXPECT_EQ(codec.decode(file), read) << "the file reads otherwise a second time";
    }
  }
}

}  // namespace
}  // namespace tavro::format
