/*
 * Finds style tags, image links and note markers written in the decoded text and turns them,
 * together with the body's objects, into atoms that do not overlap. All paragraphs are first
 * joined into one string with a line feed after each, so matching works on positions in that
 * string, and these are mapped back to units when atoms are made. Tags and links become candidates
 * at once, while note markers are first paired into notes and the notes grouped into chains.
 * Acceptance comes last, since it must see the candidates from all sources to settle overlaps. The
 * steps hand their results on through members, so one instance serves one run.
 */
#include "dialect.hpp"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

namespace tavro::rtf {
namespace {

using Pos = std::int64_t;

constexpr std::u16string_view kAnnotationOpen = u"{\\Scrv_annot";
constexpr std::u16string_view kFootnoteOpen = u"{\\Scrv_fn=";
constexpr std::u16string_view kPreserveOpen = u"{\\Scrv_ps=";
constexpr std::u16string_view kTextMarker = u"\\text=";
constexpr std::u16string_view kEndPrefix = u"\\end_Scrv_";
constexpr std::u16string_view kOpenPrefix = u"{\\Scrv_";
constexpr std::u16string_view kImageLink = u"{$SCRImageLink";
constexpr std::u16string_view kColour = u"\\color={";
// The names must equal those given to opening markers in matchBraceConstruct, because pairing
// compares them.
constexpr std::pair<std::u16string_view, std::u16string_view> kClosings[] = {
    {u"\\end_Scrv_annot}", u"annot"},
    {u"\\end_Scrv_fn}", u"fn"},
    {u"\\end_Scrv_ps}", u"ps"},
};
// How far an annotation opening may run before its "\text=".
constexpr int kAnnotationReach = 400;

enum class MarkerKind { opening, closing };

// The range is half-open, in scan text positions. The name views a string literal, so it stays
// valid however the marker is copied. contentStart equals end, except for an opening that
// continues a chain, where pairMarkers moves it past the closing that follows.
struct Marker {
  MarkerKind kind = MarkerKind::opening;
  std::u16string_view name;  // "annot", "fn" or "ps"
  Pos start = 0;
  Pos end = 0;
  Pos contentStart = 0;
};

// The fields are indexes into markers_. inner is set when another opening directly before the
// closing ends this note's text and starts the next note.
struct Note {
  std::size_t opening = 0;
  std::size_t closing = 0;
  std::optional<std::size_t> inner;
};

struct Candidate {
  Pos start = 0;
  Pos end = 0;
  AtomKind kind = AtomKind::object;
  std::vector<NotePart> notes;
  std::optional<std::u16string> target;
};

bool isTagLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_'; }
bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Only three names are ever stored in a marker, so the fallback stands for "annot".
NoteKind noteKindOf(std::u16string_view name) {
  if (name == u"fn") return NoteKind::footnote;
  if (name == u"ps") return NoteKind::preserveFormatting;
  return NoteKind::annotation;
}

class DialectScan {
 public:
  DialectScan(const DecodedBody& body, std::vector<RtfAtom>& atoms) : body_(body), atoms_(atoms) {}

  std::map<std::int64_t, std::vector<AtomSpan>> run() {
    buildScanText();
    findMatches();
    pairMarkers();
    addNoteCandidates();
    addObjectCandidates();
    accept();
    return std::move(spans_);
  }

 private:
  // ---- scan text ----

  void buildScanText() {
    // One extra place per paragraph for its line feed.
    text_.reserve(body_.units.size() + body_.records.size());
    paragraphStart_.reserve(body_.records.size() + 1);
    for (const ParagraphRecord& record : body_.records) {
      paragraphStart_.push_back(static_cast<Pos>(text_.size()));
      text_ += body_.units.text().substr(static_cast<std::size_t>(record.firstUnit),
                                         static_cast<std::size_t>(record.endUnit - record.firstUnit));
      text_ += u'\n';
    }
    // A sentinel holding the text's full length; paragraphAt leaves it out of its search.
    paragraphStart_.push_back(static_cast<Pos>(text_.size()));
  }

  // The last paragraph whose first position is not after pos.
  std::size_t paragraphAt(Pos pos) const {
    const auto end = paragraphStart_.end() - 1;
    const auto it = std::upper_bound(paragraphStart_.begin(), end, pos);
    return static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, (it - paragraphStart_.begin()) - 1));
  }

