#include "tavro/editor/find_replace_changeset.hpp"

#include <tavro_platform/text/utf16.hpp>

namespace tavro::editor {

ChangeLocation locationOf(data::DocKind kind) {
  switch (kind) {
    case data::DocKind::binder: return ChangeLocation::manuscript;
    case data::DocKind::note: return ChangeLocation::notes;
    case data::DocKind::codex: return ChangeLocation::codex;
  }
  return ChangeLocation::manuscript;
}

Changeset findReplaceShell(std::string id, const std::string& query, const std::string& replacement,
                           data::SearchScope scope) {
  return Changeset{.id = std::move(id),
                   .source = ChangesetSource::findReplace,
                   .request = "Replace '" + query + "' with '" + replacement + "'",
                   .scope = std::string(data::searchScopeName(scope))};
}

FindReplaceItems::FindReplaceItems(data::SearchOptions options, const std::string& query,
                                   const std::string& replacement)
    : pattern_(data::ProjectSearch::pattern(query, options)), replacement_(platform::toUtf16(replacement)) {}

ChangesetItem FindReplaceItems::operator()(const data::SearchHit& hit, std::size_t index) const {
  return ChangesetItem{.id = "i" + std::to_string(index),
                       .location = locationOf(hit.kind),
                       .title = hit.title,
                       .reason = std::to_string(hit.count) + (hit.count == 1 ? " match" : " matches"),
                       .ai = false,
                       .detail = TextEditItem{.docId = hit.docId,
                                              .path = hit.path,
                                              .para = hit.paragraph.id(),
                                              .expected = platform::toUtf8(hit.paragraph.plainText()),
                                              .newRuns = data::ProjectSearch::replaceInRuns(hit.paragraph.runs(),
                                                                                            pattern_, replacement_)}};
}

Changeset findReplaceChangeset(const std::vector<data::SearchHit>& hits, std::string id, data::SearchOptions options,
                               const std::string& query, const std::string& replacement, data::SearchScope scope) {
  Changeset changeset = findReplaceShell(std::move(id), query, replacement, scope);
  const FindReplaceItems itemOf(options, query, replacement);
  for (std::size_t i = 0; i < hits.size(); ++i) changeset.items.push_back(itemOf(hits[i], i));
  return changeset;
}

}  // namespace tavro::editor
