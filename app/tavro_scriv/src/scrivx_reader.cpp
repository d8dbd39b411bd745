/*
 * Turns the parsed XML of a Scrivener binder file into a ScrivProject. ScrivxParser::parseDocument
 * makes a SpanDocument from the text; ScrivxParser::parse checks its root and binder, then fills a
 * ScrivProjectParts section by section through the read helpers and moves it into the project.
 * Malformed XML, a wrong root element or a missing binder raises a ScrivxException, while other
 * absent or unreadable values become absent, empty or skipped entries. Binder items and keywords
 * nest, so their readers call themselves for the children.
 */
#include "tavro_scriv/scrivx_reader.hpp"

#include "text_utils.hpp"

namespace tavro::scriv {
namespace {

std::optional<std::string> trimmedChildText(const SpanElement& element, std::string_view name) {
  const auto text = element.childText(name);
  if (!text) return std::nullopt;
  return trim(*text);
}

// Absent both when the child is missing and when its text is no integer, so callers cannot tell
// the two apart.
std::optional<std::int64_t> integerChild(const SpanElement& element, std::string_view name) {
  const auto text = element.childText(name);
  return text ? parseInteger(*text) : std::nullopt;
}

ScrivTarget readTarget(const SpanElement& element) {
  return ScrivTarget{parseInteger(element.text()), element.attr("Type")};
}

// Builds one binder item and, by recursion, the items below it. The children are read into the
// item before it is wrapped as a shared const object, since it can no longer be filled after that.
ScrivItemPtr readItem(const SpanElementPtr& element) {
  ScrivItem item;
  item.element = element;
  item.type = ScrivItemType{element->attr("Type").value_or("")};
  item.uuid = element->attr("UUID");
  item.numericId = element->attr("ID");
  item.title = element->childText("Title");
  item.created = element->attr("Created");
  item.modified = element->attr("Modified");
  if (const SpanElementPtr metaData = element->child("MetaData")) {
    // Without the element the field keeps its default; text other than Yes or No gives an absent
    // value.
    if (const auto include = metaData->childText("IncludeInCompile")) item.includeInCompile = parseYesNo(*include);
    item.labelId = integerChild(*metaData, "LabelID");
    item.statusId = integerChild(*metaData, "StatusID");
    item.icon = trimmedChildText(*metaData, "IconFileName");
    item.fileExtension = trimmedChildText(*metaData, "FileExtension");
    item.sectionType = trimmedChildText(*metaData, "SectionType");
    if (const SpanElementPtr custom = metaData->child("CustomMetaData")) {
      for (const SpanElementPtr& entry : custom->childrenNamed("MetaDataItem")) {
        const auto field = entry->childText("FieldID");
        // A value without a field ID has nothing to be stored under, so it is dropped; a field
        // without a Value is kept with an empty one.
        if (!field) continue;
        setOrdered(item.customMetadata, trim(*field), entry->childText("Value").value_or(""));
      }
    }
  }
  if (const SpanElementPtr keywords = element->child("Keywords")) {
    for (const SpanElementPtr& entry : keywords->elements()) {
      // Both element names count as a keyword reference, in document order and with repeats kept.
      if (entry->name() == "KeywordID" || entry->name() == "Keyword") item.keywordIds.push_back(trim(entry->text()));
    }
  }
  if (const SpanElementPtr settings = element->child("TextSettings")) {
    if (const SpanElementPtr target = settings->child("Target")) item.target = readTarget(*target);
  }
  if (const SpanElementPtr children = element->child("Children")) {
    for (const SpanElementPtr& child : children->childrenNamed("BinderItem")) item.children.push_back(readItem(child));
  }
  return std::make_shared<const ScrivItem>(std::move(item));
}

// Reads labels and statuses alike, since both have a title, a default ID and a list of entries;
// the caller passes the element names that differ. A null element gives empty settings.
ScrivLabelSettings readLabelSettings(const SpanElementPtr& element, std::string_view defaultName,
                                     std::string_view listName, std::string_view entryName) {
  ScrivLabelSettings settings;
  if (!element) return settings;
  settings.title = element->childText("Title");
  settings.defaultId = integerChild(*element, defaultName);
  if (const SpanElementPtr list = element->child(listName)) {
    for (const SpanElementPtr& entry : list->childrenNamed(entryName)) {
      const auto idText = entry->attr("ID");
      const auto id = idText ? parseInteger(*idText) : std::nullopt;
      // An entry needs an integer ID: "3" is kept as 3, while "x" or no ID at all drops the entry.
      if (!id) continue;
      settings.labels.push_back(ScrivLabel{*id, entry->text(), ScrivColor::parse(entry->attr("Color"))});
    }
  }
  return settings;
}

std::vector<ScrivKeyword> readKeywords(const SpanElementPtr& element) {
  std::vector<ScrivKeyword> keywords;
  if (!element) return keywords;
  for (const SpanElementPtr& entry : element->childrenNamed("Keyword")) {
    const auto title = entry->childText("Title");
    ScrivKeyword keyword;
    // The title stands in for a missing ID, so a keyword titled Hero without an ID gets the id
    // Hero; with neither, both are empty.
    keyword.id = entry->attr("ID").value_or(title.value_or(""));
    keyword.title = title.value_or("");
    keyword.color = ScrivColor::parse(entry->childText("Color"));
    keyword.children = readKeywords(entry->child("Children"));
    keywords.push_back(std::move(keyword));
  }
  return keywords;
}

std::optional<ScrivProjectTargets> readTargets(const SpanElementPtr& element) {
  // No element gives an absent result, unlike an element without targets, which gives targets with
  // neither part set.
  if (!element) return std::nullopt;
  ScrivProjectTargets targets;
  if (const SpanElementPtr draft = element->child("DraftTarget")) targets.draft = readTarget(*draft);
  if (const SpanElementPtr session = element->child("SessionTarget")) targets.session = readTarget(*session);
  return targets;
}

}  // namespace

const char* toString(ScrivxProblem problem) {
  switch (problem) {
    case ScrivxProblem::malformedXml: return "malformedXml";
    case ScrivxProblem::noBinder: return "noBinder";
    case ScrivxProblem::notAScrivenerProject: return "notAScrivenerProject";
  }
  return "?";
}

// The base class is built first and copies the message into its own text, so moving the message
// into message_ afterwards does not lose it.
ScrivxException::ScrivxException(ScrivxProblem problem, std::string message)
    : std::runtime_error(std::string("ScrivxException(") + scriv::toString(problem) + "): " + message),
      problem_(problem),
      message_(std::move(message)) {}

SpanDocument ScrivxParser::parseDocument(const std::string& text) {
  try {
    return SpanDocument::parse(text);
  } catch (const SpanXmlException& error) {
    // The reader's own words, as a clause of the author's sentence.
    std::string clause = error.message();
    if (!clause.empty() && clause[0] >= 'A' && clause[0] <= 'Z') clause[0] = static_cast<char>(clause[0] - 'A' + 'a');
    if (error.position()) clause += ", at byte " + std::to_string(*error.position());
    throw ScrivxException(ScrivxProblem::malformedXml, clause);
  }
}

// An absent attribute compares unequal to any string, so it counts as no stub, and so does "yes"
// or " Yes", since the match is exact and nothing is trimmed here.
bool ScrivxParser::isMobileStub(const SpanDocument& document) { return document.root->attr("MobileStub") == "Yes"; }

ScrivProject ScrivxParser::parse(const SpanDocument& document, const std::string& binderPath, ScrivLayout layout,
                                 const std::optional<SpanDocument>& stubDocument,
                                 const std::optional<std::string>& versionText) {
  const SpanElement& root = *document.root;
  // Checked before the binder, so that some other XML file is reported as no Scrivener project and
  // not as one without a binder.
  if (root.name() != "ScrivenerProject") {
    throw ScrivxException(ScrivxProblem::notAScrivenerProject,
                          "Root element is <" + root.name() + ">, not <ScrivenerProject>");
  }
  const SpanElementPtr binder = root.child("Binder");
  if (!binder) throw ScrivxException(ScrivxProblem::noBinder, "No <Binder> element");

  ScrivProjectParts parts;
  parts.document = document;
  parts.stubDocument = stubDocument;
  parts.binderPath = binderPath;
  parts.layout = layout;
  parts.versionText = versionText;
  for (const SpanElementPtr& item : binder->childrenNamed("BinderItem")) parts.binder.push_back(readItem(item));
  parts.labelSettings = readLabelSettings(root.child("LabelSettings"), "DefaultLabelID", "Labels", "Label");
  parts.statusSettings = readLabelSettings(root.child("StatusSettings"), "DefaultStatusID", "StatusItems", "Status");
  parts.keywords = readKeywords(root.child("Keywords"));
  if (const SpanElementPtr fields = root.child("CustomMetaDataSettings")) {
    for (const SpanElementPtr& field : fields->childrenNamed("MetaDataField")) {
      parts.metaDataFields.push_back(ScrivMetaDataField{field->attr("ID").value_or("")});
    }
  }
  parts.targets = readTargets(root.child("ProjectTargets"));
  if (const SpanElementPtr properties = root.child("ProjectProperties")) {
    for (const SpanElementPtr& property : properties->elements()) {
      // Properties are taken under whatever element names occur, with their text untrimmed.
      setOrdered(parts.properties, property->name(), property->text());
    }
  }
  return ScrivProject(std::move(parts));
}

}  // namespace tavro::scriv
