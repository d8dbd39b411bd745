#include "tavro/editor/recovery_merge.hpp"

#include "tavro/editor/word_diff.hpp"

#include <tavro_platform/text/utf16.hpp>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tavro::editor {
namespace {

using format::DocumentText;
using format::Paragraph;
using format::Run;

// One side's changes to a base paragraph, in UTF-16 offsets: the base
// ranges it deleted, what it inserted where, and where its text runs on
// unchanged beside the base.
struct SideChanges {
  struct Insertion {
    std::size_t at;          // base offset
    std::size_t start, end;  // in the side's text
  };
  struct Same {
    std::size_t base, side, length;
  };
  std::vector<std::pair<std::size_t, std::size_t>> deleted;
  std::vector<Insertion> inserted;
  std::vector<Same> same;

  bool deletes(std::size_t from, std::size_t to) const {
    return std::any_of(deleted.begin(), deleted.end(),
                       [&](const auto& range) { return range.first < to && from < range.second; });
  }
};

SideChanges changesOf(const std::u16string& base, const std::u16string& side) {
  SideChanges changes;
  std::size_t at = 0, sideAt = 0;
  for (const DiffSegment& segment : diffWords(platform::toUtf8(base), platform::toUtf8(side))) {
    const std::size_t length = platform::toUtf16(segment.text).size();
    switch (segment.op) {
      case DiffOp::same:
        changes.same.push_back({at, sideAt, length});
        at += length;
        sideAt += length;
        break;
      case DiffOp::removed:
        changes.deleted.emplace_back(at, at + length);
        at += length;
        break;
      case DiffOp::added:
        changes.inserted.push_back({at, sideAt, sideAt + length});
        sideAt += length;
        break;
    }
  }
  return changes;
}

bool isWordGap(char16_t c) { return c == u' ' || c == u'\t' || c == u'\u00a0' || c == u'\u2028'; }

void append(std::vector<Run>& into, std::vector<Run> runs) {
  for (Run& run : runs) into.push_back(std::move(run));
}

// Both sides changed the paragraph: each side's deletions apply, and every
// insertion is kept, the journal's before the later one at the same place.
Paragraph mergeWords(const Paragraph& base, const Paragraph& recovered, const Paragraph& saved) {
  const std::u16string baseText = base.plainText();
  const std::u16string recoveredText = recovered.plainText();
  const std::u16string savedText = saved.plainText();
  const SideChanges fromJournal = changesOf(baseText, recoveredText);
  const SideChanges fromSaved = changesOf(baseText, savedText);

  std::set<std::size_t> cuts{0, baseText.size()};
  for (const SideChanges* side : {&fromJournal, &fromSaved}) {
    for (const auto& [from, to] : side->deleted) cuts.insert({from, to});
    for (const auto& insertion : side->inserted) cuts.insert(insertion.at);
    for (const auto& same : side->same) cuts.insert({same.base, same.base + same.length});
  }
  std::vector<Run> runs;
  auto insertAt = [&](std::size_t at) {
    std::optional<std::u16string> journalled;
    for (const auto& insertion : fromJournal.inserted) {
      if (insertion.at != at) continue;
      append(runs, recovered.slice(insertion.start, insertion.end));
      journalled = recoveredText.substr(insertion.start, insertion.end - insertion.start);
    }
    for (const auto& insertion : fromSaved.inserted) {
      if (insertion.at != at) continue;
      const std::u16string typed = savedText.substr(insertion.start, insertion.end - insertion.start);
      if (journalled == typed) continue;  // the same words typed again
      if (journalled && !journalled->empty() && !typed.empty() && !isWordGap(journalled->back()) &&
          !isWordGap(typed.front())) {
        runs.push_back(Run{u" "});
      }
      append(runs, saved.slice(insertion.start, insertion.end));
    }
  };
  for (auto cut = cuts.begin(); cut != cuts.end(); ++cut) {
    insertAt(*cut);
    const auto next = std::next(cut);
    if (next == cuts.end()) break;
    if (fromJournal.deletes(*cut, *next) || fromSaved.deletes(*cut, *next)) continue;
    // Text neither side touched reads as it is saved, formatting included.
    for (const auto& same : fromSaved.same) {
      if (same.base <= *cut && *next <= same.base + same.length) {
        const std::size_t start = same.side + (*cut - same.base);
        append(runs, saved.slice(start, start + (*next - *cut)));
        break;
      }
    }
  }
  const format::ParagraphKind kind = recovered.kind() != base.kind() ? recovered.kind() : saved.kind();
  return Paragraph(saved.id(), format::normaliseRuns(std::move(runs)), kind);
}

std::map<std::string, const Paragraph*> byId(const DocumentText& text) {
  std::map<std::string, const Paragraph*> index;
  for (const Paragraph& paragraph : text.paragraphs()) index.emplace(paragraph.id(), &paragraph);
  return index;
}

const Paragraph* find(const std::map<std::string, const Paragraph*>& index, const std::string& id) {
  auto found = index.find(id);
  return found == index.end() ? nullptr : found->second;
}

// The merge, leaving out the journal's paragraphs that another document
// holds now, and the new ones that follow them there.
DocumentText merge(const DocumentText& base, const DocumentText& recovered, const DocumentText& saved,
                   const std::set<std::string>& elsewhere) {
  if (saved == base) return recovered;
  if (recovered == base || recovered == saved) return saved;
  const auto inBase = byId(base);
  const auto inJournal = byId(recovered);
  const auto inSaved = byId(saved);

  // The saved paragraphs, each as the two sides leave it.
  std::vector<Paragraph> merged;
  for (const Paragraph& paragraph : saved.paragraphs()) {
    const Paragraph* journalled = find(inJournal, paragraph.id());
    const Paragraph* original = find(inBase, paragraph.id());
    if (!journalled) {
      // Deleted in the journal: it goes unless it changed since.
      if (original && *original == paragraph) continue;
      merged.push_back(paragraph);
    } else if (*journalled == paragraph || (original && *journalled == *original)) {
      merged.push_back(paragraph);
    } else if (original && *original == paragraph) {
      merged.push_back(*journalled);
    } else {
      merged.push_back(mergeWords(original ? *original : Paragraph(paragraph.id(), {}), *journalled, paragraph));
    }
  }
  // The journal's paragraphs the saved text lacks: new ones, and ones
  // deleted since that the journal had changed, after the paragraph they
  // followed in the journal.
  std::set<std::string> kept;
  for (const Paragraph& paragraph : merged) kept.insert(paragraph.id());
  std::map<std::optional<std::string>, std::vector<Paragraph>> putBack;
  std::optional<std::string> anchor;
  // Those before the first paragraph either side holds go with it.
  const auto firstHeld =
      std::find_if(recovered.paragraphs().begin(), recovered.paragraphs().end(),
                   [&](const Paragraph& p) { return kept.count(p.id()) != 0 || elsewhere.count(p.id()) != 0; });
  bool followsOneElsewhere = firstHeld != recovered.paragraphs().end() && elsewhere.count(firstHeld->id()) != 0;
  for (const Paragraph& paragraph : recovered.paragraphs()) {
    if (kept.count(paragraph.id()) != 0) {
      anchor = paragraph.id();
      followsOneElsewhere = false;
      continue;
    }
    if (elsewhere.count(paragraph.id()) != 0) {
      followsOneElsewhere = true;
      continue;
    }
    if (find(inSaved, paragraph.id()) || followsOneElsewhere) continue;  // merged away above, or elsewhere's
    const Paragraph* original = find(inBase, paragraph.id());
    if (!original || !(*original == paragraph)) putBack[anchor].push_back(paragraph);
  }
  if (putBack.empty()) return DocumentText(std::move(merged));
  std::vector<Paragraph> placed;
  placed.reserve(merged.size() + putBack.size());
  auto placeAfter = [&](const std::optional<std::string>& id) {
    auto found = putBack.find(id);
    if (found == putBack.end()) return;
    for (Paragraph& paragraph : found->second) placed.push_back(std::move(paragraph));
  };
  placeAfter(std::nullopt);
  for (Paragraph& paragraph : merged) {
    const std::string id = paragraph.id();
    placed.push_back(std::move(paragraph));
    placeAfter(id);
  }
  return DocumentText(std::move(placed));
}

}  // namespace

