/*
 * Turns one utterance into at most one action: a command to run, a near miss to suggest, an
 * unmatched edit, or text to insert. The phrases of a GrammarConfig are compiled on first use and
 * kept in its slot, each with a function that builds its command from the slot arguments.
 * parseUtterance lexes the words and, when they begin with the prefix, looks only among the
 * commands; otherwise it tries the shortcuts and then treats the words as dictation. Earlier tests
 * win over later ones, so the order of the steps is part of the grammar.
 */
#include <tavro_voice_grammar/formatter.hpp>
#include <tavro_voice_grammar/lexer.hpp>
#include <tavro_voice_grammar/marks.hpp>
#include <tavro_voice_grammar/parser.hpp>

#include "compiled_slot.hpp"
#include "text_util.hpp"

#include <algorithm>
#include <functional>
#include <optional>

namespace tavro::voice {
namespace detail {

// A slot argument: the utterance from its first word to its last, as spoken.
struct Arg {
  std::u16string text;
  std::vector<std::u16string> words;
  std::vector<std::u16string> norms;

  // Lets a spoken mark name stand for its sign: an argument "comma" gives ",", while "comma
  // splice" is no mark phrase and stays as spoken.
  std::u16string textOrMark() const {
    const auto mark = markForPhrase(norms);
    return mark ? markText(*mark) : text;
  }
};

struct Phrase {
  std::vector<std::u16string> words;
  bool hasSlots = false;
  std::function<Command(const std::vector<Arg>&)> build;
};

// fixedCommands points into phrases, so phrases must not grow or be reordered once the pointers
// are taken.
struct Compiled {
  std::vector<std::u16string> prefixWords;
  std::vector<std::u16string> verbatimWords;
  std::vector<Phrase> phrases;
  std::vector<Phrase> shortcuts;
  std::vector<const Phrase*> fixedCommands;
};

// compile hands the slot a unique_ptr, and deleting a Compiled needs the complete type, which is
// known here.
CompiledSlot::CompiledSlot() = default;
CompiledSlot::~CompiledSlot() = default;

}  // namespace detail

namespace {

using detail::Arg;
using detail::Compiled;
using detail::Phrase;

std::u16string upper(std::u16string_view s) { return platform::toUpperCase(s); }

Command commandFor(CommandKind kind, const std::vector<Arg>& args) {
  // An index past the arguments gives an empty string, so a phrase configured without the expected
  // slot still builds a command.
  const auto text = [&](std::size_t i) { return i < args.size() ? args[i].text : std::u16string(); };
  const auto textOrMark = [&](std::size_t i) { return i < args.size() ? args[i].textOrMark() : std::u16string(); };
  switch (kind) {
    case CommandKind::newParagraph: return NewParagraph{};
    case CommandKind::newLine: return NewLine{};
    case CommandKind::sceneBreak: return SceneBreak{};
    case CommandKind::newScene: return NewScene{};
    case CommandKind::deleteWord: return DeleteUnit{TextUnit::word};
    case CommandKind::deleteSentence: return DeleteUnit{TextUnit::sentence};
    case CommandKind::deleteParagraph: return DeleteUnit{TextUnit::paragraph};
    case CommandKind::deleteThat: return DeleteThat{};
    case CommandKind::scratchThat: return ScratchThat{};
    case CommandKind::deletePhrase: return DeletePhrase{text(0)};
    // Only the replacement may turn into a mark: "replace comma with period" looks for the word
    // "comma" and puts "." in its place.
    case CommandKind::replace: return Replace{text(0), textOrMark(1)};
    // Argument 0 is what gets inserted and may be a mark; argument 1 is the text it is placed next
    // to and stays as spoken.
    case CommandKind::insertBefore: return InsertRelative{textOrMark(0), RelativePosition::before, text(1)};
    case CommandKind::insertAfter: return InsertRelative{textOrMark(0), RelativePosition::after, text(1)};
    case CommandKind::selectLastSentence: return SelectLastSentence{};
    case CommandKind::select: return Select{text(0)};
    case CommandKind::capThat: return CapThat{};
    case CommandKind::capitalise: return CapitalisePhrase{text(0)};
    case CommandKind::allCapsThat: return AllCapsThat{};
    case CommandKind::undo: return Undo{};
    case CommandKind::redo: return Redo{};
    case CommandKind::goToEnd: return GoToEnd{};
    case CommandKind::goToStart: return GoToStart{};
    case CommandKind::goToSynopsis: return GoToSynopsis{};
    case CommandKind::goToNotes: return GoToNotes{};
    case CommandKind::goBack: return GoBack{};
    case CommandKind::title: return SetTitle{text(0)};
    case CommandKind::readThatBack: return ReadThatBack{};
    case CommandKind::addThatToNames: return AddThatToNames{};
    case CommandKind::addToNames: return AddToNames{text(0)};
    case CommandKind::pause: return Pause{};
    case CommandKind::whatCanISay: return WhatCanISay{};
    case CommandKind::speaker: return SpeakerTag{text(0)};
    case CommandKind::sceneHeading: {
      // Passes the separate words, not the text, because the heading is worked out from the first
      // and last words.
      return SceneHeading{sceneHeadingText(args.empty() ? std::vector<std::u16string>{} : args[0].words)};
    }
    case CommandKind::character: return Character{upper(text(0))};
    case CommandKind::action: return ActionElement{};
    case CommandKind::dialogue: return Dialogue{};
    case CommandKind::parenthetical: return Parenthetical{};
    case CommandKind::transition: return Transition{};
    case CommandKind::accept: return Accept{};
    case CommandKind::tryAgain: return TryAgain{};
    case CommandKind::reject: return Reject{};
    case CommandKind::send: return Send{};
    case CommandKind::cancel: return Cancel{};
  }
  return Undo{};
}

Command shortcutCommand(ShortcutKind kind) {
  switch (kind) {
    case ShortcutKind::scratchThat: return ScratchThat{};
    case ShortcutKind::deleteThat: return DeleteThat{};
    case ShortcutKind::newParagraph: return NewParagraph{};
    case ShortcutKind::newLine: return NewLine{};
  }
  return ScratchThat{};
}

Phrase phraseOf(std::vector<std::u16string> words, std::function<Command(const std::vector<Arg>&)> build) {
  // Must be worked out before words is moved into the Phrase below.
  const bool hasSlots = std::any_of(words.begin(), words.end(), [](const auto& w) { return isSlot(w); });
  return Phrase{std::move(words), hasSlots, std::move(build)};
}

// Phrases are stored in enum order, then in configured order. The searches in parseUtterance take
// the first hit, so when two kinds share a phrase the lower CommandKind wins. The casts need both
// enums to run from 0 without gaps.
std::unique_ptr<Compiled> compile(const GrammarConfig& config) {
  auto compiled = std::make_unique<Compiled>();
  compiled->prefixWords = phraseWords(config.prefix());
  compiled->verbatimWords = phraseWords(config.verbatimWord());
  for (std::size_t i = 0; i < kCommandKindCount; ++i) {
    const auto kind = static_cast<CommandKind>(i);
    // With AI off these phrases are not compiled at all, so they can be neither run nor suggested.
    if (isAiCommand(kind) && !config.aiEnabled()) continue;
    for (const auto& phrase : config.commandWords(kind)) {
      auto words = phraseWords(phrase);
      // An empty phrase would equal the empty rest of an utterance that is just the prefix, and
      // would then run its command.
      if (words.empty()) continue;
      compiled->phrases.push_back(
          phraseOf(std::move(words), [kind](const std::vector<Arg>& args) { return commandFor(kind, args); }));
    }
  }
  for (std::size_t i = 0; i < kShortcutKindCount; ++i) {
    const auto kind = static_cast<ShortcutKind>(i);
    for (const auto& phrase : config.shortcutWords(kind)) {
      auto words = phraseWords(phrase);
      if (words.empty()) continue;
      compiled->shortcuts.push_back(
          phraseOf(std::move(words), [kind](const std::vector<Arg>&) { return shortcutCommand(kind); }));
    }
  }
  // A second pass, since push_back on phrases may move its elements and leave earlier pointers
  // dangling.
  for (const auto& phrase : compiled->phrases) {
    if (!phrase.hasSlots) compiled->fixedCommands.push_back(&phrase);
  }
  return compiled;
}

const Compiled& compiledFor(const GrammarConfig& config) {
  auto& slot = config.compiledSlot();
  // Concurrent first callers wait here until one of them has compiled. If compile throws, the flag
  // stays unset and the next call tries again.
  std::call_once(slot.once, [&] { slot.compiled = compile(config); });
  return *slot.compiled;
}

bool startsWithWords(const std::vector<std::u16string>& list, const std::vector<std::u16string>& prefix) {
  // The size test must come first, as std::equal reads prefix.size() elements from list. An empty
  // prefix matches every list, which is why parseUtterance tests for it separately.
  return list.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), list.begin());
}

