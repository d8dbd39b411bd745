#include "tavro_export/emphasis.hpp"

#include <algorithm>
#include <optional>
#include <set>
#include <utility>
#include <variant>

#include "tavro_export/text_utils.hpp"
#include "tavro_platform/text/utf16.hpp"
#include "tavro_platform/text/word_characters.hpp"
#include "tavro_text/char_class.hpp"
#include "tavro_text/utf.hpp"

namespace tavro::exporting {

std::vector<ExportRun> normalizeRuns(const std::vector<ExportRun>& runs) {
  return normalizeRuns(std::vector<ExportRun>(runs));
}

std::vector<ExportRun> normalizeRuns(std::vector<ExportRun>&& runs) {
  // Each kept run moves down over the empty and merged ones.
  std::size_t kept = 0;
  for (ExportRun& run : runs) {
    if (run.text.empty()) continue;
    if (kept > 0 && runs[kept - 1].italic == run.italic && runs[kept - 1].bold == run.bold) {
      runs[kept - 1].text += run.text;
    } else {
      if (&runs[kept] != &run) runs[kept] = std::move(run);
      ++kept;
    }
  }
  runs.resize(kept);
  return std::move(runs);
}

std::vector<ExportRun> tightenRuns(const std::vector<ExportRun>& runs) {
  const std::vector<ExportRun> normal = normalizeRuns(runs);
  const ExportRun none;
  std::vector<ExportRun> out;
  for (std::size_t i = 0; i < normal.size(); ++i) {
    const ExportRun& run = normal[i];
    if (!run.italic && !run.bold) {
      out.push_back(run);
      continue;
    }
    const ExportRun& prev = i > 0 ? normal[i - 1] : none;
    const ExportRun& next = i + 1 < normal.size() ? normal[i + 1] : none;
    std::u16string afterLead = trimLeft(run.text);
    std::u16string core = trimRight(afterLead);
    if (core.empty()) {
      out.push_back({run.text, false, false});
      continue;
    }
    std::u16string lead = run.text.substr(0, run.text.size() - afterLead.size());
    std::u16string tail = afterLead.substr(core.size());
    if (!lead.empty()) out.push_back({lead, run.italic && prev.italic, run.bold && prev.bold});
    out.push_back({core, run.italic, run.bold});
    if (!tail.empty()) out.push_back({tail, run.italic && next.italic, run.bold && next.bold});
  }
  return normalizeRuns(out);
}

std::vector<ExportRun> trimRuns(std::vector<ExportRun> runs) {
  runs = normalizeRuns(runs);
  while (!runs.empty() && trimLeft(runs.front().text).empty()) runs.erase(runs.begin());
  while (!runs.empty() && trimRight(runs.back().text).empty()) runs.pop_back();
  if (runs.empty()) return runs;
  runs.front().text = trimLeft(runs.front().text);
  runs.back().text = trimRight(runs.back().text);
  return runs;
}

std::u16string renderEmphasis(const std::vector<ExportRun>& runs,
                              const std::function<std::u16string(std::u16string_view)>& escape) {
  std::u16string out;
  bool italic = false;
  bool bold = false;
  auto delimiters = [](bool italicChanges, bool boldChanges) {
    return std::u16string((italicChanges ? 1 : 0) + (boldChanges ? 2 : 0), u'*');
  };
  for (const ExportRun& run : tightenRuns(runs)) {
    out += delimiters(run.italic != italic, run.bold != bold);
    out += escape(run.text);
    italic = run.italic;
    bold = run.bold;
  }
  out += delimiters(italic, bold);
  return out;
}

namespace {

// Finds "[label](target)" (with an optional "!" before it) starting at a
// given index, as the index moves forward through one text. Each scan for the
// next "]" or ")" is remembered until the index passes it, so a text of many
// "[" takes time linear in its length.
class LinkFinder {
 public:
  explicit LinkFinder(std::u16string_view text) : text_(text) {}

