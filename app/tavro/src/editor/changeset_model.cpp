/*
 * Gives the enums of a change set their words and sorts, groups and sums up its items. The name
 * functions supply the words for toString and the JSON form, while locationLabel supplies the text
 * for group headings. groupByLocation relies on locationOrder to bring items of one location
 * together.
 */
#include "tavro/editor/changeset_model.hpp"
#include "tavro/editor/location_order.hpp"

#include <tavro_platform/text/text_case.hpp>
#include <tavro_platform/text/utf16.hpp>

namespace tavro::editor {

std::string_view sourceName(ChangesetSource source) { return source == ChangesetSource::ai ? "ai" : "findReplace"; }

std::string_view kindName(ChangeKind kind) {
  switch (kind) {
    case ChangeKind::textEdit: return "textEdit";
    case ChangeKind::insertParagraphs: return "insertParagraphs";
    case ChangeKind::codexUpdate: return "codexUpdate";
    case ChangeKind::codexEntry: return "codexEntry";
    case ChangeKind::labelStatus: return "labelStatus";
    case ChangeKind::mindMapEdit: return "mindMapEdit";
  }
  // Reached just for a value outside the enumerators. The switch has no default, so a compiler can
  // warn when a new enumerator lacks a case.
  return "textEdit";
}

std::string_view locationName(ChangeLocation location) {
  switch (location) {
    case ChangeLocation::manuscript: return "manuscript";
    case ChangeLocation::notes: return "notes";
    case ChangeLocation::mindMap: return "mindMap";
    case ChangeLocation::codex: return "codex";
  }
  return "manuscript";
}

std::string_view mindMapOpName(MindMapOp) { return "add"; }

std::string_view codexEntryOpName(CodexEntryOp op) {
  switch (op) {
    case CodexEntryOp::create: return "create";
    case CodexEntryOp::update: return "update";
    case CodexEntryOp::delete_: return "delete";
  }
  return "create";
}

std::string_view locationLabel(ChangeLocation location) {
  switch (location) {
    case ChangeLocation::manuscript: return "Contents";
    case ChangeLocation::notes: return "Notes";
    case ChangeLocation::mindMap: return "Mind map";
    case ChangeLocation::codex: return "Characters and places";
  }
  return "Contents";
}

std::string toString(ChangesetSource source) { return "ChangesetSource." + std::string(sourceName(source)); }
std::string toString(ChangeKind kind) { return "ChangeKind." + std::string(kindName(kind)); }
std::string toString(ChangeLocation location) { return "ChangeLocation." + std::string(locationName(location)); }
std::string toString(CodexEntryOp op) { return "CodexEntryOp." + std::string(codexEntryOpName(op)); }

// The runs are joined as UTF-16 and converted once, so a surrogate pair split between two runs
// still comes out as one character.
std::string TextEditItem::newText() const {
  std::u16string text;
  for (const format::Run& run : newRuns) text += run.text;
  return platform::toUtf8(text);
}

// Returns indices, not items, with one pass per location, so items of one location keep their
// relative order. Locations codex, manuscript, codex, notes give 1, 3, 0, 2.
std::vector<std::size_t> locationOrder(const std::vector<ChangesetItem>& items) {
  std::vector<std::size_t> order;
  order.reserve(items.size());
  for (ChangeLocation location :
       {ChangeLocation::manuscript, ChangeLocation::notes, ChangeLocation::mindMap, ChangeLocation::codex}) {
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (items[i].location == location) order.push_back(i);
    }
  }
  return order;
}

// The "codex:" prefix matches the document ids that checkDocument accepts, so a text edit in an
// entry and an update of that entry count as one document. Label and mind map items add nothing.
std::set<std::string> Changeset::documentIds() const {
  std::set<std::string> ids;
  for (const ChangesetItem& item : items) {
    if (const auto* edit = item.as<TextEditItem>()) ids.insert(edit->docId);
    if (const auto* insert = item.as<InsertParagraphsItem>()) ids.insert(insert->docId);
    if (const auto* codex = item.as<CodexUpdateItem>()) ids.insert("codex:" + codex->entryId);
    if (const auto* entry = item.as<CodexEntryItem>()) ids.insert("codex:" + entry->entryId);
  }
  return ids;
}

ItemGroups groupByLocation(const std::vector<ChangesetItem>& items) {
  ItemGroups groups;
  for (std::size_t index : locationOrder(items)) {
    const ChangesetItem& item = items[index];
    // A new group starts when the location differs from the last group's, which gives one group
    // per location because the indices come sorted by location.
    if (groups.empty() || groups.back().first != item.location) groups.emplace_back(item.location, std::vector<ChangesetItem>{});
    groups.back().second.push_back(item);
  }
  return groups;
}

// The case change works on UTF-16, hence the two conversions; "Mind map" becomes "MIND MAP".
std::string groupHeading(ChangeLocation location) {
  return platform::toUtf8(platform::toUpperCase(platform::toUtf16(locationLabel(location))));
}

}  // namespace tavro::editor
