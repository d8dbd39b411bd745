/*
 * Turns the outcome of a Scrivener import into JSON and one-line messages. The report writes its
 * counts, lists and notes under fixed keys, and its note lists go through one helper that calls
 * each note's own toJson.
 */
#include "tavro_scriv_import/report.hpp"

namespace tavro::scriv {
namespace {

nlohmann::ordered_json notesJson(const std::vector<ImportNote>& notes) {
  // Starting from array() makes an empty list come out as [], where a default-constructed value
  // would be null.
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const ImportNote& note : notes) list.push_back(note.toJson());
  return list;
}

}  // namespace

std::string ImportNote::toString() const { return title + ": " + reason + (path ? " (" + *path + ")" : ""); }

nlohmann::ordered_json ImportNote::toJson() const {
  nlohmann::ordered_json json{{"title", title}, {"reason", reason}};
  // The key is left out when there is no path, so a reader has to test for it.
  if (path) json["path"] = *path;
  return json;
}

nlohmann::ordered_json ScrivImportReport::toJson() const {
  // ordered_json keeps insertion order, so the order of these assignments is the order of keys in
  // the output.
  nlohmann::ordered_json json;
  json["projectTitle"] = projectTitle;
  json["documents"] = documents;
  json["draftDocuments"] = draftDocuments;
  json["draftWords"] = draftWords;
  json["words"] = words;
  json["folders"] = folders;
  json["researchFiles"] = notesJson(researchFiles);
  json["skipped"] = notesJson(skipped);
  json["oddParagraphs"] = notesJson(oddParagraphs);
  json["unreadable"] = notesJson(unreadable);
  json["images"] = notesJson(images);
  json["notesCarried"] = notesCarried;
  json["documentNotes"] = documentNotes;
  json["objectsLeftOut"] = objectsLeftOut;
  json["snapshotsNotImported"] = snapshotsNotImported;
  json["preflightWarnings"] = preflightWarnings;
  json["moved"] = notesJson(moved);
  json["placeholders"] = notesJson(placeholders);
  json["characters"] = characters;
  json["places"] = places;
  json["planNotes"] = planNotes;
  return json;
}

ImportNote plainTextNote(const std::string& title, const std::string& path) {
  return ImportNote{title, "its bold and italic could not be kept, so it came in as plain text", path};
}

}  // namespace tavro::scriv