  // The label's span and the link's end, when a link starts at start.
  std::optional<std::pair<platform::TextSpan, std::size_t>> at(std::size_t start) {
    const std::size_t open = text_[start] == u'!' ? start + 1 : start;
    const std::size_t labelEnd = nextOf(u']', open + 1, closeBracket_);
    if (labelEnd >= text_.size() || text_[labelEnd] != u']') return std::nullopt;
    if (labelEnd + 1 >= text_.size() || text_[labelEnd + 1] != u'(') return std::nullopt;
    const std::size_t targetEnd = nextOf(u')', labelEnd + 2, closeParen_);
    if (targetEnd >= text_.size() || text_[targetEnd] != u')') return std::nullopt;
    return std::pair{platform::TextSpan{open + 1, labelEnd}, targetEnd + 1};
  }

 private:
  struct Scan {
    std::size_t from = 0;
    std::size_t found = 0;  // the first stop at or after from; the text's size when none
    bool valid = false;
  };

  // The first index at or after from holding the closer or a line feed.
  std::size_t nextOf(char16_t closer, std::size_t from, Scan& scan) {
    if (scan.valid && scan.from <= from && from <= scan.found) return scan.found;
    std::size_t at = from;
    while (at < text_.size() && text_[at] != closer && text_[at] != u'\n') ++at;
    scan = {from, at, true};
    return at;
  }

  std::u16string_view text_;
  Scan closeBracket_;
  Scan closeParen_;
};

// The whole character that starts at index, or ends just before it.
std::u16string_view characterAt(std::u16string_view text, std::size_t index) {
  std::size_t length =
      index + 1 < text.size() && platform::isHighSurrogate(text[index]) && platform::isLowSurrogate(text[index + 1])
          ? 2
          : 1;
  return text.substr(index, length);
}

std::u16string_view characterBefore(std::u16string_view text, std::size_t index) {
  std::size_t length =
      index >= 2 && platform::isLowSurrogate(text[index - 1]) && platform::isHighSurrogate(text[index - 2]) ? 2 : 1;
  return text.substr(index - length, length);
}

// A character that characterAt or characterBefore gave, decoded.
text::Decoded decoded(std::u16string_view character) { return text::decodeUtf16(character, 0); }

bool isSpace(std::u16string_view character) { return text::isEcmaScriptWhiteSpace(decoded(character).codePoint); }

// Lone surrogates are punctuation to no one.
bool isPunctuation(std::u16string_view character) {
  const text::Decoded c = decoded(character);
  return c.wellFormed && platform::isPunctuationOrSymbol(c.codePoint);
}

bool isAsciiPunctuation(char16_t c) {
  return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) || (c >= 0x7B && c <= 0x7E);
}

enum Mark : std::uint8_t { italicMark = 1, boldMark = 2 };

// A run of "*" or "_" and what the pairing made of it: the marks it closes
// (from its left) and opens (from its right), and the characters left over
// as text between them.
struct Delim {
  char16_t character;
  int length;  // the run's own length, for the rule of three
  int left;
  bool canOpen;
  bool canClose;
  std::vector<Mark> closes;
  std::vector<Mark> opens;
};

using Token = std::variant<std::u16string, Delim>;

// CommonMark's pairing of delimiter runs: each closer, left to right, takes
// the nearest opener of its character that the rule of three allows; the
// runs between them are text; strong emphasis takes two characters where
// both runs have them. The lowest opener looked at for each kind of closer
// only rises, so the pairing takes time linear in the runs.
void pairDelimiters(std::vector<Token>& tokens) {
  std::vector<Delim*> delims;
  for (Token& token : tokens) {
    if (auto* delim = std::get_if<Delim>(&token)) delims.push_back(delim);
  }
  // The delimiters still open to pairing, as a list through their
  // positions; kNone ends it.
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  const std::size_t n = delims.size();
  std::vector<std::size_t> previous(n), next(n);
  for (std::size_t k = 0; k < n; ++k) {
    previous[k] = k == 0 ? kNone : k - 1;
    next[k] = k + 1 == n ? kNone : k + 1;
  }
  const auto remove = [&](std::size_t k) {
    if (previous[k] != kNone) next[previous[k]] = next[k];
    if (next[k] != kNone) previous[next[k]] = previous[k];
  };
  // By character, whether the closer can open, and its length modulo 3:
  // the lowest position still worth looking at, plus one (0: all).
  std::size_t bottom[2][2][3] = {};
  for (std::size_t closer = 0; closer < n; closer = next[closer]) {
    Delim& c = *delims[closer];
    while (c.left > 0 && c.canClose) {
      std::size_t& floor = bottom[c.character == u'_'][c.canOpen][c.length % 3];
      std::size_t opener = previous[closer];
      for (; opener != kNone && opener + 1 > floor; opener = previous[opener]) {
        const Delim& o = *delims[opener];
        const bool ruleOfThree =
            (o.canClose || c.canOpen) && (o.length + c.length) % 3 == 0 && !(o.length % 3 == 0 && c.length % 3 == 0);
        if (o.character == c.character && o.canOpen && !ruleOfThree) break;
      }
      if (opener == kNone || opener + 1 <= floor) {
        floor = previous[closer] == kNone ? 0 : previous[closer] + 1;
        break;
      }
      Delim& o = *delims[opener];
      const int use = o.left >= 2 && c.left >= 2 ? 2 : 1;
      const Mark mark = use == 2 ? boldMark : italicMark;
      o.left -= use;
      c.left -= use;
      o.opens.push_back(mark);
      c.closes.push_back(mark);
      // The runs between opener and closer pair with nothing any more.
      for (std::size_t between = next[opener]; between != closer; between = next[between]) remove(between);
      if (o.left == 0) remove(opener);
    }
    // The loop goes on through next[closer], which removing it leaves.
    if (c.left == 0 || !c.canOpen) remove(closer);
  }
}

std::vector<ExportRun> resolve(std::vector<Token>& tokens) {
  pairDelimiters(tokens);
  std::vector<ExportRun> runs;
  int italics = 0;
  int bolds = 0;
  const auto apply = [&](Mark mark, int step) { (mark == italicMark ? italics : bolds) += step; };
  for (const Token& token : tokens) {
    if (const auto* text = std::get_if<std::u16string>(&token)) {
      runs.push_back({*text, italics > 0, bolds > 0});
      continue;
    }
    const Delim& delim = std::get<Delim>(token);
    for (Mark mark : delim.closes) apply(mark, -1);
    if (delim.left > 0)
      runs.push_back({std::u16string(static_cast<std::size_t>(delim.left), delim.character), italics > 0, bolds > 0});
    for (auto mark = delim.opens.rbegin(); mark != delim.opens.rend(); ++mark) apply(*mark, +1);
  }
  return normalizeRuns(std::move(runs));
}

}  // namespace

