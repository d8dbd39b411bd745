/*
 * Builds the JSON of a change set from the top down. Changeset::toJson writes the set's fields and
 * calls ChangesetItem::toJson for each item, which writes the keys common to the kinds and then
 * lets the addOwnKeys overload for its detail append the rest to the same object. Some missing
 * values are written as null and others leave their key out, so the choice is made field by field.
 */
#include "tavro/editor/changeset_model.hpp"

#include <tavro_platform/text/utf16.hpp>

#include <nlohmann/json.hpp>

// The JSON form of change sets, as recorded with an applied change set.
// Keys keep the order written here.
namespace tavro::editor {
namespace {

using Json = nlohmann::ordered_json;

// Null keeps the key in the object, so a reader finds it even when there is no value.
Json optionalText(const std::optional<std::string>& value) { return value ? Json(*value) : Json(nullptr); }
Json optionalNumber(const std::optional<long long>& value) { return value ? Json(*value) : Json(nullptr); }

void addOwnKeys(Json& json, const TextEditItem& item) {
  json["docId"] = item.docId;
  json["path"] = item.path;
  json["para"] = item.para;
  json["expected"] = item.expected;
  Json runs = Json::array();
  for (const format::Run& run : item.newRuns) runs.push_back(runToJson(run));
  json["new"] = std::move(runs);
}

void addOwnKeys(Json& json, const InsertParagraphsItem& item) {
  json["docId"] = item.docId;
  json["path"] = item.path;
  json["after"] = optionalText(item.after);
  json["paragraphs"] = item.paragraphs;
}

void addOwnKeys(Json& json, const CodexUpdateItem& item) {
  json["entryId"] = item.entryId;
  json["text"] = item.text;
  json["expected"] = item.expected;
}

void addOwnKeys(Json& json, const CodexEntryItem& item) {
  json["op"] = codexEntryOpName(item.op);
  json["entryId"] = item.entryId;
  // A missing field leaves its key out here, which keeps "not changed" apart from a change to an
  // empty string.
  if (item.entryKind) json["entryKind"] = *item.entryKind;
  if (item.name) json["name"] = *item.name;
  if (item.text) json["text"] = *item.text;
  if (item.expected) json["expected"] = *item.expected;
}

void addOwnKeys(Json& json, const MindMapEditItem& item) {
  json["op"] = mindMapOpName(item.op);
  json["parentId"] = item.parentId;
  json["ideaId"] = item.ideaId;
  json["text"] = item.text;
}

void addOwnKeys(Json& json, const LabelStatusItem& item) {
  json["docIds"] = item.docIds;
  json["label"] = optionalText(item.label);
  json["status"] = optionalText(item.status);
}

}  // namespace

// A plain run gives {"t": "x"}; a bold italic one gives {"t": "x", "i": true, "b": true}.
Json runToJson(const format::Run& run) {
  Json json = {{"t", platform::toUtf8(run.text)}};
  if (run.italic) json["i"] = true;
  if (run.bold) json["b"] = true;
  return json;
}

Json ChangesetItem::toJson() const {
  Json json;
  json["kind"] = kindName(kind());
  json["id"] = id;
  json["location"] = locationName(location);
  json["title"] = title;
  json["reason"] = reason;
  if (ai) json["ai"] = true;
  // The own keys land beside the common ones, so an overload must not use a name such as "id" or
  // "title": it would overwrite the value set above.
  std::visit([&](const auto& own) { addOwnKeys(json, own); }, detail);
  return json;
}

Json Changeset::toJson() const {
  Json json;
  json["id"] = id;
  json["source"] = sourceName(source);
  json["request"] = request;
  json["scope"] = scope;
  Json itemList = Json::array();
  for (const ChangesetItem& item : items) itemList.push_back(item.toJson());
  json["items"] = std::move(itemList);
  if (incomplete) json["incomplete"] = true;
  if (cutOff) json["cutOff"] = true;
  json["creditsEstimated"] = optionalNumber(creditsEstimated);
  json["creditsUsed"] = optionalNumber(creditsUsed);
  return json;
}

}  // namespace tavro::editor
