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

Changeset findReplaceChangeset(const std::vector<data::SearchHit>& hits, std::string id, data::SearchOptions options,
                               const std::string& query, const std::string& replacement, data::SearchScope scope) {
  const platform::Regex pattern = data::ProjectSearch::pattern(query, options);
  const std::u16string wideReplacement = platform::toUtf16(replacement);
  Changeset changeset{.id = std::move(id),
                      .source = ChangesetSource::findReplace,
                      .request = "Replace '" + query + "' with '" + replacement + "'",
                      .scope = std::string(data::searchScopeName(scope))};
  for (std::size_t i = 0; i < hits.size(); ++i) {
    const data::SearchHit& hit = hits[i];
    changeset.items.push_back(ChangesetItem{
        .id = "i" + std::to_string(i),
        .location = locationOf(hit.kind),
        .title = hit.title,
        .reason = std::to_string(hit.count) + (hit.count == 1 ? " match" : " matches"),
        .ai = false,
        .detail = TextEditItem{
            .docId = hit.docId,
            .path = hit.path,
            .para = hit.paragraph.id(),
            .expected = platform::toUtf8(hit.paragraph.plainText()),
            .newRuns = data::ProjectSearch::replaceInRuns(hit.paragraph.runs(), pattern, wideReplacement)}});
  }
  return changeset;
}

}  // namespace tavro::editor
