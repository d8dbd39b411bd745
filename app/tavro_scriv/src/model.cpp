/*
 * Holds the in-memory project: the binder tree, lookups over it, and small conversions for colors,
 * ids and file references. A project is built from its parts in one go; the constructor flattens
 * the tree and derives the id and keyword tables, which the query methods then only read. Items
 * and projects are changed by copying, through withFiles and withBinder, so shared pointers to the
 * old ones stay valid. Much else is read on demand from the XML elements kept with the items and
 * the document, and names outside the tables below are handed out as unknown.
 */
#include "tavro_scriv/model.hpp"

#include "casing.hpp"
#include "text_utils.hpp"

#include <algorithm>
#include <array>
#include <charconv>

namespace tavro::scriv {
namespace {

using namespace std::string_view_literals;

// Names are compared exactly, case included, so "pdf" is not a known type. The attachment types
// below are a subset of these.
constexpr std::array kKnownTypes = {"DraftFolder"sv, "ResearchFolder"sv, "TrashFolder"sv, "Folder"sv, "Text"sv,
                                    "PDF"sv,         "Image"sv,          "WebArchive"sv,  "Other"sv};
constexpr std::array kAttachmentTypes = {"PDF"sv, "Image"sv, "WebArchive"sv, "Other"sv};
// A name missing from this table or the next is returned by unknownAttributes or unknownElements,
// so one that the program learns to handle belongs here too.
constexpr std::array kRootAttributes = {"Author"sv,     "Checksums"sv, "Creator"sv,  "Device"sv,   "Identifier"sv,
                                        "MobileStub"sv, "ModID"sv,     "Modified"sv, "Template"sv, "Version"sv};
constexpr std::array kRootElements = {"AutoCompleteList"sv,
                                      "BackupSettings"sv,
                                      "Binder"sv,
                                      "BookmarksFolderUUID"sv,
                                      "Collections"sv,
                                      "CustomMetaDataSettings"sv,
                                      "ExternalSyncMap"sv,
                                      "Favorites"sv,
                                      "FullScreenBackdrop"sv,
                                      "Keywords"sv,
                                      "LabelSettings"sv,
                                      "PrintSettings"sv,
                                      "ProjectBookmarks"sv,
                                      "ProjectProperties"sv,
                                      "ProjectTargets"sv,
                                      "RecentWritingHistory"sv,
                                      "SectionTypes"sv,
                                      "StatusSettings"sv,
                                      "TemplateFolderID"sv,
                                      "TemplateFolderUUID"sv,
                                      "UserProjectData"sv};
// Direct children of a binder item; what lies inside MetaData is checked against the next table
// instead.
constexpr std::array kItemElements = {"Title"sv,
                                      "MetaData"sv,
                                      "TextSettings"sv,
                                      "Keywords"sv,
                                      "Bookmarks"sv,
                                      "CorkboardAndOutliner"sv,
                                      "MediaSettings"sv,
                                      "Children"sv,
                                      "DefaultChildTemplateID"sv,
                                      "DefaultChildTemplateUUID"sv,
                                      "GroupMode"sv,
                                      "References"sv,
                                      "BinderSeparator"sv};
constexpr std::array kMetaDataElements = {"CompileAsIs"sv,
                                          "CustomMetaData"sv,
                                          "FileExtension"sv,
                                          "IconFileName"sv,
                                          "IgnoresTitlePrefixAndSuffix"sv,
                                          "IncludeInCompile"sv,
                                          "IndexCardImageFileExtension"sv,
                                          "LabelID"sv,
                                          "NotesTextSelection"sv,
                                          "PageBreakBefore"sv,
                                          "SectionType"sv,
                                          "ShowSynopsisImage"sv,
                                          "StatusID"sv};

template <std::size_t N>
bool among(const std::array<std::string_view, N>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Looks at direct child elements only, and keeps document order and repeated names.
template <std::size_t N>
std::vector<SpanElementPtr> elementsNotAmong(const SpanElement& parent, const std::array<std::string_view, N>& known) {
  std::vector<SpanElementPtr> out;
  for (const SpanElementPtr& element : parent.elements()) {
    if (!among(known, element->name())) out.push_back(element);
  }
  return out;
}

// Reads the whole text as one number or gives nothing: "+0.5" gives 0.5, since from_chars takes no
// plus sign and it is dropped first, while "0.5x" fails because characters are left over.
std::optional<double> parseReal(std::string_view text) {
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-' || text[0] == '.')) {
    return std::nullopt;
  }
  double value = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

// Parent before children, siblings in order, so the list follows the binder as read from top to
// bottom.
void flatten(const std::vector<ScrivItemPtr>& items, std::vector<ScrivItemAt>& out) {
  for (const ScrivItemPtr& item : items) {
    out.push_back(ScrivItemAt{item});
    flatten(item->children, out);
  }
}

// Nested keywords land in the same flat table. When an id is repeated, the title met last replaces
// the earlier one, unlike repeated item ids, where the first stays.
void indexKeywords(const std::vector<ScrivKeyword>& keywords, std::unordered_map<std::string, std::string>& out) {
  for (const ScrivKeyword& keyword : keywords) {
    out[keyword.id] = keyword.title;
    indexKeywords(keyword.children, out);
  }
}

}  // namespace

const char* toString(ScrivLayout layout) {
  switch (layout) {
    case ScrivLayout::data: return "data";
    case ScrivLayout::docs: return "docs";
    case ScrivLayout::mobile: return "mobile";
  }
  // Reached only by a value that is none of the enumerators.
  return "?";
}

// Takes the first three numbers and ignores further parts, so "0.5 0 1 1" gives 0.5, 0, 1. Fewer
// than three, or one of them unreadable, gives no color at all rather than a partial one.
std::optional<ScrivColor> ScrivColor::parse(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  const std::vector<std::string_view> parts = splitOnSpace(*text);
  if (parts.size() < 3) return std::nullopt;
  const auto red = parseReal(parts[0]);
  const auto green = parseReal(parts[1]);
  const auto blue = parseReal(parts[2]);
  if (!red || !green || !blue) return std::nullopt;
  return ScrivColor{*red, *green, *blue};
}

bool ScrivItemType::isKnown() const { return among(kKnownTypes, name); }
bool ScrivItemType::isAttachment() const { return among(kAttachmentTypes, name); }

std::string ScrivFileRef::toString() const { return exists ? path : path + " (missing)"; }

// A key already present keeps its place and only its value changes: setting a to 3 in a=1, b=2
// gives a=3, b=2. The search is linear, so this suits small maps.
void setOrdered(OrderedTextMap& map, std::string key, std::string value) {
  const auto it = std::find_if(map.begin(), map.end(), [&](const auto& entry) { return entry.first == key; });
  if (it != map.end()) {
    it->second = std::move(value);
  } else {
    map.emplace_back(std::move(key), std::move(value));
  }
}

// The uuid wins when both ids exist. The "ID:" prefix marks a numeric id, so 7 becomes "ID:7"; an
// item with neither id gives "ID:null".
std::string ScrivItem::id() const {
  if (uuid) return *uuid;
  return "ID:" + numericId.value_or("null");
}

std::vector<SpanElementPtr> ScrivItem::unknownElements() const { return elementsNotAmong(*element, kItemElements); }

std::vector<SpanElementPtr> ScrivItem::unknownMetaData() const {
  const SpanElementPtr metaData = element->child("MetaData");
  if (!metaData) return {};
  return elementsNotAmong(*metaData, kMetaDataElements);
}

// Gives the id in the form id() uses, so the result can be passed to itemById. A blank uuid
// element counts as absent and lets the numeric one be tried: "7" becomes "ID:7".
std::optional<std::string> ScrivItem::defaultChildTemplateId() const {
  if (const auto uuidText = element->childText("DefaultChildTemplateUUID")) {
    const std::string trimmed = trim(*uuidText);
    if (!trimmed.empty()) return trimmed;
  }
  if (const auto idText = element->childText("DefaultChildTemplateID")) {
    const std::string trimmed = trim(*idText);
    if (!trimmed.empty()) return "ID:" + trimmed;
  }
  return std::nullopt;
}

// A missing settings element or mode means ordinary text; the mode is compared without regard to
// case or surrounding space.
bool ScrivItem::isScript() const {
  const SpanElementPtr settings = element->child("TextSettings");
  if (!settings) return false;
  const auto mode = settings->childText("TextMode");
  return mode && lowerCase(trim(*mode)) == "script";
}

// Works on a copy because items are shared as pointers to const. All other fields carry over as
// they were, and the children are replaced as a whole, not merged.
ScrivItem ScrivItem::withFiles(std::optional<ScrivItemFiles> newFiles, std::optional<std::string> newSynopsis,
                               std::vector<ScrivItemPtr> newChildren) const {
  ScrivItem copy = *this;
  copy.files = std::move(newFiles);
  copy.synopsis = std::move(newSynopsis);
  copy.children = std::move(newChildren);
  return copy;
}

std::string ScrivItem::toString() const {
  return "ScrivItem(" + id() + ", " + type.name + ", \"" + title.value_or("") + "\", " +
         std::to_string(children.size()) + " children)";
}

// The order matters: flatten reads the binder already moved into parts_, and byId_ stores
// positions in flattened_, so that list must be complete first and must not be reordered later.
// Keys are upper-cased, which makes lookups by id ignore case.
ScrivProject::ScrivProject(ScrivProjectParts parts) : parts_(std::move(parts)) {
  flatten(parts_.binder, flattened_);
  // Filled from the last entry to the first, so the first of repeated ids stays.
  for (std::size_t i = flattened_.size(); i-- > 0;) byId_[upperCase(flattened_[i].item->id())] = i;
  indexKeywords(parts_.keywords, keywordTitleById_);
}

std::vector<ScrivItemPtr> ScrivProject::allItems() const {
  std::vector<ScrivItemPtr> out;
  out.reserve(flattened_.size());
  for (const ScrivItemAt& at : flattened_) out.push_back(at.item);
  return out;
}

// Looks at the binder's top level only; a folder of that type nested deeper is not found. The
// first match wins, and null means there is none.
ScrivItemPtr ScrivProject::topLevelOfType(std::string_view type) const {
  for (const ScrivItemPtr& item : parts_.binder) {
    if (item->type.name == type) return item;
  }
  return nullptr;
}

ScrivItemPtr ScrivProject::draftFolder() const { return topLevelOfType("DraftFolder"); }
ScrivItemPtr ScrivProject::researchFolder() const { return topLevelOfType("ResearchFolder"); }
ScrivItemPtr ScrivProject::trashFolder() const { return topLevelOfType("TrashFolder"); }

// These accessors read the root on each call and need a document whose root is not null.
std::optional<std::string> ScrivProject::modified() const { return parts_.document.root->attr("Modified"); }
std::optional<std::string> ScrivProject::creator() const { return parts_.document.root->attr("Creator"); }
std::optional<std::string> ScrivProject::fileFormatVersion() const { return parts_.document.root->attr("Version"); }
std::optional<std::string> ScrivProject::identifier() const { return parts_.document.root->attr("Identifier"); }

// An element that is present but blank gives an empty string, not nullopt.
std::optional<std::string> ScrivProject::templateFolderUuid() const {
  const auto text = parts_.document.root->childText("TemplateFolderUUID");
  if (!text) return std::nullopt;
  return trim(*text);
}

// Format versions starting with "1." belong to generation 2; all else, a missing version included,
// counts as 3. So "1.0" gives 2 and "2.0" gives 3.
int ScrivProject::scrivenerGeneration() const {
  const auto version = fileFormatVersion();
  return version && version->starts_with("1.") ? 2 : 3;
}

// An id without a known title stands in for itself, so the result has one entry for each keyword
// id, in the same order.
std::vector<std::string> ScrivProject::keywordTitlesOf(const ScrivItem& item) const {
  std::vector<std::string> titles;
  for (const std::string& id : item.keywordIds) {
    const auto it = keywordTitleById_.find(id);
    titles.push_back(it != keywordTitleById_.end() ? it->second : id);
  }
  return titles;
}

std::vector<SpanAttribute> ScrivProject::unknownAttributes() const {
  std::vector<SpanAttribute> out;
  for (const SpanAttribute& attribute : parts_.document.root->attributes()) {
    if (!among(kRootAttributes, attribute.name)) out.push_back(attribute);
  }
  return out;
}

std::vector<SpanElementPtr> ScrivProject::unknownElements() const {
  return elementsNotAmong(*parts_.document.root, kRootElements);
}

// Must fold the id just as the constructor folds its keys, or nothing would match. Null when no
// item has the id.
ScrivItemPtr ScrivProject::itemById(std::string_view id) const {
  const auto it = byId_.find(upperCase(id));
  return it == byId_.end() ? nullptr : flattened_[it->second].item;
}

// Goes through the constructor so that the flat list and the id table describe the new tree; this
// project is left untouched.
ScrivProject ScrivProject::withBinder(std::vector<ScrivItemPtr> binder) const {
  ScrivProjectParts parts = parts_;
  parts.binder = std::move(binder);
  return ScrivProject(std::move(parts));
}

}  // namespace tavro::scriv
