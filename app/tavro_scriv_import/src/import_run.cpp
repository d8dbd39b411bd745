/*
 * Turns the items of a Scrivener package into Tavro's binder nodes, documents, codex entries and
 * plan notes, all gathered in memory. children() and node() walk a folder depth first and give
 * back nodes, while planObjects() and notesFrom() walk one through walkRoleFolder() and make
 * entries or notes of its items. Both walks get their text from read() and notes(), which convert
 * it on a worker thread while the coroutine waits. They share one set of used ids, one report and
 * one set of running totals. Going past a bound throws ScrivImportTooLarge, which nothing here
 * catches, so the walk ends there with its results half gathered.
 */
#include "import_run.hpp"

#include "tavro_scriv_import/scrivener_text.hpp"
#include "unicode_space.hpp"

#include <tavro_format/ids.hpp>
#include <tavro_platform/async/completer.hpp>
#include <tavro_platform/async/event_loop.hpp>
#include <tavro_platform/async/worker.hpp>
#include <tavro_platform/text/character_length.hpp>
#include <tavro_platform/text/paragraph_length.hpp>
#include <tavro_text/offsets.hpp>
#include <tavro_platform/text/text_case.hpp>
#include <tavro_platform/text/utf16.hpp>

namespace tavro::scriv {
namespace {

using format::BinderNode;
using format::DocumentText;
using format::NodeKind;
using format::Paragraph;
using format::Run;

const char* areaName(ImportArea area) {
  switch (area) {
    case ImportArea::draft: return "draft";
    case ImportArea::research: return "research";
    case ImportArea::trash: return "trash";
  }
  // Reached only by a value outside the enumerators; the switch has no default, so a compiler can
  // warn when a new area is left out.
  return "draft";
}

// The phrase carries its own article because placeholder() sets it both at the start of a report
// note and in the middle of a sentence. An unknown type's name comes from the package, so it is
// put on one line first.
std::string kindPhrase(const ScrivItemType& type) {
  if (type.name == "PDF") return "a PDF";
  if (type.name == "Image") return "a picture";
  if (type.name == "WebArchive") return "a saved web page";
  if (type.name == "Other") return "a file";
  return "an item of a type Tavro doesn’t know (" + oneLineUtf8(type.name) + ")";
}

bool isFolderType(const ScrivItemType& type) { return type.name == "Folder"; }

// A sheet's bold field label such as "Age:" becomes a plain label.
std::vector<Run> plainLabel(std::vector<Run> runs) {
  // Looks at the first run alone, and the colon must be inside it: bold "Age:" followed by plain "
  // 34" loses its bold, while bold "Age" followed by a plain ":" keeps it.
  if (!runs.empty() && runs.front().bold && trimRight(runs.front().text).ends_with(u':')) runs.front().bold = false;
  return runs;
}

// Tries the item's own title, then the first line of its text, then "Untitled", so the result is
// never empty. It needs the converted text, which is why refusals that use it come after the
// conversion.
std::string titleOf(const ScrivItem& item, const DocumentText& text) {
  std::string title = trimmedUtf8(item.title);
  if (title.empty()) {
    if (auto first = firstLineTitle(text)) title = platform::toUtf8(*first);
  }
  return title.empty() ? "Untitled" : title;
}

}  // namespace

std::string quotedTitle(const std::string& title) { return "“" + platform::shownInSentence(title) + "”"; }

// Gives each paragraph a new id and keeps its kind. Callers join paragraphs from several documents
// with ones made here under the id "", so the incoming ids can't be relied on to be present or
// distinct. The new ids are unique within this document, not across documents.
DocumentText freshDocument(const std::vector<Paragraph>& paragraphs) {
  std::vector<Paragraph> out;
  std::set<std::string> taken;
  for (const Paragraph& paragraph : paragraphs) {
    std::string id = format::newParagraphId(taken);
    // Must come before the next line, which moves the id away.
    taken.insert(id);
    out.emplace_back(std::move(id), format::normaliseRuns(paragraph.runs()), paragraph.kind());
  }
  return DocumentText(std::move(out));
}

// The wait ends only when the loop reaches the posted callback, so the coroutine gives up its turn
// here instead of carrying straight on.
platform::Task<void> letLoopRun() {
  platform::Completer<void> resumed;
  platform::Task<void> waiting = resumed.task();
  platform::postToLoop([resumed]() mutable { resumed.complete(); });
  co_await waiting;
}

// One worker serves every run, and its jobs ignore the cancellation token: a conversion that has
// begun goes on to its end, and a cancel is noticed at the next tick(). Jobs may refer to the
// caller's locals only because the caller awaits this task before leaving its scope.
platform::Task<void> offLoop(std::function<void()> job) {
  static platform::Worker worker("scrivener import");
  platform::Task<void> running = worker.run([job = std::move(job)](const platform::CancellationToken&) { job(); });
  co_await running;
}

// The total counts items, the same unit in which tick() advances, so each item walked must tick
// once for the progress to be right. Items left out by a skip function add no tick of their own in
// children().
ImportRun::ImportRun(const ScrivPackage& package, format::ProjectType type, ImportProgress progress,
                     platform::CancellationToken cancel, ScrivImportBounds bounds)
    : package_(package),
      type_(type),
      progress_(std::move(progress)),
      cancel_(std::move(cancel)),
      bounds_(bounds),
      total_(static_cast<std::int64_t>(package.project().allItems().size())) {}

// Nodes, codex entries and plan notes all draw from the same set, so a file path built from one of
// these ids can't clash with another of the same pattern.
std::string ImportRun::newNodeId() {
  std::string id;
  do {
    id = format::newId(8);
  } while (usedNodeIds_.contains(id));
  usedNodeIds_.insert(id);
  return id;
}

// Like the other refusals, this always throws, and callers rely on it not returning. The message
// promises that nothing was imported, so the walk must go on gathering in memory and leave writing
// to disk until it has finished.
void ImportRun::refuseLongDocument(const std::string& title) const {
  throw ScrivImportTooLarge(quotedTitle(title) + " would be a document of more than " +
                            exporting::groupedCount(bounds_.documentParagraphs) +
                            " paragraphs, more than Tavro imports as one document, so nothing was imported.");
}

void ImportRun::refuseLongParagraph(const std::string& title) const {
  throw ScrivImportTooLarge(quotedTitle(title) + " holds a paragraph of more than " +
                            exporting::groupedCount(bounds_.paragraphLength) +
                            " characters, more than Tavro lays out as one paragraph, so nothing was imported.");
}

void ImportRun::refuseLongCharacter(const std::string& title) const {
  throw ScrivImportTooLarge(quotedTitle(title) + " holds " + platform::characterTooLongPhrase() +
                            ", so nothing was imported.");
}

// The phrase opens the sentence, so callers pass it with a capital, as in "The synopsis of " and a
// quoted title.
void ImportRun::refuseLongText(const std::string& what) const {
  throw ScrivImportTooLarge(what + " is longer than " + exporting::groupedCount(bounds_.textLength) +
                            " characters, more than Tavro keeps as one, so nothing was imported.");
}

// At the bound the import goes ahead; one character past it, it stops.
void ImportRun::addCharacters(std::size_t count) {
  characters_ += count;
  if (characters_ > bounds_.characters) {
    throw ScrivImportTooLarge(exporting::tooMuchTextRefusal("Scrivener project", "project", bounds_.characters) +
                              ", so nothing was imported.");
  }
}

// Lengths are in UTF-16 units, not bytes: "é" counts as 1 though it takes two bytes in UTF-8, and
// an emoji outside the basic plane counts as 2. The bound on a single text is tested before the
// total, so the refusal can name the text at fault.
void ImportRun::countText(const std::string& what, std::string_view text) {
  const std::size_t length = text::utf16Length(text);
  if (length > bounds_.textLength) refuseLongText(what);
  addCharacters(length);
}

// Adds the strings of an item's record to the running total, going one level into nested objects;
// numbers and booleans add nothing. The record keeps its own copy of the title, so "Harbour" adds
// 7 here besides the 7 that node() counted for the node.
void ImportRun::countRecord(const std::string& owner, const nlohmann::ordered_json& entry) {
  // The keys of the entry are the import's own; those of its metadata and
  // target come from the package.
  const auto countValues = [&](const std::string& what, const nlohmann::ordered_json& values, bool withKeys) {
    for (const auto& [key, value] : values.items()) {
      if (withKeys) countText(what, key);
      if (value.is_string()) countText(what, value.get_ref<const std::string&>());
    }
  };
  for (const auto& [key, value] : entry.items()) {
    if (key == "tavroId") continue;
    const std::string what =
        (key == "customMetadata" ? "A value of the custom metadata of " : "A Scrivener attribute of ") + owner;
    if (value.is_string()) countText(what, value.get_ref<const std::string&>());
    if (value.is_object()) countValues(what, value, true);
  }
}

// The length is measured after trimming, so white space around the synopsis doesn't count against
// the bound. Nothing is added to the running total here: node() counts the returned text itself,
// and makeCodexEntry() counts it within the body.
std::string ImportRun::synopsisOf(const ScrivItem& item, const std::string& title) const {
  std::string synopsis = trimmedUtf8(item.synopsis);
  if (item.synopsisTooLong || text::utf16Length(synopsis) > bounds_.textLength)
    refuseLongText("The synopsis of " + quotedTitle(title));
  return synopsis;
}

// Checks one document against its own bounds first and the project's totals after, so a refusal
// names the title where it can. Notes pass false for isDocument: their paragraphs and characters
// count, but they don't use up a place among the documents.
void ImportRun::count(const std::string& title, const DocumentText& text, bool isDocument) {
  using exporting::groupedCount;
  const std::size_t paragraphs = text.paragraphs().size();
  if (paragraphs > bounds_.documentParagraphs) refuseLongDocument(title);
  std::size_t characters = 0;
  for (const format::Paragraph& paragraph : text.paragraphs()) {
    const std::size_t length = paragraph.length();
    if (length > bounds_.paragraphLength) refuseLongParagraph(title);
    if (platform::holdsCharacterTooLong(paragraph.plainText())) refuseLongCharacter(title);
    characters += length;
  }
  addCharacters(characters);
  paragraphs_ += paragraphs;
  if (paragraphs_ > bounds_.paragraphs) {
    throw ScrivImportTooLarge("This Scrivener project would make more than " + groupedCount(bounds_.paragraphs) +
                              " paragraphs, more than Tavro imports from one project, so nothing was imported.");
  }
  // The increment runs only for documents, and the bound itself is allowed: with a bound of 3 the
  // third document passes and the fourth is refused.
  if (isDocument && ++documents_ > bounds_.documents) {
    throw ScrivImportTooLarge("This Scrivener project would make more than " + groupedCount(bounds_.documents) +
                              " documents, more than Tavro imports from one project, so nothing was imported.");
  }
}

// Call once for each item walked. Cancellation is looked at before the progress is reported, and
// the progress function may be empty.
void ImportRun::tick() {
  stopIfCancelled(cancel_);
  ++done_;
  if (progress_) progress_(done_, total_);
}

// Gives back the nodes inside the folder but none for the folder itself, so any text of its own
// would have no place; it becomes a document ahead of the children. The skip function is asked
// about direct children only, since node() walks deeper levels without it.
platform::Task<std::vector<BinderNode>> ImportRun::children(const ScrivItem& folder, ImportArea area,
                                                            std::function<bool(const ScrivItem&)> skip) {
  tick();
  std::vector<BinderNode> nodes;
  platform::Task<std::optional<ReadText>> reading = read(folder);
  std::optional<ReadText> own = co_await reading;
  if (own && !own->converted.isEmpty()) {
    BinderNode first = BinderNode::make(newNodeId(), NodeKind::text, folder.title.value_or("Untitled"));
    first.file = format::ProjectTemplate::textPath(first.id, type_);
    countText("The title " + quotedTitle(first.title), first.title);
    // Has to read the document before the next line moves it into texts.
    count(first.title, own->document);
    texts.emplace_back(*first.file, std::move(own->document));
    report.moved.push_back(ImportNote{
        first.title, std::string("text in the ") + areaName(area) + " folder itself; kept as its first document",
        std::nullopt});
    nodes.push_back(std::move(first));
  }
  for (const ScrivItemPtr& child : folder.children) {
    if (skip && skip(*child)) continue;
    nodes.push_back(co_await node(*child, area));
  }
  co_return nodes;
}

// The turn is timed from turnStarted_: 5 ms into it this returns at once, and at 8 ms or more it
// yields and starts a new turn.
platform::Task<void> ImportRun::pauseIfLong() {
  // Well under a frame's worth of the loop's time, so that progress and
  // input keep up while thousands of items go by.
  constexpr auto kLongTurn = std::chrono::milliseconds(8);
  if (std::chrono::steady_clock::now() - turnStarted_ < kLongTurn) co_return;
  platform::Task<void> yielding = letLoopRun();
  co_await yielding;
  turnStarted_ = std::chrono::steady_clock::now();
}

// Makes one item and everything beneath it into a node. The id is taken first, the children are
// walked next, and the item's own text and notes come last, so texts holds the children's
// documents before their parent's.
platform::Task<BinderNode> ImportRun::node(const ScrivItem& item, ImportArea area) {
  tick();
  {
    platform::Task<void> pausing = pauseIfLong();
    co_await pausing;
  }
  const std::string id = newNodeId();
  nodeIds[item.id()] = id;
  std::string title = trimmedUtf8(item.title);
  // Remembered because "Untitled" is only provisional: once the text has been read, its first line
  // may take over as the title.
  const bool untitled = title.empty();
  if (untitled) title = "Untitled";

  std::vector<BinderNode> children;
  for (const ScrivItemPtr& child : item.children) children.push_back(co_await node(*child, area));
  if (item.files && !item.files->snapshots.empty()) ++report.snapshotsNotImported;

  BinderNode result = BinderNode::make(id, NodeKind::text, title);
  // Both maps must be filled before the walk, as nothing here adds to them. An id they don't hold
  // leaves the node without a label or status rather than stopping the import.
  if (item.labelId && labelIds.contains(*item.labelId)) result.label = labelIds.at(*item.labelId);
  if (item.statusId && statusIds.contains(*item.statusId)) result.status = statusIds.at(*item.statusId);
  result.keywords = package_.project().keywordTitlesOf(item);
  result.synopsis = synopsisOf(item, title);
  countText("The title " + quotedTitle(title), title);
  countText("The synopsis of " + quotedTitle(title), result.synopsis);
  for (const std::string& keyword : result.keywords) countText("A keyword of " + quotedTitle(title), keyword);

  const bool hasContent = item.files && item.files->content.exists;
  // An attachment is always a placeholder, while an unknown type is one only when it has no
  // content file. With content, it is read as a plain document and listed in the report as
  // skipped.
  const bool isPlaceholder = item.type.isAttachment() || (!item.type.isKnown() && !hasContent);
  // When the item doesn't say, the project's generation decides: it is included for generation 2
  // and left out for generation 3.
  result.includeInExport = item.includeInCompile.value_or(package_.project().scrivenerGeneration() < 3);

  std::optional<DocumentText> notesDocument;
  if (isPlaceholder) {
    result.file = format::ProjectTemplate::textPath(id, type_);
    texts.emplace_back(*result.file, placeholder(item));
    count(title, texts.back().second);
    placeholderNodeIds.insert(id);
    // Overrides the item's own setting, because the placeholder's text is the import's explanation
    // and not the writer's words.
    result.includeInExport = false;
    result.kind = children.empty() ? NodeKind::text : NodeKind::folder;
    // notes() takes this list by reference and suspends, so the list must be a local that lives
    // until the await is over.
    const std::vector<CarriedNote> none;
    platform::Task<std::optional<DocumentText>> noting = notes(item, none);
    notesDocument = co_await noting;
  } else {
    if (!item.type.isKnown()) {
      report.skipped.push_back(ImportNote{
          title,
          "Scrivener type \"" + oneLineUtf8(item.type.name) + "\" is unknown to Tavro; imported as a plain document",
          std::nullopt});
    }
    platform::Task<std::optional<ReadText>> readingItem = read(item);
    std::optional<ReadText> itemText = co_await readingItem;
    // Points into itemText, which therefore has to stay in place to the end of this branch; only
    // its document is moved out below.
    const ConvertedText* reading = itemText ? &itemText->converted : nullptr;
    std::optional<DocumentText> document;
    if (itemText) document = std::move(itemText->document);
    if (untitled && document) {
      if (auto first = firstLineTitle(*document)) {
        result.title = platform::toUtf8(*first);
        countText("The title " + quotedTitle(result.title), result.title);
      }
    }
    // Children make a folder of any item, so a text document with documents under it becomes a
    // folder that keeps its text.
    result.kind = isFolderType(item.type) || !children.empty() ? NodeKind::folder : NodeKind::text;
    if (reading) {
      const std::string contentPath = item.files ? item.files->content.path : "";
      if (reading->refusalReason)
        report.unreadable.push_back(ImportNote{result.title, *reading->refusalReason, contentPath});
      for (const OddParagraph& odd : reading->oddParagraphs) {
        report.oddParagraphs.push_back(ImportNote{result.title, odd.reason, platform::toUtf8(odd.snippet)});
      }
      if (reading->images > 0) {
        report.images.push_back(ImportNote{result.title,
                                           std::to_string(reading->images) + " picture" +
                                               (reading->images == 1 ? "" : "s") + ", now \"[image]\" in the text",
                                           std::nullopt});
      }
      report.objectsLeftOut += reading->objects;
      report.notesCarried += static_cast<std::int64_t>(reading->notes.size());
    }
    // A text node always gets a file, even an empty one, but a folder gets one only when it has
    // text of its own.
    if (result.kind == NodeKind::text || (reading && !reading->isEmpty())) {
      result.file = format::ProjectTemplate::textPath(id, type_);
      texts.emplace_back(*result.file, document.value_or(DocumentText()));
      count(result.title, texts.back().second);
    }
    const std::vector<CarriedNote> carried = reading ? reading->notes : std::vector<CarriedNote>{};
    platform::Task<std::optional<DocumentText>> noting = notes(item, carried);
    notesDocument = co_await noting;
  }
  // Stored under the item's id, which is what ties the notes to their node.
  if (notesDocument) {
    count(result.title, *notesDocument, false);
    texts.emplace_back("notes/" + id + ".md", std::move(*notesDocument));
  }
  recordItem(item, id);
  result.children = std::move(children);
  co_return result;
}

// Gives nothing when the item has no content file or its bytes can't be had, which callers treat
// as an item without text. The bounds go into the converter, but the refusals are thrown here once
// the worker is done, when the converted text can supply a title.
platform::Task<std::optional<ImportRun::ReadText>> ImportRun::read(const ScrivItem& item) {
  if (!item.files || !item.files->content.exists) co_return std::nullopt;
  std::optional<Bytes> content = co_await package_.contentBytes(item);
  if (!content) co_return std::nullopt;
  std::optional<Bytes> commentsFile = co_await package_.commentsBytes(item);
  ConvertOptions options;
  // One past the bound is enough to refuse the text: the rest is never held.
  options.mostParagraphs = bounds_.documentParagraphs;
  options.longestParagraph = bounds_.paragraphLength;
  // A script style is set only when a script item meets a stage play or screenplay project; in
  // other projects the item is converted with the default options.
  if (item.isScript() && type_ == format::ProjectType::stagePlay) options.script = ScriptStyle::stagePlay;
  if (item.isScript() && type_ == format::ProjectType::screenplay) options.script = ScriptStyle::screenplay;
  std::optional<ReadText> converted;
  // The job works on this coroutine's locals by reference, so nothing may touch them or leave this
  // scope before the await below.
  platform::Task<void> converting = offLoop([&] {
    options.comments = parseComments(commentsFile);
    ConvertedText text = ScrivRtfConverter::convert(*content, options);
    // Built before the next line moves the converted text away.
    DocumentText document = text.toDocument();
    converted = ReadText{std::move(text), std::move(document)};
  });
  co_await converting;
  // The loop was free while the worker ran, so the turn is timed afresh; otherwise pauseIfLong()
  // would yield for time the loop never lost.
  turnStarted_ = std::chrono::steady_clock::now();
  // Past the bound, however far: a text too long for the reader to hold any
  // of is refused as one just past it is.
  if (converted->converted.tooManyParagraphs) refuseLongDocument(titleOf(item, converted->document));
  if (converted->converted.paragraphTooLong) refuseLongParagraph(titleOf(item, converted->document));
  co_return converted;
}

// Joins two sources in order: the item's notes file, then the notes carried over from its main
// text under a heading. A notes file of two paragraphs and three carried notes make 2 + 1 + 3 = 6
// paragraphs. With neither there is no result, so no empty notes document is made.
platform::Task<std::optional<DocumentText>> ImportRun::notes(const ScrivItem& item,
                                                             const std::vector<CarriedNote>& carried) {
  std::vector<Paragraph> paragraphs;
  std::optional<Bytes> bytes = co_await package_.notesBytes(item);
  if (bytes && !bytes->empty()) {
    bool empty = true;
    bool tooLong = false;
    bool paragraphTooLong = false;
    platform::Task<void> converting = offLoop([&] {
      ConvertOptions options;
      options.notesInline = true;
      options.mostParagraphs = bounds_.documentParagraphs;
      options.longestParagraph = bounds_.paragraphLength;
      const ConvertedText converted = ScrivRtfConverter::convert(*bytes, options);
      empty = converted.isEmpty();
      tooLong = converted.tooManyParagraphs;
      paragraphTooLong = converted.paragraphTooLong;
      // An empty conversion leaves the list untouched, so the test for no paragraphs further down
      // still means that there are no notes.
      if (!empty) paragraphs = converted.toDocument().paragraphs();
    });
    co_await converting;
    turnStarted_ = std::chrono::steady_clock::now();
    if (tooLong) refuseLongDocument(titleOf(item, DocumentText()));
    if (paragraphTooLong) refuseLongParagraph(titleOf(item, DocumentText()));
    // Counts notes files with text in them; carried notes are counted by node() under notesCarried
    // instead.
    if (!empty) ++report.documentNotes;
  }
  if (!carried.empty()) {
    paragraphs.emplace_back("", std::vector<Run>{Run{u"Notes from Scrivener"}}, format::ParagraphKind::heading2);
    for (const CarriedNote& note : carried) {
      paragraphs.emplace_back("", std::vector<Run>{Run{labelOf(note.kind), false, true}, Run{note.line()}});
    }
  }
  if (paragraphs.empty()) co_return std::nullopt;
  co_return freshDocument(paragraphs);
}

// Also adds the item to the report's research files, so it must be called just once for each item.
// The second paragraph depends on the media file: none known, present at a path, or named by the
// project but missing.
DocumentText ImportRun::placeholder(const ScrivItem& item) {
  const std::string phrase = kindPhrase(item.type);
  std::string title = trimmedUtf8(item.title);
  if (title.empty()) title = "Untitled";
  const std::optional<ScrivFileRef> media = item.files ? item.files->media : std::nullopt;
  report.researchFiles.push_back(
      ImportNote{title, phrase + ", left in the Scrivener project", media ? std::optional(media->path) : std::nullopt});
  std::string where = "Tavro found no file for it in the Scrivener project.";
  if (media && media->exists) where = "Find it inside the Scrivener project at " + media->path + ".";
  if (media && !media->exists) where = "Its file (" + media->path + ") was missing from the Scrivener project too.";
  const std::string first = "This was " + phrase +
                            " in your Scrivener project. Tavro can’t hold files like this yet, so it stayed in "
                            "Scrivener, unchanged.";
  return freshDocument(
      {Paragraph("", {Run{platform::toUtf16(first)}}), Paragraph("", {Run{platform::toUtf16(where)}})});
}

// Keeps what the package said about an item beside the id of its node. Optional values are written
// only when present, so a missing key means that the package gave none, which differs from an
// empty or false value.
void ImportRun::recordItem(const ScrivItem& item, const std::string& nodeId) {
  nlohmann::ordered_json entry{{"tavroId", nodeId}, {"type", item.type.name}};
  if (item.title) entry["title"] = *item.title;
  if (item.files && item.files->content.exists) entry["content"] = item.files->content.path;
  if (item.files && item.files->media) entry["media"] = item.files->media->path;
  if (item.labelId) entry["labelId"] = *item.labelId;
  if (item.statusId) entry["statusId"] = *item.statusId;
  if (item.includeInCompile) entry["includeInCompile"] = *item.includeInCompile;
  if (item.sectionType) entry["sectionType"] = *item.sectionType;
  if (item.icon) entry["icon"] = *item.icon;
  if (!item.customMetadata.empty()) {
    nlohmann::ordered_json metadata = nlohmann::ordered_json::object();
    for (const auto& [key, value] : item.customMetadata) metadata[key] = value;
    entry["customMetadata"] = std::move(metadata);
  }
  if (item.target && item.target->value) {
    nlohmann::ordered_json target{{"value", *item.target->value}};
    if (item.target->type) target["type"] = *item.target->type;
    entry["target"] = std::move(target);
  }
  if (item.created) entry["created"] = *item.created;
  if (item.modified) entry["modified"] = *item.modified;
  // The Scrivener id is the key in items and isn't part of the entry, so countRecord() wouldn't
  // see it.
  countText("The Scrivener id of " + quotedTitle(item.title.value_or("Untitled")), item.id());
  countRecord(quotedTitle(item.title.value_or("Untitled")), entry);
  // Must follow the counting, since it moves the entry away. A second item with the same Scrivener
  // id would replace the first one's record.
  items[item.id()] = std::move(entry);
}

}  // namespace tavro::scriv