std::vector<ExportRun> parseEmphasis(std::u16string_view text, EmphasisSyntax syntax) {
  // Text without a mark, most paragraphs of a long file, is one plain run.
  const std::u16string_view marks = syntax.codeAndLinks ? std::u16string_view(u"\\*_`[!") : u"\\*_";
  if (text.find_first_of(marks) == std::u16string_view::npos) {
    std::vector<ExportRun> runs;
    if (!text.empty()) runs.push_back(ExportRun{std::u16string(text)});
    return runs;
  }
  std::vector<Token> tokens;
  std::u16string buffer;
  auto flush = [&] {
    if (!buffer.empty()) tokens.emplace_back(std::move(buffer));
    buffer.clear();
  };
  LinkFinder links(text);
  // Lengths of code fences known to have no closing fence further on.
  std::set<std::size_t> unclosedFences;
  std::size_t delimiters = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const char16_t c = text[i];
    if (c == u'\\' && i + 1 < text.size() && isAsciiPunctuation(text[i + 1])) {
      buffer += text[i + 1];
      i += 2;
      continue;
    }
    if (c == u'`' && syntax.codeAndLinks) {
      std::size_t runEnd = i;
      while (runEnd < text.size() && text[runEnd] == u'`') ++runEnd;
      const std::u16string fence(runEnd - i, u'`');
      std::size_t close = unclosedFences.contains(fence.size()) ? std::u16string_view::npos : text.find(fence, runEnd);
      if (close == std::u16string_view::npos) {
        unclosedFences.insert(fence.size());
        buffer += fence;
        i = runEnd;
      } else {
        buffer += trim(text.substr(runEnd, close - runEnd));
        i = close + fence.size();
      }
      continue;
    }
    if (syntax.codeAndLinks && (c == u'[' || (c == u'!' && i + 1 < text.size() && text[i + 1] == u'['))) {
      if (auto link = links.at(i)) {
        flush();
        const platform::TextSpan label = link->first;
        for (const ExportRun& run : parseEmphasis(text.substr(label.start, label.length()))) {
          tokens.emplace_back(run.text);
        }
        i = link->second;
        continue;
      }
      buffer += c;
      ++i;
      continue;
    }
    if (c == u'*' || c == u'_') {
      std::size_t runEnd = i;
      while (runEnd < text.size() && text[runEnd] == c) ++runEnd;
      const int count = static_cast<int>(runEnd - i);
      // Flanking as CommonMark has it: the text's ends count as white space.
      const bool spaceBefore = i == 0 || isSpace(characterBefore(text, i));
      const bool spaceAfter = runEnd == text.size() || isSpace(characterAt(text, runEnd));
      const bool punctuationBefore = i > 0 && isPunctuation(characterBefore(text, i));
      const bool punctuationAfter = runEnd < text.size() && isPunctuation(characterAt(text, runEnd));
      const bool leftFlanking = !spaceAfter && (!punctuationAfter || spaceBefore || punctuationBefore);
      const bool rightFlanking = !spaceBefore && (!punctuationBefore || spaceAfter || punctuationAfter);
      const bool canOpen = c == u'*' ? leftFlanking : leftFlanking && (!rightFlanking || punctuationBefore);
      const bool canClose = c == u'*' ? rightFlanking : rightFlanking && (!leftFlanking || punctuationAfter);
      if ((!canOpen && !canClose) || delimiters == kMaxEmphasisDelimiters) {
        buffer.append(text.substr(i, count));
      } else {
        flush();
        tokens.emplace_back(Delim{c, count, count, canOpen, canClose, {}, {}});
        ++delimiters;
      }
      i = runEnd;
      continue;
    }
    buffer += c;
    ++i;
  }
  flush();
  return resolve(tokens);
}

