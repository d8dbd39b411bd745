#include "tavro_export/fountain.hpp"

#include <optional>

#include "script_elements.hpp"
#include "tavro_export/emphasis.hpp"
#include "tavro_export/text_utils.hpp"
#include "tavro_platform/text/regex.hpp"
#include "tavro_platform/text/text_case.hpp"

namespace tavro::exporting {

using platform::Regex;
using platform::toLowerCase;
using platform::toUpperCase;

namespace {

const Regex& sceneHeadingPrefix() {
  static const Regex re(u"^(?:INT|EXT|EST|INT\\.?/EXT|I/E)[. ]", {.caseInsensitive = true});
  return re;
}
const Regex& parentheticalPart() {
  static const Regex re(u"\\(.*?\\)");
  return re;
}
const Regex& actionForce() {
  static const Regex re(u"^[.!@~>#=\\[]");
  return re;
}
const Regex& exportEscape() {
  static const Regex re(u"[\\\\*_]");
  return re;
}
const Regex& boneyard() {
  static const Regex re(u"/\\*[\\s\\S]*?\\*/");
  return re;
}
const Regex& note() {
  static const Regex re(u"\\[\\[[\\s\\S]*?\\]\\]");
  return re;
}
const Regex& pageBreak() {
  static const Regex re(u"^={3,}$");
  return re;
}
const Regex& sceneNumber() {
  static const Regex re(u"\\s*#[^#\\s]*#\\s*$");
  return re;
}
const Regex& dualDialogueCaret() {
  static const Regex re(u"\\s*\\^$");
  return re;
}
const Regex& titlePageKey() {
  static const Regex re(u"^([A-Za-z][A-Za-z ]*):");
  return re;
}

bool isTitlePageKey(const std::u16string& key) {
  static const std::u16string keys[] = {u"title",   u"credit",  u"author",    u"authors", u"source",  u"draft date",
                                        u"date",    u"contact", u"copyright", u"notes",   u"revision"};
  const std::u16string normal = trim(toLowerCase(key));
  for (const std::u16string& candidate : keys) {
    if (normal == candidate) return true;
  }
  return false;
}

// At least one cased letter and no lower-case one, outside parentheticals.
bool isAllCaps(std::u16string_view text) {
  const std::u16string bare = parentheticalPart().replaceAll(text, u"");
  return bare == toUpperCase(bare) && bare != toLowerCase(bare);
}

std::u16string actionLine(const std::u16string& line) {
  if (isAllCaps(line) || actionForce().hasMatch(line) || sceneHeadingPrefix().hasMatch(line)) return u"!" + line;
  return line;
}

std::u16string sceneLine(std::u16string_view text) {
  std::u16string upper = toUpperCase(trim(text));
  return sceneHeadingPrefix().hasMatch(upper) ? upper : u"." + upper;
}

std::vector<std::u16string> scriptLines(ScriptElementKind kind, std::u16string_view rawText) {
  const std::u16string text = trim(rawText);
  switch (kind) {
    case ScriptElementKind::sceneHeading:
      return {sceneLine(text)};
    case ScriptElementKind::action: {
      std::vector<std::u16string> lines;
      for (const std::u16string& line : split(text, u"\n")) lines.push_back(actionLine(trimRight(line)));
      return lines;
    }
    case ScriptElementKind::character: {
      std::u16string upper = toUpperCase(text);
      return {isAllCaps(upper) ? upper : u"@" + upper};
    }
    case ScriptElementKind::dialogue: {
      std::vector<std::u16string> lines;
      for (const std::u16string& line : split(text, u"\n")) lines.push_back(trim(line));
      return lines;
    }
    case ScriptElementKind::parenthetical:
      return {wrapParens(text)};
    case ScriptElementKind::transition: {
      std::u16string upper = toUpperCase(text);
      return {upper.ends_with(u"TO:") ? upper : u"> " + upper};
    }
    case ScriptElementKind::shot: {
      std::u16string upper = toUpperCase(text);
      return {sceneHeadingPrefix().hasMatch(upper) || upper.ends_with(u"TO:") ? u"!" + upper : upper};
    }
    case ScriptElementKind::actHeading:
      return {u">" + toUpperCase(text) + u"<"};
  }
  return {};
}

void blankLineBefore(std::vector<std::u16string>& lines) {
  if (!lines.empty() && !lines.back().empty()) lines.emplace_back();
}

std::vector<std::u16string> skipTitlePage(std::vector<std::u16string> lines) {
  std::size_t first = 0;
  while (first < lines.size() && trim(lines[first]).empty()) ++first;
  if (first == lines.size()) return {};
  auto key = titlePageKey().firstMatch(lines[first]);
  if (key && isTitlePageKey(lines[first].substr(key->groups[0]->start, key->groups[0]->length()))) {
    std::size_t blank = first + 1;
    while (blank < lines.size() && !trim(lines[blank]).empty()) ++blank;
    if (blank == lines.size()) return {};
    return {lines.begin() + static_cast<std::ptrdiff_t>(blank), lines.end()};
  }
  return {lines.begin() + static_cast<std::ptrdiff_t>(first), lines.end()};
}

std::u16string stripForce(const std::u16string& line) {
  return line.starts_with(u"!") || line.starts_with(u"~") ? line.substr(1) : line;
}

class FountainReader {
 public:
  explicit FountainReader(std::u16string_view fallbackTitle) : builder_(std::u16string(fallbackTitle)) {}