DocumentText mergeRecovery(const DocumentText& base, const DocumentText& recovered, const DocumentText& saved) {
  return merge(base, recovered, saved, {});
}

DocumentText recoveryOfPart(const DocumentText& whole, const DocumentText& recovered, const DocumentText& part,
                            const DocumentText& otherPart) {
  std::set<std::string> elsewhere;
  for (const Paragraph& paragraph : otherPart.paragraphs()) elsewhere.insert(paragraph.id());
  return merge(whole, recovered, part, elsewhere);
}

std::size_t unsavedWords(const DocumentText& file, const DocumentText& journal, const DocumentText* typedOn) {
  // Paragraph by paragraph, so that a long text changed in two places is
  // compared in those two places only.
  const auto inFile = byId(file);
  const auto inTypedOn = typedOn ? byId(*typedOn) : std::map<std::string, const Paragraph*>();
  const auto addedTo = [](const Paragraph* before, const Paragraph& after) {
    if (before && *before == after) return std::size_t{0};
    std::size_t words = 0;
    const std::u16string text = before ? before->plainText() : std::u16string();
    for (const DiffSegment& segment : diffWords(platform::toUtf8(text), platform::toUtf8(after.plainText()))) {
      if (segment.op == DiffOp::added) words += format::countWords(platform::toUtf16(segment.text));
    }
    return words;
  };
  std::size_t words = 0;
  for (const Paragraph& paragraph : journal.paragraphs()) {
    if (paragraph.kind() == format::ParagraphKind::sceneBreak) continue;
    const std::size_t lacked = addedTo(find(inFile, paragraph.id()), paragraph);
    words += typedOn ? std::min(lacked, addedTo(find(inTypedOn, paragraph.id()), paragraph)) : lacked;
  }
  return words;
}

}  // namespace tavro::editor