std::u16string renderEmphasisReadingBack(const std::vector<ExportRun>& runs,
                                         const std::function<std::u16string(std::u16string_view)>& escape,
                                         EmphasisSyntax syntax,
                                         const std::function<bool(std::u16string_view)>& allowed) {
  const std::vector<ExportRun> tight = tightenRuns(runs);
  const auto readsBack = [&](const std::u16string& written) {
    return (!allowed || allowed(written)) && parseEmphasis(written, syntax) == tight;
  };
  const bool emphasised =
      std::any_of(tight.begin(), tight.end(), [](const ExportRun& run) { return run.italic || run.bold; });
  std::u16string written = renderEmphasis(tight, escape);
  if (!emphasised || readsBack(written)) return written;
  // Each emphasised run in marks of its own; "first" is the character of the
  // first, and with alternate a run right after another takes the other one.
  const auto eachOnItsOwn = [&](char16_t first, bool alternate) {
    std::u16string out;
    char16_t previous = 0;
    for (const ExportRun& run : tight) {
      if (!run.italic && !run.bold) {
        out += escape(run.text);
        previous = 0;
        continue;
      }
      const char16_t mark = alternate && previous == first ? (first == u'*' ? u'_' : u'*') : first;
      const std::u16string marks((run.italic ? 1 : 0) + (run.bold ? 2 : 0), mark);
      out += marks + escape(run.text) + marks;
      previous = mark;
    }
    return out;
  };
  for (const auto& [first, alternate] : {std::pair{u'*', false}, {u'*', true}, {u'_', true}, {u'_', false}}) {
    written = eachOnItsOwn(first, alternate);
    if (readsBack(written)) return written;
  }
  std::u16string text;
  for (const ExportRun& run : tight) text += run.text;
  return escape(text);
}

}  // namespace tavro::exporting
