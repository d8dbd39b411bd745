#include "tavro_format/document_text.hpp"

#include "tavro_format/ids.hpp"

#include <tavro_platform/text/utf16.hpp>
#include <tavro_platform/text/word_characters.hpp>
#include <tavro_text/utf.hpp>

#include <algorithm>
#include <array>

namespace tavro::format {
namespace {

constexpr std::array<std::string_view, 12> kindNames = {
    "body",   "heading1",  "heading2", "heading3",      "sceneBreak", "sceneHeading",
    "action", "character", "dialogue", "parenthetical", "transition", "shot",
};

}  // namespace

std::string_view paragraphKindName(ParagraphKind kind) { return kindNames[static_cast<std::size_t>(kind)]; }

std::optional<ParagraphKind> paragraphKindFromName(std::string_view name) {
  auto found = std::find(kindNames.begin(), kindNames.end(), name);
  if (found == kindNames.end()) return std::nullopt;
  return static_cast<ParagraphKind>(found - kindNames.begin());
}

bool isHeading(ParagraphKind kind) { return headingLevel(kind) > 0; }

int headingLevel(ParagraphKind kind) {
  switch (kind) {
    case ParagraphKind::heading1: return 1;
    case ParagraphKind::heading2: return 2;
    case ParagraphKind::heading3: return 3;
    default: return 0;
  }
}

std::vector<Run> normaliseRuns(std::vector<Run> runs) {
  // In place: each kept run moves down over the empty and joined ones.
  std::size_t kept = 0;
  for (Run& run : runs) {
    if (run.text.empty()) continue;
    if (kept > 0 && runs[kept - 1].italic == run.italic && runs[kept - 1].bold == run.bold) {
      runs[kept - 1].text += run.text;
    } else {
      if (&runs[kept] != &run) runs[kept] = std::move(run);
      ++kept;
    }
  }
  runs.resize(kept);
  return runs;
}

std::size_t countWords(std::u16string_view text) {
  std::size_t words = 0;
  bool inWord = false;
  for (std::size_t i = 0; i < text.size();) {
    const text::Decoded decoded = text::decodeUtf16(text, i);
    const char32_t c = decoded.codePoint;
    i += decoded.length;
    if (platform::isWordCharacter(c)) {
      if (!inWord) ++words;
      inWord = true;
    } else if (!(inWord && (c == U'\'' || c == U'\u2019' || c == U'-'))) {
      inWord = false;
    }
  }
  return words;
}

Paragraph::Paragraph(std::string id, std::vector<Run> runs, ParagraphKind kind)
    : id_(std::move(id)),
      runs_(std::make_shared<const std::vector<Run>>(normaliseRuns(std::move(runs)))),
      kind_(kind) {}

bool Paragraph::operator==(const Paragraph& other) const {
  return id_ == other.id_ && kind_ == other.kind_ && (runs_ == other.runs_ || *runs_ == *other.runs_);
}

std::u16string Paragraph::plainText() const {
  std::u16string text;
  for (const Run& run : *runs_) text += run.text;
  return text;
}

std::size_t Paragraph::length() const {
  std::size_t length = 0;
  for (const Run& run : *runs_) length += run.text.size();
  return length;
}

std::size_t Paragraph::wordCount() const { return kind_ == ParagraphKind::sceneBreak ? 0 : countWords(plainText()); }

std::vector<Run> Paragraph::slice(std::size_t start, std::optional<std::size_t> end) const {
  std::size_t stop = end.value_or(plainText().size());
  std::vector<Run> result;
  std::size_t offset = 0;
  for (const Run& run : *runs_) {
    std::size_t from = std::max(offset, start), to = std::min(stop, offset + run.text.size());
    if (from < to) result.push_back(run.withText(run.text.substr(from - offset, to - from)));
    offset += run.text.size();
  }
  return result;
}

std::u16string DocumentText::plainText() const {
  std::u16string text;
  for (std::size_t i = 0; i < paragraphs_.size(); ++i) {
    if (i > 0) text += u'\n';
    text += paragraphs_[i].plainText();
  }
  return text;
}

std::size_t DocumentText::wordCount() const {
  std::size_t words = 0;
  for (const Paragraph& paragraph : paragraphs_) words += paragraph.wordCount();
  return words;
}

std::set<std::string> DocumentText::ids() const {
  std::set<std::string> ids;
  for (const Paragraph& paragraph : paragraphs_) ids.insert(paragraph.id());
  return ids;
}

DocumentText DocumentText::replaceParagraph(std::size_t index, Paragraph paragraph) const {
  std::vector<Paragraph> paragraphs = paragraphs_;
  paragraphs.at(index) = std::move(paragraph);
  return DocumentText(std::move(paragraphs));
}

DocumentText DocumentText::splitParagraph(std::size_t index, std::size_t offset) const {
  const Paragraph& original = paragraphs_.at(index);
  Paragraph first = original.withRuns(original.slice(0, offset));
  ParagraphKind secondKind = isHeading(original.kind()) ? ParagraphKind::body : original.kind();
  Paragraph second(newParagraphId(ids()), original.slice(offset), secondKind);
  std::vector<Paragraph> paragraphs = paragraphs_;
  paragraphs[index] = std::move(first);
  paragraphs.insert(paragraphs.begin() + static_cast<std::ptrdiff_t>(index) + 1, std::move(second));
  return DocumentText(std::move(paragraphs));
}

std::string toString(const Run& run) {
  return "Run(" + platform::toUtf8(run.text) + (run.italic ? ",i" : "") + (run.bold ? ",b" : "") + ")";
}

std::string toString(const Paragraph& paragraph) {
  std::string runs;
  for (const Run& run : paragraph.runs()) runs += (runs.empty() ? "" : ", ") + toString(run);
  return "Paragraph(" + paragraph.id() + ", ParagraphKind." + std::string(paragraphKindName(paragraph.kind())) + ", [" +
         runs + "])";
}

}  // namespace tavro::format
