#include "tavro/editor/mark_carry.hpp"

#include "tavro/editor/mark_file.hpp"
#include "tavro/editor/speaker_repository.hpp"
#include "tavro/editor/spoken_repository.hpp"
#include "tavro/editor/word_diff.hpp"

#include <tavro_format/errors.hpp>
#include <tavro_platform/text/utf16.hpp>

namespace tavro::editor {
namespace {

// The attributions over every code unit of [start, end).
kit::AttributionSet throughout(const kit::AttributedText& text, int start, int end) {
  kit::AttributionSet kept;
  for (const auto& attribution : text.attributionsAt(start)) {
    if (text.hasAttributionThroughout(*attribution, start, end - 1)) kept.push_back(attribution);
  }
  return kept;
}

// The attributions on both sides of an offset.
kit::AttributionSet around(const kit::AttributedText& text, int offset) {
  if (offset <= 0 || offset >= text.length()) return {};
  kit::AttributionSet kept;
  for (const auto& attribution : text.attributionsAt(offset - 1)) {
    if (text.hasAttributionAt(*attribution, offset)) kept.push_back(attribution);
  }
  return kept;
}

// The file's new content, when a changed document's spans moved.
template <class Span>
std::optional<nlohmann::json> carriedFile(const std::optional<nlohmann::json>& json,
                                          const std::vector<TextChange>& changes, bool keepEmpty) {
  mark_file::Documents<Span> documents;
  try {
    documents = mark_file::decode<Span>(json);
  } catch (const std::invalid_argument&) {
    return std::nullopt;  // not marks: the file is the author's to mend, as it is
  }
  bool moved = false;
  for (const TextChange& change : changes) {
    const auto found = documents.find(change.docId);
    if (found == documents.end()) continue;
    std::vector<Span> carried = carrySpans(change.before, change.after, found->second);
    if (carried == found->second) continue;
    found->second = std::move(carried);
    moved = true;
  }
  if (!moved) return std::nullopt;
  return mark_file::encode(documents, keepEmpty);
}

}  // namespace

void retext(kit::AttributedText& text, std::u16string_view after) {
  const std::vector<DiffSegment> segments = diffWords(platform::toUtf8(text.text()), platform::toUtf8(after));
  int at = 0;
  for (std::size_t i = 0; i < segments.size();) {
    if (segments[i].op == DiffOp::same) {
      at += static_cast<int>(platform::toUtf16(segments[i].text).size());
      ++i;
      continue;
    }
    // A run of changes: what it removes, then what it puts in its place.
    std::u16string removed;
    std::u16string added;
    for (; i < segments.size() && segments[i].op != DiffOp::same; ++i) {
      (segments[i].op == DiffOp::removed ? removed : added) += platform::toUtf16(segments[i].text);
    }
    const int end = at + static_cast<int>(removed.size());
    const kit::AttributionSet carried = removed.empty() ? around(text, at) : throughout(text, at, end);
    text.removeText(at, end);
    at = text.insertText(at, added, carried) + static_cast<int>(added.size());
  }
}

std::map<std::string, nlohmann::json> carriedMarkFiles(
    const std::map<std::string, std::optional<nlohmann::json>>& files, const std::vector<TextChange>& changes) {
  std::map<std::string, nlohmann::json> carried;
  for (const auto& [name, json] : files) {
    std::optional<nlohmann::json> moved;
    if (name == SpeakerRepository::kFile) {
      moved = carriedFile<SpeakerSpan>(json, changes, SpeakerRepository::kKeepsEmpty);
    } else if (name == SpokenRepository::kFile) {
      moved = carriedFile<SpokenSpan>(json, changes, SpokenRepository::kKeepsEmpty);
    }
    if (moved) carried.emplace(name, std::move(*moved));
  }
  return carried;
}

platform::Task<std::map<std::string, std::optional<nlohmann::json>>> readMarkFiles(format::ProjectFolder& folder) {
  std::map<std::string, std::optional<nlohmann::json>> files;
  for (const char* name : {SpeakerRepository::kFile, SpokenRepository::kFile}) {
    try {
      platform::Task<std::optional<nlohmann::json>> reading = folder.readMetaJson(name);
      files.emplace(name, co_await reading);
    } catch (const format::FormatException&) {
      // A marks file that is not JSON stays as it is.
    }
  }
  co_return files;
}

platform::Task<void> carryMarks(format::ProjectFolder& folder, std::vector<TextChange> changes) {
  platform::Task<std::map<std::string, std::optional<nlohmann::json>>> reading = readMarkFiles(folder);
  const auto files = co_await reading;
  for (auto& [name, json] : carriedMarkFiles(files, changes)) {
    platform::Task<void> writing = folder.writeMetaJson(name, std::move(json));
    co_await writing;
  }
}

}  // namespace tavro::editor
