/*
 * Builds heading and script blocks from runs of emphasised text, converts heading levels between a
 * text and its written form, and gathers imported blocks into documents within fixed limits. A
 * reader starts documents and adds blocks in file order, and each new start first flushes the
 * document before it. Without a sink, finished documents collect until build() hands them over;
 * with one, blocks go straight to it, and only scene breaks wait. A limit passed throws
 * ImportFormatError, which ends the import.
 */
#include "tavro_export/model.hpp"

#include "tavro_export/emphasis.hpp"
#include "tavro_export/text_utils.hpp"

#include <tavro_platform/text/character_length.hpp>
#include <tavro_platform/text/paragraph_length.hpp>

#include <algorithm>

namespace tavro::exporting {

ScriptBlock scriptBlock(ScriptElementKind kind, const std::vector<ExportRun>& runs) {
  // The explicit copy is an rvalue, so this picks the overload that takes its runs by move;
  // passing `runs` itself would call this function again without end.
  return scriptBlock(kind, std::vector<ExportRun>(runs));
}

namespace {

// A block of these runs: their texts joined into its text, and the runs
// kept only when some of them is emphasised.
template <typename Block>
Block withEmphasis(Block block, std::vector<ExportRun>&& runs) {
  block.runs = normalizeRuns(std::move(runs));
  bool emphasised = false;
  for (const ExportRun& run : block.runs) {
    block.text += run.text;
    emphasised = emphasised || run.italic || run.bold;
  }
  // Empty runs therefore mean "plain text", which emphasisOrText turns back into a single run.
  if (!emphasised) block.runs.clear();
  return block;
}

// The block's emphasis, or its text as one plain run.
template <typename Block>
std::vector<ExportRun> emphasisOrText(const Block& block) {
  if (!block.runs.empty()) return block.runs;
  return {ExportRun{block.text}};
}

}  // namespace

HeadingBlock headingBlock(int level, std::vector<ExportRun>&& runs) {
  return withEmphasis(HeadingBlock{level, {}}, std::move(runs));
}

std::vector<ExportRun> headingRuns(const HeadingBlock& block) { return emphasisOrText(block); }

int writtenLevel(const HeadingBlock& heading) {
  // With two title levels, a text's level 1 is written as 3, and its level 5 would be 7 but is
  // held at 6.
  return std::clamp(heading.titlesDocument ? heading.level : heading.level + kDocumentTitleLevels, 1, 6);
}

// Not a full inverse of writtenLevel: written levels 5 and 6 both come back as 3.
int textLevelOf(int writtenLevel) { return std::clamp(writtenLevel - kDocumentTitleLevels, 1, 3); }

ScriptBlock scriptBlock(ScriptElementKind kind, std::vector<ExportRun>&& runs) {
  return withEmphasis(ScriptBlock{kind, {}}, std::move(runs));
}

std::vector<ExportRun> scriptRuns(const ScriptBlock& block) { return emphasisOrText(block); }

std::u16string plainText(const ExportBlock& block) {
  if (const auto* paragraph = std::get_if<ParagraphBlock>(&block)) {
    std::u16string text;
    for (const ExportRun& run : paragraph->runs) text += run.text;
    return text;
  }
  if (const auto* heading = std::get_if<HeadingBlock>(&block)) return heading->text;
  if (const auto* script = std::get_if<ScriptBlock>(&block)) return script->text;
  return {};
}

std::string groupedCount(std::size_t count) {
  std::string digits = std::to_string(count);
  // Commas go in from the right, so the positions still to come don't shift: 1234567 becomes
  // 1234,567 and then 1,234,567.
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

std::string tooMuchTextRefusal(std::string_view source, std::string_view unit, std::size_t most) {
  return "This " + std::string(source) + " would make more than " + groupedCount(most) +
         " characters of text, more than Tavro imports from one " + std::string(unit);
}

void ImportBuilder::startDocument(std::u16string_view title, int level) {
  // Must come first, as it files the earlier blocks under the old title and then resets the title.
  flush();
  std::u16string trimmed = trim(title);
  // An empty title still sets title_, so the document is made even if no block follows.
  title_ = trimmed.empty() ? fallbackTitle_ : trimmed;
  level_ = level;
}

void ImportBuilder::startDocumentAtHeading(std::u16string_view heading, int level) {
  startDocument(heading, level);
  // Set after startDocument, whose flush clears it.
  headed_ = !trimmedView(heading).empty();
}

void ImportBuilder::countDocument() {
  if (documentCount_ >= kMaxImportedDocuments) {
    throw ImportFormatError("This file would make more than " + groupedCount(kMaxImportedDocuments) +
                            " documents, more than Tavro imports from one file.");
  }
  ++documentCount_;
}

void ImportBuilder::countParagraph() {
  if (documentParagraphs_ >= kMaxImportedDocumentParagraphs) {
    throw ImportFormatError("This file would make a document of more than " +
                            groupedCount(kMaxImportedDocumentParagraphs) +
                            " paragraphs, more than Tavro imports as one document. A heading in the file starts "
                            "a new document.");
  }
  if (paragraphCount_ >= kMaxImportedParagraphs) {
    throw ImportFormatError("This file would make more than " + groupedCount(kMaxImportedParagraphs) +
                            " paragraphs, more than Tavro imports from one file.");
  }
  ++documentParagraphs_;
  ++paragraphCount_;
}

void ImportBuilder::begin() {
  if (begun_) return;
  countDocument();
  // level_ outlives a flush, so an untitled document takes level 1 rather than the level of the
  // one before.
  sink_->begin(title_.value_or(fallbackTitle_), title_ ? level_ : 1, headed_);
  begun_ = true;
}

void ImportBuilder::add(ExportBlock block) {
  // Scene breaks count too, even those that flush later drops.
  countParagraph();
  const std::u16string text = plainText(block);
  const std::size_t length = text.size();
  if (length > platform::kMaxParagraphLength) {
    throw ImportFormatError("This file would make a paragraph of more than " +
                            groupedCount(platform::kMaxParagraphLength) +
                            " characters, more than Tavro lays out as one paragraph.");
  }
  if (platform::holdsCharacterTooLong(text)) {
    throw ImportFormatError("This file holds " + platform::characterTooLongPhrase() + ".");
  }
  characterCount_ += length;
  if (characterCount_ > kMaxImportedCharacters) {
    throw ImportFormatError(tooMuchTextRefusal("file", "file") + ".");
  }
  // With a sink, a scene break is held until another block follows it, since one that ends a
  // document is dropped and the sink can't be asked to take it back.
  if (!sink_ || std::holds_alternative<SceneBreakBlock>(block)) {
    blocks_.push_back(std::move(block));
    return;
  }
  begin();
  for (ExportBlock& held : blocks_) sink_->add(std::move(held));
  blocks_.clear();
  sink_->add(std::move(block));
}

void ImportBuilder::flush() {
  while (!blocks_.empty() && std::holds_alternative<SceneBreakBlock>(blocks_.back())) blocks_.pop_back();
  if (sink_) {
    // A titled document with no text still reaches the sink; an untitled one made only of scene
    // breaks does not.
    if (title_) begin();
  } else if (title_ || !blocks_.empty()) {
    countDocument();
    documents_.push_back(
        ImportedDocument{title_.value_or(fallbackTitle_), std::move(blocks_), title_ ? level_ : 1, headed_});
  }
  blocks_.clear();
  title_.reset();
  headed_ = false;
  begun_ = false;
  // Only the count for one document restarts; the totals for the file run on.
  documentParagraphs_ = 0;
}

std::vector<ImportedDocument> ImportBuilder::build() && {
  // The last document has no later start to flush it. With a sink the returned list is empty.
  flush();
  return std::move(documents_);
}

}  // namespace tavro::exporting
