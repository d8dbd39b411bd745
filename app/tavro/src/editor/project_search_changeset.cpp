/*
 * Turns the hits of a project search into a changeset that proposes one text edit per hit. The
 * query is compiled once and run over the runs of each hit's paragraph, and each item carries the
 * paragraph's present text beside its replaced runs. Nothing is written to a document here.
 */
#include "tavro/editor/project_search_changeset.hpp"

#include <tavro_platform/text/utf16.hpp>

namespace tavro::editor {

ChangeLocation changeLocationOf(data::DocKind kind) {
  switch (kind) {
    case data::DocKind::binder: return ChangeLocation::manuscript;
    case data::DocKind::note: return ChangeLocation::notes;
    case data::DocKind::codex: return ChangeLocation::codex;
  }
  // Reached only by a value outside the enumerators above.
  return ChangeLocation::manuscript;
}

Changeset projectSearchChangeset(const std::vector<data::SearchHit>& hits, std::string id,
                                 data::SearchOptions options, std::string_view query, std::string_view replacement,
                                 data::SearchScope scope) {
  const platform::Regex pattern = data::ProjectSearch::pattern(query, options);
  const std::u16string replacementText = platform::toUtf16(replacement);
  Changeset changeset;
  changeset.id = std::move(id);
  changeset.source = ChangesetSource::findReplace;
  changeset.request = "Replace '" + std::string(query) + "' with '" + std::string(replacement) + "'";
  changeset.scope = std::string(data::searchScopeName(scope));
  for (std::size_t i = 0; i < hits.size(); ++i) {
    const data::SearchHit& hit = hits[i];
    // The ids and old text are stored with the new runs, so the item describes its edit without
    // the hit.
    TextEditItem edit{hit.docId, hit.path, hit.paragraph.id(), platform::toUtf8(hit.paragraph.plainText()),
                      data::ProjectSearch::replaceInRuns(hit.paragraph.runs(), pattern, replacementText)};
    ChangesetItem item;
    // Ids follow the order of hits, i0, i1 and so on, so they are unique only within this
    // changeset.
    item.id = "i" + std::to_string(i);
    item.location = changeLocationOf(hit.kind);
    item.title = hit.title;
    item.reason = std::to_string(hit.count) + (hit.count == 1 ? " match" : " matches");
    item.ai = false;
    item.detail = std::move(edit);
    changeset.items.push_back(std::move(item));
  }
  return changeset;
}

}  // namespace tavro::editor