bool containsRun(const std::vector<std::u16string>& list, const std::vector<std::u16string>& run) {
  // std::search finds an empty run at the start of a list, so without this an empty verbatim word
  // would count as present in every utterance.
  if (run.empty()) return false;
  return std::search(list.begin(), list.end(), run.begin(), run.end()) != list.end();
}

// Backtracking: a slot takes at least one word and as few as let the rest match.
bool match(const std::vector<std::u16string>& phrase, std::size_t p, const std::vector<std::u16string>& words,
           std::size_t w, std::vector<std::pair<std::size_t, std::size_t>>& spans) {
  // All the words must be used up, otherwise the caller has to try a longer slot.
  if (p == phrase.size()) return w == words.size();
  if (isSlot(phrase[p])) {
    for (std::size_t end = w + 1; end <= words.size(); ++end) {
      // Spans are half-open word ranges. For "replace {x} with {y}" and "replace a with b with c",
      // x takes (1, 2), and y grows from (3, 4) to (3, 6), so y is "b with c".
      spans.emplace_back(w, end);
      if (match(phrase, p + 1, words, end, spans)) return true;
      // Undoes the failed try, so that spans holds one entry per slot, in phrase order, when the
      // match succeeds.
      spans.pop_back();
    }
    return false;
  }
  return w < words.size() && words[w] == phrase[p] && match(phrase, p + 1, words, w + 1, spans);
}