namespace tavro::scriv {

// The function made here keeps its own copy of the kind, and makeCodexEntry() takes it by value,
// so the text stays alive while that coroutine is suspended.
platform::Task<void> ImportRun::planObjects(const ScrivItem& folder, std::string kind,
                                            std::vector<BinderNode>& extraFolders) {
  const MakeFromItem make = [this, kind](const ScrivItem& item, DocumentText text, ConvertedText converted) {
    return makeCodexEntry(item, kind, std::move(text), std::move(converted));
  };
  platform::Task<void> walking = walkRoleFolder(folder, "Files", extraFolders, make);
  co_await walking;
}

platform::Task<void> ImportRun::notesFrom(const ScrivItem& folder, std::vector<BinderNode>& extraFolders) {
  const MakeFromItem make = [this](const ScrivItem& item, DocumentText text, ConvertedText converted) {
    return makePlanNote(item, std::move(text), std::move(converted));
  };
  platform::Task<void> walking = walkRoleFolder(folder, "Notes", extraFolders, make);
  co_await walking;
}

// Attachments found at any depth are gathered into one new folder, named after this one or after
// keptTitle if it has no title. With no attachments, extraFolders is left unchanged.
platform::Task<void> ImportRun::walkRoleFolder(const ScrivItem& folder, const std::string& keptTitle,
                                               std::vector<BinderNode>& extraFolders, const MakeFromItem& make) {
  tick();
  std::vector<BinderNode> kept;
  for (const ScrivItemPtr& child : folder.children) {
    platform::Task<void> walking = walkRoleItem(*child, kept, make);
    co_await walking;
  }
  if (kept.empty()) co_return;
  BinderNode files = BinderNode::make(newNodeId(), NodeKind::folder, folder.title.value_or(keptTitle));
  countText("The title " + quotedTitle(files.title), files.title);
  files.children = std::move(kept);
  report.moved.push_back(ImportNote{files.title, "pictures and files from here stay in Research", std::nullopt});
  extraFolders.push_back(std::move(files));
}

platform::Task<void> ImportRun::walkRoleItem(const ScrivItem& item, std::vector<BinderNode>& kept,
                                             const MakeFromItem& make) {
  // Leaves before tick(), because node() ticks for the attachment and walks its children as well;
  // going on would count and import them twice.
  if (item.type.isAttachment()) {
    kept.push_back(co_await node(item, ImportArea::research));
    co_return;
  }
  tick();
  platform::Task<std::optional<ReadText>> reading = read(item);
  std::optional<ReadText> itemText = co_await reading;
  ConvertedText converted = itemText ? std::move(itemText->converted) : ConvertedText{};
  DocumentText text = itemText ? std::move(itemText->document) : converted.toDocument();
  // A folder without text only groups its children and makes nothing itself. Any other item makes
  // an entry or note even when its text is empty.
  if (!(isFolderType(item.type) && text.empty())) {
    platform::Task<void> making = make(item, std::move(text), std::move(converted));
    co_await making;
  }
  // Children are handed to the same function, so nesting is flattened: a folder "Crew" without
  // text that holds "Cook" and "Pilot" gives two entries side by side.
  for (const ScrivItemPtr& child : item.children) {
    platform::Task<void> walking = walkRoleItem(*child, kept, make);
    co_await walking;
  }
}

// Builds the body in a fixed order: the synopsis, the item's text without a repeated title line,
// then its notes. Field labels lose their bold in the item's text alone.
platform::Task<void> ImportRun::makeCodexEntry(const ScrivItem& item, std::string kind, DocumentText text,
                                               ConvertedText converted) {
  std::string name = titleOf(item, text);
  std::vector<Paragraph> paragraphs = text.paragraphs();
  if (!paragraphs.empty()) {
    const std::u16string first = trimmed(paragraphs.front().plainText());
    // Compared without regard to case, and the text's spelling wins: the title "MARLOW" over a
    // first line "Marlow" gives the name "Marlow", and that line is dropped so the name doesn't
    // appear twice.
    if (platform::toLowerCase(first) == platform::toLowerCase(platform::toUtf16(name))) {
      name = platform::toUtf8(first);
      paragraphs.erase(paragraphs.begin());
    }
  }
  countText("The title " + quotedTitle(name), name);
  std::vector<Paragraph> body;
  // The synopsis opens the body, and is counted with it.
  const std::string synopsis = synopsisOf(item, name);
  if (!synopsis.empty()) body.emplace_back("", std::vector<Run>{Run{platform::toUtf16(synopsis)}});
  for (const Paragraph& paragraph : paragraphs) body.push_back(paragraph.withRuns(plainLabel(paragraph.runs())));
  platform::Task<std::optional<DocumentText>> noting = notes(item, converted.notes);
  if (std::optional<DocumentText> itemNotes = co_await noting) {
    for (const Paragraph& paragraph : itemNotes->paragraphs()) body.push_back(paragraph);
  }
  format::CodexEntry entry;
  entry.id = newNodeId();
  entry.kind = kind;
  entry.name = name;
  // Needed because the body mixes paragraphs from the text and the notes with a synopsis that has
  // no id yet.
  entry.body = freshDocument(body);
  count(name, entry.body);
  if (kind == "character") {
    std::vector<std::optional<format::Argb>> colours;
    // Only characters made earlier are seen, so colours follow the order of the walk, and this
    // entry is added to the list after its own colour is chosen.
    for (const format::CodexEntry& made : codexEntries) {
      if (made.kind == "character") colours.push_back(made.color);
    }
    entry.color = format::nextCharacterColor(colours);
  }
  codexEntries.push_back(std::move(entry));
}

// Unlike a codex entry, the note keeps its first line even when that repeats the title. The item's
// own notes follow its text in the same document.
platform::Task<void> ImportRun::makePlanNote(const ScrivItem& item, DocumentText text, ConvertedText converted) {
  const std::string id = newNodeId();
  format::PlanNoteRef ref{id, titleOf(item, text), "plan/notes/" + id + ".md", false};
  countText("The title " + quotedTitle(ref.title), ref.title);
  std::vector<Paragraph> paragraphs = text.paragraphs();
  platform::Task<std::optional<DocumentText>> noting = notes(item, converted.notes);
  if (std::optional<DocumentText> itemNotes = co_await noting) {
    for (const Paragraph& paragraph : itemNotes->paragraphs()) paragraphs.push_back(paragraph);
  }
  DocumentText note = freshDocument(paragraphs);
  // Reads both the title and the note, so it must come before they are moved into planNotes.
  count(ref.title, note);
  planNotes.emplace_back(std::move(ref), std::move(note));
}

}  // namespace tavro::scriv
