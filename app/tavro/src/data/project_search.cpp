#include "tavro/data/project_search.hpp"

#include <tavro_format/codex_entry.hpp>
#include <tavro_format/errors.hpp>
#include <tavro_platform/text/text_case.hpp>
#include <tavro_platform/text/utf16.hpp>

// Every Task is bound to a named local before co_await: g++ 12 mishandles
// temporaries that live across a suspension.
namespace tavro::data {

std::string_view searchScopeName(SearchScope scope) {
  switch (scope) {
    case SearchScope::scene: return "scene";
    case SearchScope::chapter: return "chapter";
    case SearchScope::draft: return "draft";
    case SearchScope::everything: return "everything";
  }
  return "scene";
}

std::string_view searchScopeLabel(SearchScope scope) {
  switch (scope) {
    case SearchScope::scene: return "This scene";
    case SearchScope::chapter: return "This chapter";
    case SearchScope::draft: return "Draft";
    case SearchScope::everything: return "Everything";
  }
  return "This scene";
}

namespace {

// The node itself when it has a file and is no root, then its descendants with files.
void addDocumentsUnder(const format::Structure& structure, const format::BinderNode& node,
                       std::vector<SearchDocument>& out) {
  if (node.file && !format::isRoot(node.kind)) out.push_back({node.id, *node.file, node.title, DocKind::binder});
  for (const format::FlatNode& flat : structure.flatten(&node)) {
    if (flat.node->file) out.push_back({flat.node->id, *flat.node->file, flat.node->title, DocKind::binder});
  }
}

std::size_t firstCodePointLength(std::u16string_view text) {
  return text.size() > 1 && platform::isHighSurrogate(text[0]) && platform::isLowSurrogate(text[1]) ? 2 : 1;
}

}  // namespace

Task<std::vector<SearchDocument>> ProjectSearch::documents(SearchScope scope, std::optional<std::string> currentDocId) {
  if (!session_.current()) throw NoProjectOpen();
  const format::Structure structure = session_.current()->structure;
  std::vector<SearchDocument> found;
  switch (scope) {
    case SearchScope::scene:
      if (currentDocId) {
        const format::BinderNode* node = structure.find(*currentDocId);
        if (node && node->file) found.push_back({node->id, *node->file, node->title, DocKind::binder});
      }
      break;
    case SearchScope::chapter:
      if (currentDocId && structure.find(*currentDocId)) {
        if (auto parent = structure.parentOf(*currentDocId)) addDocumentsUnder(structure, *structure.find(*parent), found);
      }
      break;
    case SearchScope::draft:
      addDocumentsUnder(structure, structure.draft(), found);
      break;
    case SearchScope::everything: {
      addDocumentsUnder(structure, structure.draft(), found);
      addDocumentsUnder(structure, structure.research(), found);
      format::ProjectFolder& folder = session_.folder();
      Task<std::vector<format::PlanNoteRef>> notesReading = folder.readNotesIndex();
      for (const format::PlanNoteRef& note : co_await notesReading) {
        found.push_back({"note:" + note.id, note.file, note.title, DocKind::note});
      }
      Task<std::vector<format::CodexEntry>> codexReading = folder.readCodex();
      for (const format::CodexEntry& entry : co_await codexReading) {
        found.push_back({"codex:" + entry.id, format::ProjectFolder::codexPath(entry.id), entry.name, DocKind::codex});
      }
      break;
    }
  }
  co_return found;
}

Task<format::DocumentText> ProjectSearch::read(SearchDocument document) {
  format::ProjectFolder& folder = session_.folder();
  if (document.kind == DocKind::codex) {
    Task<std::optional<std::string>> reading = folder.readRaw(document.path);
    std::optional<std::string> text = co_await reading;
    if (!text) throw format::FormatException("Missing " + document.path);
    co_return format::CodexEntry::decode(*text).body;
  }
  Task<format::DocumentText> reading = folder.readText(document.path);
  co_return co_await reading;
}

Task<std::vector<SearchHit>> ProjectSearch::find(std::string query, SearchScope scope,
                                                 std::optional<std::string> currentDocId, SearchOptions options) {
  std::vector<SearchHit> hits;
  if (query.empty()) co_return hits;
  const platform::Regex regex = pattern(query, options);
  Task<std::vector<SearchDocument>> listing = documents(scope, std::move(currentDocId));
  for (const SearchDocument& document : co_await listing) {
    Task<format::DocumentText> reading = read(document);
    const format::DocumentText text = co_await reading;
    for (const format::Paragraph& paragraph : text.paragraphs()) {
      const std::size_t count = countMatches(regex, paragraph.plainText());
      if (count > 0) hits.push_back({document.id, document.path, document.title, document.kind, paragraph, count});
    }
  }
  co_return hits;
}

platform::Regex ProjectSearch::pattern(std::string_view query, SearchOptions options) {
  std::u16string source = platform::Regex::escape(platform::toUtf16(query));
  if (options.wholeWords) source = u"(?<![\\p{L}\\p{N}])" + source + u"(?![\\p{L}\\p{N}])";
  return platform::Regex(source, platform::RegexOptions{!options.caseSensitive, false});
}

std::size_t ProjectSearch::countMatches(const platform::Regex& pattern, std::u16string_view text) {
  std::size_t count = 0;
  std::size_t from = 0;
  while (from <= text.size()) {
    std::optional<platform::RegexMatch> match = pattern.firstMatch(text, from);
    if (!match) break;
    ++count;
    from = match->span.end > match->span.start ? match->span.end : match->span.end + 1;
  }
  return count;
}

std::u16string ProjectSearch::matchCase(std::u16string_view matched, std::u16string_view replacement) {
  if (matched.empty() || replacement.empty()) return std::u16string(replacement);
  const std::u16string_view first = matched.substr(0, firstCodePointLength(matched));
  const bool capital = platform::toUpperCase(first) == first && platform::toLowerCase(first) != first;
  if (!capital) return std::u16string(replacement);
  const std::size_t head = firstCodePointLength(replacement);
  return platform::toUpperCase(replacement.substr(0, head)) + std::u16string(replacement.substr(head));
}

std::vector<format::Run> ProjectSearch::replaceInRuns(const std::vector<format::Run>& runs,
                                                      const platform::Regex& pattern,
                                                      std::u16string_view replacement) {
  std::u16string text;
  std::vector<std::size_t> owner;  // the run each code unit comes from
  for (std::size_t r = 0; r < runs.size(); ++r) {
    text += runs[r].text;
    owner.insert(owner.end(), runs[r].text.size(), r);
  }
  std::vector<format::Run> result;
  auto copyUnits = [&](std::size_t start, std::size_t end) {
    for (std::size_t i = start; i < end; ++i) result.push_back(runs[owner[i]].withText(std::u16string(1, text[i])));
  };
  std::size_t copied = 0;
  for (const platform::RegexMatch& match : pattern.allMatches(text)) {
    copyUnits(copied, match.span.start);
    if (!replacement.empty() && match.span.start < text.size()) {
      const std::u16string_view matched = std::u16string_view(text).substr(match.span.start, match.span.length());
      result.push_back(runs[owner[match.span.start]].withText(matchCase(matched, replacement)));
    }
    copied = match.span.end;
  }
  copyUnits(copied, text.size());
  return format::normaliseRuns(result);
}

}  // namespace tavro::data
