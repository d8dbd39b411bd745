// Encoded documents read by independent programs: pandoc for Markdown and
// the fountain-js parser from npm for Fountain.
#include "tavro_format/fountain_codec.hpp"
#include "tavro_format/markdown_codec.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

namespace tavro::format {
namespace {

using namespace testing;
using nlohmann::json;
using K = ParagraphKind;

std::string run(const std::string& command) {
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return output;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  int status = ::pclose(pipe);
  if (status != 0) ADD_FAILURE() << command << " exited with " << status;
  return output;
}

std::string utf8(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) {
    if (c < 0x80)
      out += static_cast<char>(c);
    else if (c < 0x800)
      out += {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
    else
      out += {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
              static_cast<char>(0x80 | (c & 0x3F))};
  }
  return out;
}

// A paragraph as a reader sees it: its kind and its runs as text with
// emphasis flags, neighbours of equal style joined.
struct Seen {
  std::string kind;
  std::vector<std::tuple<std::string, bool, bool>> runs;
  bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& seen) {
  out << seen.kind << ":";
  for (const auto& [text, italic, bold] : seen.runs)
    out << " [" << text << (italic ? ",i" : "") << (bold ? ",b" : "") << "]";
  return out;
}

void addRun(Seen& seen, const std::string& text, bool italic, bool bold) {
  if (!seen.runs.empty() && std::get<1>(seen.runs.back()) == italic && std::get<2>(seen.runs.back()) == bold) {
    std::get<0>(seen.runs.back()) += text;
  } else {
    seen.runs.emplace_back(text, italic, bold);
  }
}

void collectInlines(const json& inlines, bool italic, bool bold, Seen& seen) {
  for (const json& node : inlines) {
    std::string type = node["t"];
    if (type == "Str")
      addRun(seen, node["c"], italic, bold);
    else if (type == "Space" || type == "SoftBreak")
      addRun(seen, " ", italic, bold);
    else if (type == "Emph")
      collectInlines(node["c"], true, bold, seen);
    else if (type == "Strong")
      collectInlines(node["c"], italic, true, seen);
    else if (type == "RawInline" && node["c"][1] == "<br>")
      addRun(seen, "\u2028", italic, bold);
  }
  // The id comment is raw HTML that pandoc drops from the text; the space before it goes too.
  if (!seen.runs.empty() && std::get<0>(seen.runs.back()).ends_with(" ")) {
    std::get<0>(seen.runs.back()).pop_back();
    if (std::get<0>(seen.runs.back()).empty()) seen.runs.pop_back();
  }
}

TEST(ExternalReaders, PandocReadsTheSameEmphasis) {
  DocumentText document({
      para("h1h1", u"The Harbour", K::heading1),
      para("aaaa", {plain(u"She said "), italic(u"never"), plain(u" and "), bold(u"meant"), plain(u" it.")}),
      para("bbbb", {format::Run{u"All of it", true, true}, plain(u", then "), italic(u"quiet"), plain(u".")}),
      para("cccc", {plain(u"Stars * and _lines_ # [x] `code` <tag> \\ stay")}),
      para("dddd", u"> not a quote"),
      para("eeee", u"1984. It was"),
      para("ffff", u"- not a list"),
      para("gggg", {bold(u"bold"), italic(u"then italic")}),
      para("h2h2", {plain(u"Part "), italic(u"two")}, K::heading2),
  });
  TempFolder temp;
  writeFile(temp.file("doc.md"), markdown::encode(document));
  json ast = json::parse(run("pandoc -f commonmark -t json '" + temp.file("doc.md") + "'"));
  std::vector<Seen> read;
  for (const json& block : ast["blocks"]) {
    Seen seen;
    if (block["t"] == "Header") {
      seen.kind = "heading" + std::to_string(block["c"][0].get<int>());
      collectInlines(block["c"][2], false, false, seen);
    } else if (block["t"] == "Para") {
      seen.kind = "body";
      collectInlines(block["c"], false, false, seen);
    } else {
      seen.kind = block["t"];
    }
    read.push_back(seen);
  }
  std::vector<Seen> expected;
  for (const Paragraph& p : document.paragraphs()) {
    Seen seen{std::string(paragraphKindName(p.kind())), {}};
    for (const format::Run& r : p.runs()) addRun(seen, utf8(r.text), r.italic, r.bold);
    expected.push_back(seen);
  }
  EXPECT_EQ(read, expected);
}

std::string fountainJs() { return std::string(TAVRO_DEPS_DIR) + "/fountain-js/node_modules/fountain-js"; }

TEST(ExternalReaders, FountainJsReadsTheSameElements) {
  ASSERT_TRUE(std::filesystem::exists(fountainJs())) << "fountain-js is missing: run scripts/setup-deps";
  // Each paragraph with the element fountain-js has for it. Fountain has no
  // shots or prose, and a cue without speech is no cue: those are action.
  struct Element {
    Paragraph paragraph;
    std::string token;
  };
  const std::vector<Element> elements = {
      {para("a1", u"INT. HARBOUR - NIGHT", K::sceneHeading), "scene_heading"},
      {para("a2", u"the roof", K::sceneHeading), "scene_heading"},
      {para("a3", u"Rain on the water.", K::action), "action"},
      {para("a4", u"BANG", K::action), "action"},
      {para("a5", u"ANNA", K::character), "character"},
      {para("a6", u"quietly", K::parenthetical), "parenthetical"},
      {para("a7", u"Is anyone there?", K::dialogue), "dialogue"},
      {para("a8", u"tom", K::character), "character"},
      {para("a9", u"Only me.", K::dialogue), "dialogue"},
      {para("b0", u"(beat)", K::dialogue), "dialogue"},
      {para("b1", u"fade to black", K::transition), "transition"},
      {para("b2", u"CUT TO:", K::transition), "transition"},
      {para("b3", u"Act Two", K::heading2), "section"},
      {para("b4", Runs{}, K::sceneBreak), "page_break"},
      {para("b5", u"...and then", K::action), "action"},
      {para("b6", u"CLOSE ON THE DOOR", K::shot), "action"},
      {para("b7", u"A note in prose.", K::body), "action"},
      {para("b8", u"BOB", K::character), "action"},
  };
  // Known differences: fountain-js matches a parenthetical and a page break
  // against the whole line, so the id note at its end makes it read them as
  // dialogue and action. Tavro reads both back by their own rules.
  const std::map<std::string, std::string> readOtherwise = {{"a6", "dialogue"}, {"b4", "action"}};

  std::vector<Paragraph> paragraphs;
  std::vector<std::string> expected;
  for (const Element& element : elements) {
    paragraphs.push_back(element.paragraph);
    auto known = readOtherwise.find(element.paragraph.id());
    expected.push_back(known == readOtherwise.end() ? element.token : known->second);
  }
  TempFolder temp;
  const std::string encoded = fountain::encode(DocumentText(paragraphs));
  writeFile(temp.file("script.fountain"), encoded);
  writeFile(temp.file("read.js"),
            "const { Fountain } = require(process.argv[2]);\n"
            "const text = require('fs').readFileSync(process.argv[3], 'utf8');\n"
            "for (const t of new Fountain().parse(text, true).tokens) {\n"
            "  const lines = t.text === undefined ? 1 : t.text.split('\\n').length;\n"
            "  for (let i = 0; i < lines; ++i) console.log(t.type);\n"
            "}\n");
  std::string tokens =
      run("node '" + temp.file("read.js") + "' '" + fountainJs() + "' '" + temp.file("script.fountain") + "'");
  // fountain-js joins the lines of one speech into one token, so it prints a
  // token once for each line it holds: one line is one paragraph. Markers
  // around dialogue blocks stand for no line.
  const std::set<std::string> markers = {"dialogue_begin", "dialogue_end"};
  std::vector<std::string> read;
  std::istringstream lines(tokens);
  for (std::string token; std::getline(lines, token);) {
    if (!markers.contains(token)) read.push_back(token);
  }
  EXPECT_EQ(read, expected) << encoded;
}

}  // namespace
}  // namespace tavro::format