// Finds the phrase without slots that is one or two edits from the words and has the same word
// count. Only a smaller distance replaces the choice, so on a tie the earlier phrase stays.
// Returns null when nothing is close enough.
const Phrase* nearest(const std::vector<std::u16string>& words, const std::vector<const Phrase*>& phrases, bool strict,
                      bool shortcut) {
  const auto spoken = detail::joined(words);
  int best = 3;
  const Phrase* chosen = nullptr;
  // Edits allowed per character of the phrase, spaces included. "undu" for "undo" is 1/4 and
  // passes both limits; two edits need at least 8 characters under 0.25 but only 6 under a third.
  const double limit = strict || shortcut ? 0.25 : 1.0 / 3.0;
  for (const auto* phrase : phrases) {
    if (phrase->hasSlots || phrase->words.size() != words.size()) continue;
    const auto joinedPhrase = detail::joined(phrase->words);
    const int d = editDistance(joinedPhrase, spoken);
    // Distance 0 is skipped because the callers have already looked for exact matches.
    if (d < 1 || d > 2 || d >= best) continue;
    if (static_cast<double>(d) / static_cast<double>(joinedPhrase.size()) > limit) continue;
    std::size_t equal = 0;
    bool shortDiffers = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
      if (phrase->words[i] == words[i]) {
        ++equal;
      } else if (phrase->words[i].size() < 5) {
        shortDiffers = true;
      }
    }
    // A shortcut has no prefix to show that a command was meant, so one word must match exactly.
    // "new lime" suggests "new line"; "now lime" does not, though its 2/8 is within the limit.
    if (shortcut && words.size() > 1 && equal == 0) continue;
    if (strict && shortDiffers) continue;
    chosen = phrase;
    best = d;
  }
  return chosen;
}

std::u16string lowerTrimmed(std::u16string_view s) { return platform::toLowerCase(detail::trimmed(s)); }

}  // namespace