  std::vector<ImportedDocument> read(std::u16string_view source) {
    std::u16string text = note().replaceAll(boneyard().replaceAll(normalizeNewlines(source), u""), u"");
    lines_ = skipTitlePage(split(text, u"\n"));
    for (i_ = 0; i_ < lines_.size(); ++i_) readLine();
    return builder_.build();
  }

 private:
  bool blank(std::size_t index) const { return trim(lines_[index]).empty(); }

  void add(ScriptElementKind kind, std::u16string text) { builder_.add(ScriptBlock{kind, std::move(text)}); }

  void readLine() {
    const std::u16string t = trim(lines_[i_]);
    const bool blankBefore = i_ == 0 || blank(i_ - 1);
    const bool blankAfter = i_ + 1 == lines_.size() || blank(i_ + 1);
    using K = ScriptElementKind;
    if (t.empty() || pageBreak().hasMatch(t) || (t.starts_with(u"=") && !t.starts_with(u"==="))) return;
    if (t.starts_with(u"#")) {
      std::size_t depth = t.find_first_not_of(u'#');
      depth = depth == std::u16string::npos ? t.size() : depth;
      depth_ = static_cast<int>(depth);
      builder_.startDocument(trim(t.substr(depth)), depth_);
      hasTitle_ = true;
      return;
    }
    if (t.starts_with(u">") && t.ends_with(u"<") && t.size() >= 3) return add(K::actHeading, trim(t.substr(1, t.size() - 2)));
    if (t.starts_with(u">")) return add(K::transition, trim(t.substr(1)));
    if (t.starts_with(u".") && !t.starts_with(u"..")) return scene(t.substr(1));
    if (blankBefore && sceneHeadingPrefix().hasMatch(t)) return scene(toUpperCase(t));
    const bool forcedAction = t.starts_with(u"!");
    if (blankBefore && blankAfter && !forcedAction && isAllCaps(t) && t.ends_with(u"TO:")) return add(K::transition, t);
    if (t.starts_with(u"@") || (blankBefore && !blankAfter && !forcedAction && isAllCaps(t))) return speech(t);
    if (blankBefore && blankAfter && !forcedAction && isAllCaps(t)) return add(K::shot, t);
    std::vector<std::u16string> action{stripForce(t)};
    while (i_ + 1 < lines_.size() && !blank(i_ + 1)) action.push_back(stripForce(trim(lines_[++i_])));
    add(K::action, join(action, u"\n"));
  }

  void speech(const std::u16string& cue) {
    using K = ScriptElementKind;
    std::u16string name = cue.starts_with(u"@") ? cue.substr(1) : cue;
    add(K::character, trim(dualDialogueCaret().replaceAll(name, u"")));
    std::vector<std::u16string> dialogue;
    auto closeDialogue = [&] {
      if (!dialogue.empty()) add(K::dialogue, join(dialogue, u"\n"));
      dialogue.clear();
    };
    while (i_ + 1 < lines_.size() && !blank(i_ + 1)) {
      const std::u16string line = trim(lines_[++i_]);
      if (line.starts_with(u"(") && line.ends_with(u")")) {
        closeDialogue();
        add(K::parenthetical, trim(line.substr(1, line.size() - 2)));
      } else {
        dialogue.push_back(line);
      }
    }
    closeDialogue();
  }

  void scene(std::u16string_view text) {
    const std::u16string title = trim(sceneNumber().replaceAll(text, u""));
    if (!hasTitle_ || !builder_.currentIsEmpty()) {
      builder_.startDocument(title, depth_ + 1);
      hasTitle_ = true;
    }
    add(ScriptElementKind::sceneHeading, title);
  }

  ImportBuilder builder_;
  std::vector<std::u16string> lines_;
  std::size_t i_ = 0;
  int depth_ = 0;
  bool hasTitle_ = false;  // whether the current document was opened by a heading
};

}  // namespace

std::u16string exportFountain(const ExportManuscript& manuscript) {
  std::vector<std::u16string> lines{u"Title: " + manuscript.title, u"Credit: Written by"};
  if (const std::u16string* author = manuscript.presentAuthor()) lines.push_back(u"Author: " + *author);
  lines.emplace_back();
  auto escape = [](std::u16string_view text) { return exportEscape().replaceAll(text, u"\\$&"); };
  for (const ExportDocument& document : manuscript.documents) {
    const ScriptBlock* previous = nullptr;
    for (const ExportBlock& block : document.blocks) {
      if (const auto* script = std::get_if<ScriptBlock>(&block)) {
        if (!continuesSpeech(previous, script->kind)) blankLineBefore(lines);
        for (std::u16string& line : scriptLines(script->kind, script->text)) lines.push_back(std::move(line));
        previous = script;
      } else if (const auto* paragraph = std::get_if<ParagraphBlock>(&block)) {
        blankLineBefore(lines);
        lines.push_back(renderEmphasis(paragraph->runs, escape));
        previous = nullptr;
      } else if (const auto* heading = std::get_if<HeadingBlock>(&block)) {
        blankLineBefore(lines);
        lines.push_back(actionLine(toUpperCase(heading->text)));
        previous = nullptr;
      }
    }
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return join(lines, u"\n") + u"\n";
}

std::vector<ImportedDocument> importFountain(std::u16string_view source, std::u16string_view fallbackTitle) {
  return FountainReader(fallbackTitle).read(source);
}

}  // namespace tavro::exporting
