/*
 * Keeps one entry per document node, in document order, with the node's paragraph, word and line
 * counts, marks and how these compare with what was last saved. follow replays a change on the
 * entries, so only touched nodes are read again; a change that does not fit leads to a full
 * rebuild. Totals are kept by taking an entry's share out with count and countBreaks before it
 * changes and adding it back afterwards. This lets textDiffers answer from counters instead of
 * comparing all paragraphs. Snapshots share the immutable paragraphs and mark lists.
 */
#include "tavro/editor/document_tracker.hpp"

#include "tavro/editor/editor_ops.hpp"
#include "tavro/editor/script_ops.hpp"

#include <algorithm>
#include <utility>

namespace tavro::editor {

namespace {
// What an entry not followed yet holds, shared by all of them.
std::shared_ptr<const format::Paragraph> paragraphNotFollowedYet() {
  // The empty id tells forget that the entry was never registered.
  static const auto none = std::make_shared<const format::Paragraph>(std::string{}, std::vector<format::Run>{});
  return none;
}
}  // namespace

// Nodes without text have entries too, so an index here is the node's index in the document.
// Entries are held by unique_ptr, so the raw pointers in byParagraph_ stay good when the vector
// shifts.
struct DocumentTracker::Entry {
  bool isText = true;
  // Replaced, never changed, so that snapshots can share it.
  std::shared_ptr<const format::Paragraph> paragraph = paragraphNotFollowedYet();
  int words = 0;
  int scriptLines = 0;
  // None when the paragraph holds no such marks; replaced, never changed.
  std::shared_ptr<const std::vector<SpeakerSpan>> speakers;
  std::shared_ptr<const std::vector<SpokenSpan>> spoken;
  // The place of the equal saved paragraph; -1 for none (and for a node not
  // followed yet).
  std::ptrdiff_t savedPlace = -1;
  // Whether each kind of marks equals the paragraph's saved ones, and
  // whether those are not empty.
  bool speakersMatch = true;
  bool spokenMatch = true;
  bool speakersSaved = false;
  bool spokenSaved = false;
};

namespace {

template <typename Span>
std::unordered_map<std::string, std::vector<Span>> byParagraph(const std::vector<Span>& spans) {
  std::unordered_map<std::string, std::vector<Span>> grouped;
  for (const auto& span : spans) grouped[span.para].push_back(span);
  return grouped;
}

// No spans give null, which is what the marked tally and marksSnapshot test for. The spans are
// given the paragraph's id, the key by which saved marks are grouped.
template <typename Span>
std::shared_ptr<const std::vector<Span>> sharedSpans(std::vector<Span> spans, const std::string& paragraphId) {
  if (spans.empty()) return nullptr;
  for (auto& span : spans) span.para = paragraphId;
  return std::make_shared<const std::vector<Span>>(std::move(spans));
}

// Null stands for no marks and so equals an empty saved list.
template <typename Span>
bool sameSpans(const std::shared_ptr<const std::vector<Span>>& spans, const std::vector<Span>& saved) {
  return spans ? *spans == saved : saved.empty();
}

template <typename Span>
std::vector<Span> spansOfAll(const std::vector<std::shared_ptr<const std::vector<Span>>>& parts) {
  std::vector<Span> spans;
  for (const auto& part : parts) spans.insert(spans.end(), part->begin(), part->end());
  return spans;
}

template <typename Span>
const std::vector<Span>& savedOf(const std::unordered_map<std::string, std::vector<Span>>& saved,
                                 const std::string& id) {
  // Static, since the function returns a reference that must outlive the call.
  static const std::vector<Span> none;
  const auto found = saved.find(id);
  return found == saved.end() ? none : found->second;
}

}  // namespace

DocumentTracker::DocumentTracker(DocumentMapping& mapping, const kit::Document& document, SavedDocument saved)
    : mapping_(mapping), saved_(std::move(saved)) {
  rebuild(document);
}

DocumentTracker::~DocumentTracker() = default;

// Structure steps are replayed first, so that the entries line up with the final document; then
// the touched nodes are read from it. An inserted entry is a placeholder until its node is
// recomputed.
void DocumentTracker::follow(const kit::Document& document, const std::vector<kit::EditEvent>& changes) {
  // A revision noted with an earlier snapshot no longer equals this one, which markTextSaved uses
  // to see that the text has moved on.
  ++revision_;
  for (const auto& step : kit::structureSteps(changes)) {
    // An index equal to the size is an insertion at the end.
    if (step.insertion && step.index <= entries_.size()) {
      insertPlaceholders(step.index, step.count);
    } else if (!step.insertion && step.index + step.count <= entries_.size()) {
      remove(step.index, step.count);
    } else {
      return rebuild(document);  // changes that do not fit this document
    }
  }
  if (entries_.size() != document.size()) return rebuild(document);
  for (const auto& id : kit::touchedNodeIds(changes)) {
    // A touched node that has since been removed has no index and needs nothing: its entry went
    // with the structure step.
    if (const auto index = document.indexOf(id)) recompute(*index, document.nodeAt(*index));
  }
}

void DocumentTracker::markTextSaved(format::DocumentText text) {
  saved_.text = std::move(text);
  rematch();
}

// For a repeated id emplace keeps the first place.
DocumentTracker::SavedPlaces DocumentTracker::placesOf(const format::DocumentText& text) {
  SavedPlaces places;
  const auto& paragraphs = text.paragraphs();
  places.reserve(paragraphs.size());
  for (std::size_t i = 0; i < paragraphs.size(); ++i) places.emplace(paragraphs[i].id(), i);
  return places;
}

// places must have been made from this same text, because match uses them as indexes into it.
// takenAt is the revision at which the text was taken. The former text and places are handed back,
// which leaves their destruction to the caller.
DocumentTracker::Replaced DocumentTracker::markTextSaved(format::DocumentText text, SavedPlaces places,
                                                         std::uint64_t takenAt) {
  Replaced replaced{std::exchange(saved_.text, std::move(text)), std::exchange(savedPlace_, std::move(places))};
  const auto& paragraphs = saved_.text.paragraphs();
  // The short way needs an unchanged revision, text nodes only and equal counts. A document with
  // one empty paragraph saves as no paragraphs, so 0 against 1 takes the full way.
  if (takenAt != revision_ || nonText_ > 0 || paragraphs.size() != entries_.size()) {
    rematchPlaced();
    return replaced;
  }
  // The entries are the saved paragraphs in order: every one matches its
  // place and none breaks the order. The marks are compared by id, which
  // stay as they were.
  for (std::size_t i = 0; i < entries_.size(); ++i) entries_[i]->savedPlace = static_cast<std::ptrdiff_t>(i);
  unmatched_ = 0;
  breaks_ = 0;
  return replaced;
}

template <typename Span>
void DocumentTracker::markSaved(std::vector<Span> spans, std::vector<Span>& saved, SavedMarks<Span>& grouped,
                                MarkTally& tally) {
  SavedMarks<Span> regrouped = byParagraph(spans);
  // Entries of paragraphs without saved marks before or after compare
  // against none either way.
  std::set<Entry*> touched;
  // Paragraphs marked before and paragraphs marked now both need comparing again. The set keeps an
  // entry found in both from being counted twice.
  for (const auto* marks : {&grouped, &regrouped}) {
    for (const auto& [id, unused] : *marks) {
      if (const auto found = byParagraph_.find(id); found != byParagraph_.end()) touched.insert(found->second);
    }
  }
  // Must run before the saved marks change, while the entries' flags are still those that were
  // added to the tallies.
  for (Entry* entry : touched) count(*entry, -1);
  saved = std::move(spans);
  grouped = std::move(regrouped);
  tally.savedParagraphs = grouped.size();
  for (Entry* entry : touched) {
    matchMarks(*entry);
    count(*entry, 1);
  }
}

void DocumentTracker::markSpeakersSaved(std::vector<SpeakerSpan> speakers) {
  markSaved(std::move(speakers), saved_.speakers, savedSpeakers_, speakerTally_);
}

void DocumentTracker::markSpokenSaved(std::vector<SpokenSpan> spoken) {
  markSaved(std::move(spoken), saved_.spoken, savedSpoken_, spokenTally_);
}

// Copies pointers only. Later edits replace an entry's paragraph and leave this snapshot's as it
// was.
DocumentTracker::TextSnapshot DocumentTracker::snapshot() const {
  TextSnapshot paragraphs;
  paragraphs.reserve(entries_.size());
  for (const auto& entry : entries_) {
    if (entry->isText) paragraphs.push_back(entry->paragraph);
  }
  return paragraphs;
}

// Copies every paragraph; sharedTextOf gives the same content without that. Both turn a lone empty
// paragraph into the empty text, as fromEditor does.
format::DocumentText DocumentTracker::textOf(const TextSnapshot& snapshot) {
  std::vector<format::Paragraph> paragraphs;
  paragraphs.reserve(snapshot.size());
  for (const auto& paragraph : snapshot) paragraphs.push_back(*paragraph);
  if (DocumentMapping::isEmptyText(paragraphs)) return format::DocumentText();
  return format::DocumentText(std::move(paragraphs));
}

format::SharedParagraphs DocumentTracker::sharedTextOf(TextSnapshot snapshot) {
  if (snapshot.size() == 1 && DocumentMapping::isEmptyText({*snapshot.front()})) return {};
  return snapshot;
}

format::DocumentText DocumentTracker::text() const { return textOf(snapshot()); }

DocumentTracker::MarksSnapshot DocumentTracker::marksSnapshot() const {
  MarksSnapshot snapshot;
  // The marked tallies count the entries holding marks, which gives the sizes to reserve and
  // spares a document without marks the walk.
  if (speakerTally_.marked == 0 && spokenTally_.marked == 0) return snapshot;
  snapshot.speakers.reserve(speakerTally_.marked);
  snapshot.spoken.reserve(spokenTally_.marked);
  for (const auto& entry : entries_) {
    if (entry->speakers) snapshot.speakers.push_back(entry->speakers);
    if (entry->spoken) snapshot.spoken.push_back(entry->spoken);
  }
  return snapshot;
}

std::vector<SpeakerSpan> DocumentTracker::speakersOf(const MarksSnapshot& snapshot) {
  return spansOfAll(snapshot.speakers);
}

std::vector<SpokenSpan> DocumentTracker::spokenOf(const MarksSnapshot& snapshot) { return spansOfAll(snapshot.spoken); }

std::optional<std::u16string> DocumentTracker::plainText(const std::string& paragraphId) const {
  const auto found = byParagraph_.find(paragraphId);
  if (found == byParagraph_.end()) return std::nullopt;
  return found->second->paragraph->plainText();
}

// Equal counts with nothing unmatched still allow a changed order, which breaks_ catches. If the
// first two of three saved paragraphs swap, the places read 1, 0, 2: all match, but neither 1 to 0
// nor 0 to 2 is a step of one, so there are two breaks.
bool DocumentTracker::textDiffers() const {
  const auto& saved = saved_.text.paragraphs();
  const std::size_t textEntries = entries_.size() - nonText_;
  // A lone empty paragraph is the empty text.
  if (textEntries == 1) {
    // Exactly one text entry exists here, so the search finds it, even among nodes without text.
    const auto lone = std::find_if(entries_.begin(), entries_.end(), [](const auto& entry) { return entry->isText; });
    if (DocumentMapping::isEmptyText({*(*lone)->paragraph})) return !saved.empty();
  }
  return textEntries != saved.size() || unmatched_ > 0 || breaks_ > 0;
}

// The raw pointers in byParagraph_ refer to the old entries, so both are emptied together before
// the nodes are read again.
void DocumentTracker::rebuild(const kit::Document& document) {
  entries_.clear();
  paragraphIds_.clear();
  byParagraph_.clear();
  paragraphIds_.reserve(document.size());
  byParagraph_.reserve(document.size());
  entries_.reserve(document.size());
  for (const auto& node : document.nodes()) {
    entries_.push_back(std::make_unique<Entry>());
    compute(*entries_.back(), *node);
  }
  rematch();
}

void DocumentTracker::rematch() {
  savedPlace_ = placesOf(saved_.text);
  rematchPlaced();
}

// Recounts everything from zero against saved_. savedPlace_ must already belong to saved_.text;
// rematch sees to that by building it first.
void DocumentTracker::rematchPlaced() {
  savedSpeakers_ = byParagraph(saved_.speakers);
  savedSpoken_ = byParagraph(saved_.spoken);
  speakerTally_ = MarkTally{.savedParagraphs = savedSpeakers_.size()};
  spokenTally_ = MarkTally{.savedParagraphs = savedSpoken_.size()};

  words_ = scriptLines_ = 0;
  nonText_ = unmatched_ = breaks_ = 0;
  for (const auto& entry : entries_) {
    match(*entry);
    count(*entry, 1);
  }
  countBreaks(0, entries_.size(), 1);
}

// Reads the node into the entry but leaves the match flags and totals alone. For an entry already
// counted, the caller takes its share out first, and matches and counts it afterwards, as
// recompute does.
void DocumentTracker::compute(Entry& entry, const kit::Node& node) {
  if (!node.isText) {
    // Has to come before the reset, which would lose the id to be forgotten.
    forget(entry);
    entry = Entry{};
    entry.isText = false;
    return;
  }
  entry.isText = true;
  std::string id = mapping_.paragraphIdForNode(node.id, paragraphIds_);
  // A placeholder's id is empty, so its first reading registers the new id here.
  if (id != entry.paragraph->id()) {
    forget(entry);
    paragraphIds_.insert(id);
  }
  entry.paragraph = std::make_shared<const format::Paragraph>(mapping_.paragraphOf(node, id));
  // If two entries have the same id, the one read last holds it; forget checks for this.
  byParagraph_[id] = &entry;
  entry.words = wordsIn(node, mapping_.sceneSeparator());
  entry.scriptLines = editor::scriptLines(blockOf(node), node.text.text());
  entry.speakers = sharedSpans(speakerSpansOf(node), id);
  entry.spoken = sharedSpans(spokenSpansOf(node), id);
}

// A match needs the same id and an equal paragraph. The place found says where it stood in the
// saved text, and countBreaks checks the order from it.
void DocumentTracker::match(Entry& entry) const {
  entry.savedPlace = -1;
  matchMarks(entry);
  if (!entry.isText) return;
  if (const auto found = savedPlace_.find(entry.paragraph->id());
      found != savedPlace_.end() && saved_.text.paragraphs()[found->second] == *entry.paragraph) {
    entry.savedPlace = static_cast<std::ptrdiff_t>(found->second);
    // The saved copy's text serves for both.
    entry.paragraph = std::make_shared<const format::Paragraph>(saved_.text.paragraphs()[found->second]);
  }
}

void DocumentTracker::matchMarks(Entry& entry) const {
  entry.speakersMatch = entry.spokenMatch = true;
  entry.speakersSaved = entry.spokenSaved = false;
  // An entry without text keeps the values set above and so adds nothing to the unmatched marks.
  if (!entry.isText) return;
  const std::string& id = entry.paragraph->id();
  const auto& speakers = savedOf(savedSpeakers_, id);
  const auto& spoken = savedOf(savedSpoken_, id);
  entry.speakersMatch = sameSpans(entry.speakers, speakers);
  entry.spokenMatch = sameSpans(entry.spoken, spoken);
  entry.speakersSaved = !speakers.empty();
  entry.spokenSaved = !spoken.empty();
}

// Adds an entry's share to the totals, or takes it out when sign is negative. An entry must be
// taken out with the values it was added with, or the totals drift. The std::size_t amounts wrap
// when negated, and adding the wrapped value still subtracts: 5 plus a wrapped 1 gives 4.
void DocumentTracker::count(const Entry& entry, int sign) {
  auto add = [sign](auto& total, auto amount) { total += sign > 0 ? amount : -amount; };
  add(words_, static_cast<std::int64_t>(entry.words));
  add(scriptLines_, static_cast<std::int64_t>(entry.scriptLines));
  add(nonText_, static_cast<std::size_t>(!entry.isText));
  add(unmatched_, static_cast<std::size_t>(entry.isText && entry.savedPlace < 0));
  auto tally = [&add](MarkTally& marks, bool match, bool saved, bool held) {
    add(marks.unmatched, static_cast<std::size_t>(!match));
    add(marks.matchedSaved, static_cast<std::size_t>(match && saved));
    add(marks.marked, static_cast<std::size_t>(held));
  };
  tally(speakerTally_, entry.speakersMatch, entry.speakersSaved, entry.speakers != nullptr);
  tally(spokenTally_, entry.spokenMatch, entry.spokenSaved, entry.spoken != nullptr);
}

std::optional<std::size_t> DocumentTracker::nextTextEntry(std::size_t index) const {
  for (std::size_t next = index + 1; next < entries_.size(); ++next) {
    if (entries_[next]->isText) return next;
  }
  return std::nullopt;
}

// Callers run this with -1 before a change and with 1 after it, over the range affected. An empty
// range counts just the pair that spans the point.
void DocumentTracker::countBreaks(std::size_t from, std::size_t to, int sign) {
  // Nodes without text are not in the text, so neighbours are text entries
  // with only such nodes between them. The pairs counted are those reaching
  // into [from, to): from the last text entry before it to the first after.
  std::size_t first = from;
  while (first > 0 && !entries_[first - 1]->isText) --first;
  // Steps onto the text entry found before the range, whose pair reaches into it.
  if (first > 0) --first;
  for (std::size_t i = first; i < to && i < entries_.size(); ++i) {
    if (!entries_[i]->isText) continue;
    const auto next = nextTextEntry(i);
    // The last text entry has no right neighbour, so no pair starts there.
    if (!next) break;
    const std::ptrdiff_t here = entries_[i]->savedPlace;
    // Places 4 and 5 are in order; 4 and 6, or either one unmatched, make a break.
    if (here < 0 || entries_[*next]->savedPlace != here + 1) breaks_ += sign > 0 ? 1 : -1;
    // The loop's increment then lands on the neighbour, passing over the nodes without text.
    i = *next - 1;
  }
}

// The pair across the insertion point is taken out first, as the new entries part it. Placeholders
// count as unmatched text entries, so the text reads as changed until they are recomputed.
void DocumentTracker::insertPlaceholders(std::size_t index, std::size_t length) {
  countBreaks(index, index, -1);
  Entries added;
  added.reserve(length);
  for (std::size_t i = 0; i < length; ++i) {
    added.push_back(std::make_unique<Entry>());
    count(*added.back(), 1);
  }
  const auto at = entries_.begin() + static_cast<std::ptrdiff_t>(index);
  entries_.insert(at, std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
  countBreaks(index, index + length, 1);
}

// Mirrors insertPlaceholders: pairs reaching into the range go first, and the pair that closes the
// gap is added last. Each entry is forgotten before the erase, or byParagraph_ would keep a
// pointer to a destroyed entry.
void DocumentTracker::remove(std::size_t index, std::size_t length) {
  countBreaks(index, index + length, -1);
  const auto at = entries_.begin() + static_cast<std::ptrdiff_t>(index);
  const auto end = at + static_cast<std::ptrdiff_t>(length);
  for (auto entry = at; entry != end; ++entry) {
    count(**entry, -1);
    forget(**entry);
  }
  entries_.erase(at, end);
  countBreaks(index, index, 1);
}

// The order matters: breaks and totals are taken out with the old values, the entry is read and
// matched, and both are added back with the new ones.
void DocumentTracker::recompute(std::size_t index, const kit::Node& node) {
  Entry& entry = *entries_[index];
  countBreaks(index, index + 1, -1);
  count(entry, -1);
  compute(entry, node);
  match(entry);
  count(entry, 1);
  countBreaks(index, index + 1, 1);
}

void DocumentTracker::forget(const Entry& entry) {
  const std::string& id = entry.paragraph->id();
  if (id.empty()) return;
  const auto found = byParagraph_.find(id);
  // Another entry may have taken over the id, for instance when a node was removed and inserted
  // elsewhere. Its registration must then stay.
  if (found != byParagraph_.end() && found->second == &entry) {
    byParagraph_.erase(found);
    // id refers to the entry's paragraph and not to the erased map key, so it is still valid here.
    paragraphIds_.erase(id);
  }
}

}  // namespace tavro::editor