// Levenshtein distance in UTF-16 units, kept in a single row: before round i, row[j] is the
// distance from the first i - 1 units of a to the first j units of b.
int editDistance(std::u16string_view a, std::u16string_view b) {
  std::vector<int> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = static_cast<int>(j);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    int diagonal = row[0];
    row[0] = static_cast<int>(i);
    for (std::size_t j = 1; j <= b.size(); ++j) {
      // Saves the old value before it is overwritten, since the next column needs it as its
      // diagonal.
      const int above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

GrammarResult parseUtterance(std::u16string_view utterance, const GrammarConfig& config, const TextContext& context,
                             const GrammarState& state) {
  const auto& compiled = compiledFor(config);
  const auto tokens = lex(utterance);
  // Points into tokens, which must outlive it. words and norms run in parallel, so one index
  // serves both.
  std::vector<const Tok*> words;
  std::vector<std::u16string> norms;
  for (const auto& tok : tokens) {
    if (!tok.isWord) continue;
    words.push_back(&tok);
    norms.push_back(tok.norm);
  }
  // An utterance without words does nothing and leaves the quote state as it was.
  if (words.empty()) return GrammarResult{{}, state};

  // Run on demand, because commands that match exactly need no formatted text.
  const auto format = [&] {
    return formatTokens(tokens, config.automaticPunctuation(), {}, context.preceding, state.quoteOpen,
                        compiled.verbatimWords);
  };
  const auto one = [&](VoiceAction action, GrammarState after) { return GrammarResult{{std::move(action)}, after}; };

  if (!compiled.prefixWords.empty() && startsWithWords(norms, compiled.prefixWords)) {
    const auto restStart = compiled.prefixWords.size();
    const std::vector<std::u16string> rest(norms.begin() + static_cast<std::ptrdiff_t>(restStart), norms.end());
    const auto nearMiss = [&](const Phrase& phrase) {
      auto suggestion = lowerTrimmed(config.prefix()) + u" " + detail::joined(phrase.words);
      // Offers both readings, the utterance as dictated text and the command it resembles. Only
      // phrases without slots get here, so building with no arguments is enough.
      return one(NearMiss{format().text, std::move(suggestion), phrase.build({})}, state);
    };
    for (const auto& phrase : compiled.phrases) {
      // Fixed phrases go before patterns with slots: given both "delete that" and "delete {x}",
      // the words "delete that" must not fill the slot.
      if (!phrase.hasSlots && phrase.words == rest) return one(RunCommand{phrase.build({})}, state);
    }
    // The strict pass comes before the slots, so that a pattern doesn't swallow a slightly
    // misheard command. "new paragraf" is 2 edits from the 13 characters of "new paragraph" and is
    // caught here.
    if (const auto* phrase = nearest(rest, compiled.fixedCommands, true, false)) return nearMiss(*phrase);
    for (const auto& phrase : compiled.phrases) {
      std::vector<std::pair<std::size_t, std::size_t>> spans;
      if (!phrase.hasSlots || !match(phrase.words, 0, rest, 0, spans)) continue;
      std::vector<Arg> args;
      for (const auto& [from, to] : spans) {
        // Spans count from the word after the prefix, so restStart is added. In "edit replace a
        // with b" the span (1, 2) is words[2], "a". The end is exclusive, hence the - 1 for the
        // last word.
        const auto* first = words[restStart + from];
        const auto* last = words[restStart + to - 1];
        // Cut from the utterance itself, not joined from words, so the spacing and punctuation
        // between the words are kept.
        Arg arg{std::u16string(utterance.substr(static_cast<std::size_t>(first->start),
                                                static_cast<std::size_t>(last->end - first->start))),
                {},
                {}};
        for (auto k = restStart + from; k < restStart + to; ++k) {
          arg.words.push_back(words[k]->text);
          arg.norms.push_back(words[k]->norm);
        }
        args.push_back(std::move(arg));
      }
      return one(RunCommand{phrase.build(args)}, state);
    }
    // The loose limits apply only after every slot pattern has failed, as they would otherwise
    // take words that a pattern fits.
    if (const auto* phrase = nearest(rest, compiled.fixedCommands, false, false)) return nearMiss(*phrase);
    std::u16string restText;
    // False when the prefix was said alone; the action then carries an empty text.
    if (restStart < words.size()) {
      const auto start = static_cast<std::size_t>(words[restStart]->start);
      restText = utterance.substr(start, static_cast<std::size_t>(words.back()->end) - start);
    }
    return one(UnmatchedEdit{std::move(restText)}, state);
  }

  for (const auto& phrase : compiled.shortcuts) {
    // The whole utterance must be the shortcut: "scratch that" runs, while the same words inside a
    // longer sentence are dictation.
    if (phrase.words == norms) return one(RunCommand{phrase.build({})}, state);
  }

  const auto formatted = format();
  // From here on the returned state says whether the formatted text leaves a quote open, which the
  // next utterance needs.
  const auto after = state.copyWith(formatted.quoteOpen);
  // Saying the verbatim word rules out a suggestion. Since nearest wants equal word counts,
  // shortcuts of one word or of more than four are never suggested.
  if (words.size() >= 2 && words.size() <= 4 && !containsRun(norms, compiled.verbatimWords)) {
    std::vector<const Phrase*> shortcuts;
    for (const auto& phrase : compiled.shortcuts) shortcuts.push_back(&phrase);
    if (const auto* phrase = nearest(norms, shortcuts, false, true)) {
      return one(NearMiss{formatted.text, detail::joined(phrase->words), phrase->build({})}, after);
    }
  }
  // An empty text with a replaceCount still matters, because it removes characters before the
  // caret.
  if (!formatted.text.empty() || formatted.replaceCount != 0) {
    return one(InsertText{formatted.text, formatted.replaceCount}, after);
  }
  return GrammarResult{{}, after};
}

// Builds an upper-case heading from an optional INT./EXT. mark, a place and an optional time.
// "interior kitchen night" becomes "INT. KITCHEN – NIGHT". An empty list gives an empty string.
std::u16string sceneHeadingText(const std::vector<std::u16string>& spoken) {
  std::vector<std::u16string> lower;
  for (const auto& w : spoken) lower.push_back(normalizeWord(w));
  const auto isInterior = [](const std::u16string& w) { return w == u"interior" || w == u"int"; };
  const auto isExterior = [](const std::u16string& w) { return w == u"exterior" || w == u"ext"; };
  std::u16string location;
  std::size_t from = 0;
  if (!lower.empty() && (isInterior(lower[0]) || isExterior(lower[0]))) {
    const bool interior = isInterior(lower[0]);
    // Both words in either order give a double mark, and the first one spoken leads: "ext int"
    // becomes "EXT./INT.".
    const bool both = lower.size() > 1 && (interior ? isExterior(lower[1]) : isInterior(lower[1]));
    location = interior ? (both ? u"INT./EXT." : u"INT.") : (both ? u"EXT./INT." : u"EXT.");
    from = both ? 2 : 1;
  }
  const std::vector<std::u16string> remaining(spoken.begin() + static_cast<std::ptrdiff_t>(from), spoken.end());
  const std::vector<std::u16string> remainingLower(lower.begin() + static_cast<std::ptrdiff_t>(from), lower.end());
  const auto n = remaining.size();
  // The place is [0, placeEnd) and the time [timeStart, n). With both at n there is no time part.
  std::size_t placeEnd = n;
  std::size_t timeStart = n;
  const auto lastDash = std::find(remainingLower.rbegin(), remainingLower.rend(), u"dash");
  static const std::vector<std::u16string> times{u"day",      u"night", u"morning",   u"afternoon", u"evening",
                                                 u"dawn",     u"dusk",  u"sunrise",   u"sunset",    u"noon",
                                                 u"midnight", u"later", u"continuous"};
  if (lastDash != remainingLower.rend()) {
    // The last spoken "dash" splits place from time and is itself dropped. In "hall dash night" it
    // is at index 1, so placeEnd is 1 and timeStart 2. An earlier "dash" stays a word of the
    // place.
    placeEnd = static_cast<std::size_t>(remainingLower.rend() - lastDash) - 1;
    timeStart = placeEnd + 1;
  } else if (n >= 3 && ((remainingLower[n - 2] == u"moments" && remainingLower[n - 1] == u"later") ||
                        (remainingLower[n - 2] == u"same" && remainingLower[n - 1] == u"time"))) {
    // Tested before the single words, because "later" is one of them and would leave "moments" in
    // the place. Needing three words keeps at least one for the place.
    placeEnd = timeStart = n - 2;
  } else if (n >= 2 && std::find(times.begin(), times.end(), remainingLower[n - 1]) != times.end()) {
    // Needs two words, so "interior night" takes "night" as the place and gives "INT. NIGHT".
    placeEnd = timeStart = n - 1;
  }
  std::vector<std::u16string> head;
  if (!location.empty()) head.push_back(location);
  head.insert(head.end(), remaining.begin(), remaining.begin() + static_cast<std::ptrdiff_t>(placeEnd));
  auto heading = detail::joined(head);
  // False also when "dash" was the last word, so no separator is left hanging.
  if (timeStart < n) {
    heading += u" \u2013 ";
    heading += detail::joined(
        std::vector<std::u16string>(remaining.begin() + static_cast<std::ptrdiff_t>(timeStart), remaining.end()));
  }
  return platform::toUpperCase(heading);
}

}  // namespace tavro::voice