  // Inverse of positionOfUnit for positions inside a paragraph. With paragraphs of units 0 to 4
  // and 5 to 7, the starts are 0 and 6, so position 7 gives 5 + (7 - 6) = 6. Position 5 is the
  // added line feed, which has no unit, and is clamped to unit 4.
  std::int64_t unitAt(Pos pos) const {
    const std::size_t p = paragraphAt(pos);
    const ParagraphRecord& record = body_.records[p];
    const std::int64_t unit = record.firstUnit + (pos - paragraphStart_[p]);
    return std::clamp(unit, record.firstUnit, std::max(record.firstUnit, record.endUnit - 1));
  }

  // Relies on the records being in rising order of firstUnit. Where empty paragraphs share a
  // firstUnit, the last record with that value is chosen.
  Pos positionOfUnit(std::int64_t unit) const {
    const auto it = std::upper_bound(body_.records.begin(), body_.records.end(), unit,
                                     [](std::int64_t u, const ParagraphRecord& r) { return u < r.firstUnit; });
    const auto p = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, (it - body_.records.begin()) - 1));
    return paragraphStart_[p] + (unit - body_.records[p].firstUnit);
  }

  bool at(Pos pos, std::u16string_view what) const {
    // substr throws for a start beyond the end; a start equal to the size gives an empty view that
    // matches no construct.
    if (pos < 0 || pos > size()) return false;
    return std::u16string_view(text_).substr(static_cast<std::size_t>(pos)).starts_with(what);
  }
  std::u16string slice(Pos from, Pos to) const {
    return text_.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
  }
  Pos size() const { return static_cast<Pos>(text_.size()); }
  char16_t charAt(Pos pos) const { return text_[static_cast<std::size_t>(pos)]; }

  // ---- matching ----

  // Scans left to right; at each position the first construct that matches
  // is taken and scanning resumes after it.
  void findMatches() {
    Pos p = 0;
    while (p < size()) {
      const Pos end = matchAt(p);
      // matchAt returns p itself when nothing matches, and the step of one then keeps the loop
      // moving.
      p = end > p ? end : p + 1;
    }
  }

  Pos matchAt(Pos p) {
    switch (charAt(p)) {
      case u'<':
        if (const auto end = styleTagEnd(p)) {
          candidates_.push_back(Candidate{p, *end, AtomKind::styleMarker, {}, std::nullopt});
          return *end;
        }
        return p;
      case u'{': return matchBraceConstruct(p);
      case u'\\':
        // Closings are recorded even when no note is open; pairMarkers decides which of them
        // count.
        for (const auto& [closing, name] : kClosings) {
          if (at(p, closing)) {
            const Pos end = p + static_cast<Pos>(closing.size());
            markers_.push_back(Marker{MarkerKind::closing, name, p, end, end});
            return end;
          }
        }
        return p;
      default: return p;
    }
  }

  Pos matchBraceConstruct(Pos p) {
    if (const auto end = annotationOpeningEnd(p)) {
      markers_.push_back(Marker{MarkerKind::opening, u"annot", p, *end, *end});
      return *end;
    }
    if (at(p, kFootnoteOpen) || at(p, kPreserveOpen)) {
      // Both openings are ten characters long, so one length serves for either; they must stay
      // equal in length.
      const Pos end = p + static_cast<Pos>(kFootnoteOpen.size());
      markers_.push_back(Marker{MarkerKind::opening, at(p, kFootnoteOpen) ? u"fn" : u"ps", p, end, end});
      return end;
    }
    if (at(p, kImageLink)) {
      const Pos stop = nextLineOrBrace(p + static_cast<Pos>(kImageLink.size()));
      // Stopping at a line feed or the end of the text means the link is unclosed. It is then left
      // as text, and scanning goes on inside it.
      if (stop < size() && charAt(stop) == u'}') {
        candidates_.push_back(Candidate{p, stop + 1, AtomKind::imageLink, {}, imageLinkTarget(p, stop)});
        return stop + 1;
      }
    }
    return p;
  }

  // "<", an optional "!", "$Scr", letters or underscores, an optional "::"
  // and digits, then ">".
  std::optional<Pos> styleTagEnd(Pos p) const {
    Pos q = p + 1;
    if (q < size() && charAt(q) == u'!') ++q;
    if (!at(q, u"$Scr")) return std::nullopt;
    q += 4;
    while (q < size() && isTagLetter(charAt(q))) ++q;
    // A "::" must be followed by at least one digit. If not, or if the digits do not lead to ">",
    // q still stands on the colon and the check below fails too.
    if (at(q, u"::") && q + 2 < size() && isDigit(charAt(q + 2))) {
      Pos r = q + 2;
      while (r < size() && isDigit(charAt(r))) ++r;
      if (r < size() && charAt(r) == u'>') return r + 1;
    }
    if (q < size() && charAt(q) == u'>') return q + 1;
    return std::nullopt;
  }

  // "{\Scrv_annot", then the nearest "\text=" within reach on the same line,
  // without passing another note marker.
  std::optional<Pos> annotationOpeningEnd(Pos p) const {
    if (!at(p, kAnnotationOpen)) return std::nullopt;
    Pos q = p + static_cast<Pos>(kAnnotationOpen.size());
    for (int k = 0;; ++k) {
      if (at(q, kTextMarker)) return q + static_cast<Pos>(kTextMarker.size());
      // The marker test comes first, so "\text=" may still start exactly 400 characters after the
      // prefix. Stopping at a line feed keeps the whole opening in one paragraph.
      if (k == kAnnotationReach || q >= size() || charAt(q) == u'\n' || at(q, kEndPrefix) || at(q, kOpenPrefix)) {
        return std::nullopt;
      }
      ++q;
    }
  }

  // Remembered between calls, which come with rising positions, so that
  // many unclosed image links cannot make the scan quadratic.
  Pos nextLineOrBrace(Pos from) {
    // A cached stop at or after from is still the first one, as nothing between the earlier start
    // and that stop matched.
    if (stopCache_ < from) {
      stopCache_ = from;
      while (stopCache_ < size() && charAt(stopCache_) != u'}' && charAt(stopCache_) != u'\n') ++stopCache_;
    }
    return stopCache_;
  }

  // What follows an optional bracketed part and an optional "=", up to the
  // closing brace at close.
  std::optional<std::u16string> imageLinkTarget(Pos p, Pos close) const {
    // "{$SCRImageLink[x]=a.png}" gives "a.png". Without a closing bracket, the text from "[" on is
    // the target. A link with nothing after its prefix gives an empty target, not a missing one.
    Pos q = p + static_cast<Pos>(kImageLink.size());
    if (q < close && charAt(q) == u'[') {
      Pos r = q + 1;
      while (r < close && charAt(r) != u']') ++r;
      if (r < close) q = r + 1;
    }
    if (q < close && charAt(q) == u'=') ++q;
    return slice(q, close);
  }

  // ---- notes ----

  void pairMarkers() {
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t pending = kNone;
    for (std::size_t i = 0; i < markers_.size(); ++i) {
      Marker& marker = markers_[i];
      if (marker.kind == MarkerKind::opening) {
        if (pending == kNone) {
          pending = i;
          continue;
        }
        const bool continues = i + 1 < markers_.size() && markers_[i + 1].kind == MarkerKind::closing &&
                               markers_[i + 1].name == markers_[pending].name && markers_[i + 1].start == marker.end;
        if (continues) {
          notes_.push_back(Note{pending, i + 1, i});
          marker.contentStart = markers_[i + 1].end;
          pending = i;
          // The closing has just been used, so it must not be looked at again as the end of the
          // new pending note.
          ++i;
        }
      } else if (pending != kNone && marker.name == markers_[pending].name) {
        notes_.push_back(Note{pending, i, std::nullopt});
        pending = kNone;
      }
    }
  }

  void addNoteCandidates() {
    std::size_t first = 0;
    while (first < notes_.size()) {
      std::size_t last = first;
      while (last + 1 < notes_.size() && notes_[last].inner == notes_[last + 1].opening) ++last;
      addChain(first, last);
      first = last + 1;
    }
  }

  // A chain within one paragraph becomes a single atom holding all its notes. One that crosses
  // paragraphs cannot, since a span belongs to one paragraph, so only its markers become atoms and
  // the text between them stays text.
  void addChain(std::size_t first, std::size_t last) {
    const Pos start = markers_[notes_[first].opening].start;
    const Pos end = markers_[notes_[last].closing].end;
    if (paragraphAt(start) == paragraphAt(end - 1)) {
      Candidate candidate{start, end, AtomKind::inlineNote, {}, std::nullopt};
      for (std::size_t n = first; n <= last; ++n) candidate.notes.push_back(notePart(notes_[n]));
      candidates_.push_back(std::move(candidate));
      return;
    }
    std::vector<std::pair<Pos, Pos>> ranges;
    for (std::size_t n = first; n <= last; ++n) {
      for (const std::size_t m : {notes_[n].opening, notes_[n].closing}) {
        ranges.emplace_back(markers_[m].start, markers_[m].end);
      }
    }
    std::sort(ranges.begin(), ranges.end());
    std::pair<Pos, Pos> merged = ranges.front();
    // Joins markers that touch: ranges 0-10, 15-25 and 25-38 give 0-10 and 15-38. The loop runs
    // one step past the last range so that the final merged range is added too.
    for (std::size_t r = 1; r <= ranges.size(); ++r) {
      if (r < ranges.size() && ranges[r].first <= merged.second) {
        merged.second = std::max(merged.second, ranges[r].second);
        continue;
      }
      candidates_.push_back(Candidate{merged.first, merged.second, AtomKind::noteMarker, {}, std::nullopt});
      if (r < ranges.size()) merged = ranges[r];
    }
  }

  NotePart notePart(const Note& note) const {
    const Marker& opening = markers_[note.opening];
    const Pos textEnd = note.inner ? markers_[*note.inner].start : markers_[note.closing].start;
    // The max guards against a negative length, which would become a huge count and take in the
    // rest of the text.
    NotePart part{noteKindOf(opening.name), slice(opening.contentStart, std::max(opening.contentStart, textEnd)),
                  std::nullopt};
    if (part.kind == NoteKind::annotation) part.colour = colourIn(opening.start, opening.end);
    return part;
  }

  // The first "\color={...}" in the marker's own text, braces included.
  std::optional<std::u16string> colourIn(Pos from, Pos to) const {
    const std::u16string_view marker =
        std::u16string_view(text_).substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
    for (std::size_t at = marker.find(kColour); at != std::u16string_view::npos; at = marker.find(kColour, at + 1)) {
      // The index of the opening brace, which is the last character of kColour.
      const std::size_t open = at + kColour.size() - 1;
      const std::size_t close = marker.find(u'}', open);
      if (close != std::u16string_view::npos) return std::u16string(marker.substr(open, close - open + 1));
    }
    return std::nullopt;
  }

  // ---- objects and acceptance ----

  void addObjectCandidates() {
    for (const auto& [unit, object] : body_.objects) {
      const Pos pos = positionOfUnit(unit);
      // An object takes up a single unit, hence a single position.
      candidates_.push_back(Candidate{pos, pos + 1, object.kind, object.notes, object.target});
    }
  }

  void accept() {
    // At equal starts the longer candidate comes first and so wins. Taking candidates in this
    // order drops whatever starts inside an accepted one: with a note at 0-48, an image link at
    // 12-30 gives no atom of its own.
    std::stable_sort(candidates_.begin(), candidates_.end(), [](const Candidate& a, const Candidate& b) {
      return a.start != b.start ? a.start < b.start : a.end > b.end;
    });
    Pos acceptedEnd = 0;
    for (Candidate& candidate : candidates_) {
      if (candidate.start < acceptedEnd) continue;
      acceptedEnd = candidate.end;
      makeAtom(candidate);
    }
  }

  void makeAtom(Candidate& candidate) {
    const std::int64_t firstUnit = unitAt(candidate.start);
    const std::int64_t lastUnit = unitAt(candidate.end - 1);
    const RtfObject* object = nullptr;
    // The textual constructs are all longer than one character, so a length of one marks an
    // object.
    if (candidate.end - candidate.start == 1) {
      const auto it = body_.objects.find(firstUnit);
      if (it != body_.objects.end()) object = &it->second;
    }
    RtfAtom atom;
    // Atoms are appended to the caller's list, so the number is also the atom's index there, even
    // if the list was not empty.
    atom.number = static_cast<std::int64_t>(atoms_.size());
    atom.kind = candidate.kind;
    atom.start = body_.units[static_cast<std::size_t>(firstUnit)].start;
    atom.end = body_.units[static_cast<std::size_t>(lastUnit)].end;
    atom.rawText = slice(candidate.start, candidate.end);
    if (object) atom.displayText = object->displayText;
    atom.target = candidate.target ? std::move(candidate.target) : (object ? object->target : std::nullopt);
    atom.notes = std::move(candidate.notes);
    // Spans count units and are half-open, hence the + 1. Paragraphs without atoms get no entry in
    // the map.
    spans_[static_cast<std::int64_t>(paragraphAt(candidate.start))].push_back(
        AtomSpan{atom.number, firstUnit, lastUnit + 1});
    atoms_.push_back(std::move(atom));
  }

  const DecodedBody& body_;
  std::vector<RtfAtom>& atoms_;
  std::u16string text_;
  std::vector<Pos> paragraphStart_;
  std::vector<Marker> markers_;
  std::vector<Note> notes_;
  std::vector<Candidate> candidates_;
  Pos stopCache_ = -1;
  std::map<std::int64_t, std::vector<AtomSpan>> spans_;
};

}  // namespace

// Appends the atoms found to the given list in text order, and returns their spans keyed by
// paragraph index.
std::map<std::int64_t, std::vector<AtomSpan>> scanDialect(const DecodedBody& body, std::vector<RtfAtom>& atoms) {
  return DialectScan(body, atoms).run();
}

}  // namespace tavro::rtf
