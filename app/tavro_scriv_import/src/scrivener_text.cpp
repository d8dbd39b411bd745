/*
 * Reads meaning out of Scrivener text: it fills in placeholder tags, derives a title from the
 * first line with text, picks a project type and collects field labels from a sheet. The functions
 * share no state and can be called in any order. Those that compare or measure text first
 * normalise it, by lower-casing names or by collapsing white space, so that spacing and case in
 * the source do not change the result.
 */
#include "tavro_scriv_import/scrivener_text.hpp"

#include "unicode_space.hpp"

#include <tavro_platform/text/regex.hpp>
#include <tavro_platform/text/text_case.hpp>
#include <tavro_platform/text/utf16.hpp>

#include <algorithm>

namespace tavro::scriv {
namespace {

std::vector<std::u16string> wordsOf(std::u16string_view text) {
  std::vector<std::u16string> words;
  std::u16string word;
  for (char16_t c : text) {
    if (!isUnicodeSpace(c)) {
      word.push_back(c);
    } else if (!word.empty()) {
      words.push_back(std::move(word));
      // A moved-from string has an unspecified value, so it is cleared before the next word is
      // gathered.
      word.clear();
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

// White-space runs as one space, trimmed.
std::u16string collapsed(std::u16string_view text) {
  std::u16string out;
  for (const std::u16string& word : wordsOf(text)) out += (out.empty() ? u"" : u" ") + word;
  return out;
}

bool contains(std::u16string_view text, std::u16string_view part) {
  return text.find(part) != std::u16string_view::npos;
}

// No value means the tag stays in the text, while an empty string means it is removed, as for
// scrkeepwithnext. The lookup ignores case.
std::optional<std::u16string> tagValue(std::u16string_view name, const std::vector<std::u16string>& author,
                                       const std::u16string& title) {
  const std::u16string key = platform::toLowerCase(name);
  if (key == u"projecttitle" || key == u"title" || key == u"abbr_title" || key == u"shorttitle") return title;
  if (key == u"fullname" || key == u"author") {
    if (author.empty()) return std::nullopt;
    std::u16string joined;
    for (const std::u16string& word : author) joined += (joined.empty() ? u"" : u" ") + word;
    return joined;
  }
  if (key == u"forename" || key == u"firstname") {
    if (author.empty()) return std::nullopt;
    return author.front();
  }
  if (key == u"surname" || key == u"lastname") {
    // A one-word author counts as a forename only, so the surname tag is left alone rather than
    // repeating that word. With "Mary Ann Lee" the forename is Mary and the surname Lee.
    if (author.size() < 2) return std::nullopt;
    return author.back();
  }
  if (key == u"scrkeepwithnext") return std::u16string();
  return std::nullopt;
}

}  // namespace

std::pair<format::DocumentText, std::vector<std::u16string>> fillScrivenerTags(const format::DocumentText& document,
                                                                               const std::string& author,
                                                                               const std::string& title) {
  // The capture holds just the tag's name; whatever follows it up to ">" is matched but ignored,
  // so "<$title:x>" is filled like "<$title>".
  static const platform::Regex tag(u"<\\$([A-Za-z_]+)(?:[:#]*[^>]*)?>");
  const std::vector<std::u16string> authorWords = wordsOf(platform::toUtf16(author));
  const std::u16string title16 = platform::toUtf16(title);
  std::vector<std::u16string> unknown;
  bool replaced = false;
  std::vector<format::Paragraph> paragraphs;
  for (const format::Paragraph& paragraph : document.paragraphs()) {
    // Paragraphs without a tag opening are passed on unchanged and skip the regex work.
    if (!contains(paragraph.plainText(), u"<$")) {
      paragraphs.push_back(paragraph);
      continue;
    }
    std::vector<format::Run> runs;
    for (const format::Run& run : paragraph.runs()) {
      // Replacing inside each run puts the value where its tag stood, without merging neighbouring
      // runs.
      runs.push_back(run.withText(tag.replaceAll(run.text, [&](const platform::RegexMatch& match) {
        const std::u16string whole = run.text.substr(match.span.start, match.span.length());
        // Here groups[0] is the first capture; the full match is in span.
        const auto name = std::u16string_view(run.text).substr(match.groups[0]->start, match.groups[0]->length());
        if (auto value = tagValue(name, authorWords, title16)) {
          replaced = true;
          return *value;
        }
        // Unknown tags are reported once each, in order of first appearance, and returned to the
        // text as written.
        if (std::ranges::find(unknown, whole) == unknown.end()) unknown.push_back(whole);
        return whole;
      })));
    }
    paragraphs.push_back(paragraph.withRuns(std::move(runs)));
  }
  if (!replaced) return {document, std::move(unknown)};
  return {format::DocumentText(std::move(paragraphs)), std::move(unknown)};
}

std::optional<std::u16string> firstLineTitle(const format::DocumentText& document) {
  for (const format::Paragraph& paragraph : document.paragraphs()) {
    const std::u16string text = collapsed(paragraph.plainText());
    if (text.empty()) continue;
    // Length is counted in UTF-16 units after collapsing, so long gaps do not use up the limit.
    if (text.size() <= 60) return text;
    std::u16string cut = text.substr(0, platform::clampOffset(text, 60));
    const std::size_t space = cut.rfind(u' ');
    // Cuts at the last space only if more than 30 units remain. A last space at 52 shortens the
    // title to 52; one at 12 is ignored and the longer cut stands, even inside a word.
    if (space != std::u16string::npos && space > 30) cut.resize(space);
    return trimRight(cut) + u"…";
  }
  return std::nullopt;
}

format::ProjectType scrivProjectType(const std::optional<ScrivTemplateInfo>& templateInfo, bool hasScriptItem,
                                     const std::optional<std::string>& scriptFormatName) {
  using format::ProjectType;
  // A named script format outweighs the template, but only when the project really has a script
  // item. Any name without "stage play" or "bbc" means screenplay.
  if (hasScriptItem && scriptFormatName && !scriptFormatName->empty()) {
    const std::u16string name = platform::toLowerCase(platform::toUtf16(*scriptFormatName));
    return contains(name, u"stage play") || contains(name, u"bbc") ? ProjectType::stagePlay : ProjectType::screenplay;
  }
  const std::u16string title = templateInfo ? platform::toLowerCase(platform::toUtf16(templateInfo->title)) : u"";
  const std::u16string category = templateInfo ? platform::toLowerCase(platform::toUtf16(templateInfo->category)) : u"";
  // Titles are tested before the broader categories: a stage play template filed under
  // scriptwriting would otherwise become a screenplay, and a short story under fiction a novel.
  if (contains(title, u"stage play") || contains(title, u"bbc radio") || contains(title, u"bbc taped")) {
    return ProjectType::stagePlay;
  }
  if (category == u"scriptwriting") return ProjectType::screenplay;
  if (contains(title, u"short story") || contains(title, u"poem")) return ProjectType::shortStory;
  if (category == u"fiction") return ProjectType::novel;
  if (category == u"nonfiction" || category == u"miscellaneous") return ProjectType::nonfiction;
  return hasScriptItem ? ProjectType::screenplay : ProjectType::novel;
}

std::vector<std::u16string> sheetFields(const format::DocumentText& document) {
  std::vector<std::u16string> labels;
  for (const format::Paragraph& paragraph : document.paragraphs()) {
    const std::u16string text = collapsed(paragraph.plainText());
    // A label is a line ending in a colon, at most 60 units with the colon included. "Role in
    // Story:" yields "Role in Story".
    if (!text.ends_with(u':') || text.size() > 60) continue;
    std::u16string label = trimmed(std::u16string_view(text).substr(0, text.size() - 1));
    // A lone colon leaves nothing and is dropped; repeats are kept once, compared with case.
    if (!label.empty() && std::ranges::find(labels, label) == labels.end()) labels.push_back(std::move(label));
  }
  return labels;
}

}  // namespace tavro::scriv
