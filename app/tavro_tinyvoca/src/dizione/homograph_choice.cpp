// Picking a homograph's sense from its sentence: the hand-written rules on
// the neighbouring words first, then the linear model over context
// features.
#include "tavro_tinyvoca/dizione/homographs.hpp"
#include "tavro_tinyvoca/dizione/pyunicode.hpp"
#include "tavro_tinyvoca/dizione/symbols.hpp"

#include <tavro_platform/text/utf16.hpp>

#include <algorithm>
#include <array>
#include <unordered_map>

namespace tavro::tinyvoca {
namespace {

using Text = std::u16string;
using View = std::u16string_view;
using platform::toUtf8;

// Maps a lower-case word to its tag. The map is built once, on first use. emplace keeps the first
// tag a word gets, so a word put into two rows would take the tag of the earlier row.
const std::unordered_map<Text, std::string>& closedClassTags() {
  static const std::unordered_map<Text, std::string> tags = [] {
    const std::pair<const char*, View> rows[] = {
        {"TO", u"to"},
        {"DET", u"the a an this that these those every each no some any another such what which whose"},
        {"POSS", u"my your his her its our their"},
        {"SUBJ", u"i you he she it we they who"},
        {"OBJ", u"me him us them"},
        {"MODAL",
         u"will would shall should can could may might must 'll 'd won't can't cannot couldn't shouldn't "
         u"wouldn't let's please"},
        {"DO", u"do does did don't doesn't didn't"},
        {"BE",
         u"am is are was were be been being isn't aren't wasn't weren't i'm you're we're they're he's she's "
         u"it's that's there's"},
        {"HAVE", u"have has had having haven't hasn't hadn't i've you've we've they've"},
        {"NEG", u"not never"},
        {"PREP",
         u"of in on at by for from with into onto over under about after before between through during "
         u"without within against among around across behind beside near upon toward towards as than like"},
        {"CONJ", u"and or but nor so yet if because although though while when where unless until since whether"},
        {"ADV",
         u"very too quite rather more most less least also just only even still always often sometimes "
         u"usually again now then here there soon already almost"},
    };
    std::unordered_map<Text, std::string> out;
    for (const auto& [tag, words] : rows) {
      for (Text& word : pySplit(words)) out.emplace(std::move(word), tag);
    }
    return out;
  }();
  return tags;
}

// The first code point of the text, or 0 when it is empty. Two UTF-16 units are enough, since a
// code point takes at most one surrogate pair.
char32_t firstOf(View text) {
  const std::u32string points = codePoints(text.substr(0, 2));
  return points.empty() ? U'\0' : points.front();
}

bool endsWith(View text, View end) { return text.size() >= end.size() && text.substr(text.size() - end.size()) == end; }

// Counts code points, not UTF-16 units, so a letter outside the basic plane counts once in the
// length limits of homographTag.
std::size_t length(View text) { return codePoints(text).size(); }

Text lowerAt(const SentenceSlice& s, std::ptrdiff_t at, View outside) {
  if (at < 0 || at >= static_cast<std::ptrdiff_t>(s.tokens.size())) return Text(outside);
  return pyLower(s.tokens[static_cast<std::size_t>(at)]);
}

// The first word left of the homograph, at most five tokens back, whose
// tag is not skipped; "'ll" and "'ve" forms read as their verbs.
Text leftWord(const SentenceSlice& s, std::initializer_list<std::string_view> skip) {
  // With the homograph at 8, q runs from 7 down to 3. Near the start the -1 bound ends the walk at
  // token 0. Punctuation is not in the skip lists that holds passes, so a comma ends the search
  // and is itself the word returned.
  const auto p = static_cast<std::ptrdiff_t>(s.position);
  for (std::ptrdiff_t q = p - 1; q > std::max<std::ptrdiff_t>(p - 6, -1); --q) {
    const View token = s.tokens[static_cast<std::size_t>(q)];
    if (std::find(skip.begin(), skip.end(), homographTag(token)) != skip.end()) continue;
    const Text lower = pyLower(token);
    if (endsWith(lower, u"'ll")) return u"will";
    if (endsWith(lower, u"'ve")) return u"have";
    return lower;
  }
  // Returned both when the sentence start is reached and when all five tokens were skipped; a rule
  // can't tell the two apart.
  return u"<s>";
}

// Tests one condition of a rule against the sentence. Tokens are lowered before the lookup but the
// rule's values are not, so a value written with a capital can't match.
bool holds(const RuleCondition& c, const SentenceSlice& s, bool joined) {
  const auto p = static_cast<std::ptrdiff_t>(s.position);
  auto in = [&](const Text& word) { return c.values.contains(word); };
  if (c.name == u"first") return p == 0;
  if (c.name == u"joined") return joined && p > 0 && in(lowerAt(s, p - 1, u""));
  // Skipping pronouns and determiners lets a question find its auxiliary: in "did you read", "aux"
  // passes over "you" and tests "did", while "before" tests "you".
  if (c.name == u"aux") return in(leftWord(s, {"ADV", "NEG", "LY", "SUBJ", "OBJ", "DET", "POSS"}));
  if (c.name == u"before") return in(leftWord(s, {"ADV", "NEG", "LY"}));
  // At the sentence end this tests "</s>", so a rule can ask for the end by listing that value.
  if (c.name == u"next") return in(lowerAt(s, p + 1, u"</s>"));
  // Any other name is treated as "near"; readRules has already refused names outside its list. The
  // window is six tokens on each side and includes the homograph itself.
  const auto end = std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(s.tokens.size()), p + 7);
  for (std::ptrdiff_t q = std::max<std::ptrdiff_t>(0, p - 6); q < end; ++q) {
    if (in(lowerAt(s, q, u""))) return true;
  }
  return false;
}

// Never returns, so callers may use the iterator or pointer they tested straight after the check.
[[noreturn]] void broken(View word, const std::string& what) {
  throw PhonemizeError("the homograph data for " + toUtf8(word) + " " + what);
}

const Sense* firstWithRole(const Homograph& h, View role) {
  for (const Sense& sense : h.senses) {
    if (sense.role == role) return &sense;
  }
  return nullptr;
}

}  // namespace

SentenceSlice sentenceOf(std::span<const std::u16string> tokens, std::size_t index) {
  auto closes = [](View t) { return t == u"." || t == u"?" || t == u"!"; };
  std::size_t start = index, end = index;
  while (start > 0 && !closes(tokens[start - 1])) --start;
  while (end < tokens.size() && !closes(tokens[end])) ++end;
  const std::size_t stop = std::min(tokens.size(), end + 1);
  return {std::vector<Text>(tokens.begin() + static_cast<std::ptrdiff_t>(start),
                            tokens.begin() + static_cast<std::ptrdiff_t>(stop)),
          index - start};
}

std::string homographTag(std::u16string_view token) {
  // Has to come first: "<" is not a letter, so the sentence-edge markers would otherwise be tagged
  // PUNCT.
  if (token == u"<s>" || token == u"</s>") return toUtf8(token);
  const char32_t first = firstOf(token);
  if (!cpIsAlpha(first)) return cpIsDigit(first) ? "NUM" : "PUNCT";
  const Text lower = pyLower(token);
  // Looked up before the endings, so that "during" is PREP and not ING, and "only" is ADV and not
  // LY.
  if (const auto found = closedClassTags().find(lower); found != closedClassTags().end()) return found->second;
  const std::pair<View, const char*> endings[] = {{u"'s", "POS"}, {u"ly", "LY"}, {u"ing", "ING"}, {u"ed", "ED"}};
  for (const auto& [ending, tag] : endings) {
    // At least two letters must stand before the ending: "bring" has five and is ING, while "ring"
    // has four and goes on to the later tests.
    if (endsWith(lower, ending) && length(lower) >= length(ending) + 2) return tag;
  }
  // Comes before the capital test, so "Paris" is tagged S rather than CAP. "bus" is too short and
  // "glass" ends in "ss", so neither is S.
  if (endsWith(lower, u"s") && !endsWith(lower, u"ss") && length(lower) >= 4) return "S";
  return cpIsUpper(first) ? "CAP" : "W";
}

// Builds the names under which scores looks up weights. The strings must match the keys in the
// model data exactly: a changed prefix raises no error, its weight just stops counting.
std::vector<std::string> homographFeatures(const SentenceSlice& s) {
  const auto p = static_cast<std::ptrdiff_t>(s.position);
  // Returns the token with its case kept, since homographTag needs the capital to give CAP. The
  // word features further down lower it themselves.
  auto at = [&](std::ptrdiff_t q, View outside) {
    return q < 0 || q >= static_cast<std::ptrdiff_t>(s.tokens.size()) ? Text(outside)
                                                                      : s.tokens[static_cast<std::size_t>(q)];
  };
  const Text l2 = at(p - 2, u"<s>"), l1 = at(p - 1, u"<s>"), r1 = at(p + 1, u"</s>"), r2 = at(p + 2, u"</s>");
  const std::string tl2 = homographTag(l2), tl1 = homographTag(l1), tr1 = homographTag(r1), tr2 = homographTag(r2);
  std::vector<std::string> out = {"tp1=" + tl1,
                                  "tp2=" + tl2,
                                  "tn1=" + tr1,
                                  "tn2=" + tr2,
                                  "tp2p1=" + tl2 + "+" + tl1,
                                  "tp1n1=" + tl1 + "+" + tr1,
                                  "tn1n2=" + tr1 + "+" + tr2};
  // "first" and "cap" exclude each other: a capital is reported only where the position in the
  // sentence doesn't already account for it.
  if (p == 0) {
    out.emplace_back("first");
  } else if (cpIsUpper(firstOf(s.tokens[s.position]))) {
    out.emplace_back("cap");
  }
  for (const auto& [name, token] : {std::pair{"p1=", l1}, {"p2=", l2}, {"n1=", r1}, {"n2=", r2}}) {
    out.push_back(name + toUtf8(pyLower(token)));
  }
  const Text self = pyLower(s.tokens[s.position]);
  std::vector<std::u32string> nearby;
  const auto end = std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(s.tokens.size()), p + 7);
  for (std::ptrdiff_t q = std::max<std::ptrdiff_t>(0, p - 6); q < end; ++q) {
    const Text lower = pyLower(s.tokens[static_cast<std::size_t>(q)]);
    // Leaves out every occurrence of the homograph's own form, not just the one at p, as well as
    // tokens that don't begin with a letter.
    if (lower != self && cpIsAlpha(firstOf(lower))) nearby.push_back(codePoints(lower));
  }
  // Sorting brings equal words together for unique, so a word that occurs twice nearby adds its
  // weight once.
  std::sort(nearby.begin(), nearby.end());
  nearby.erase(std::unique(nearby.begin(), nearby.end()), nearby.end());
  for (const std::u32string& word : nearby) out.push_back("w=" + toUtf8(fromCodePoints(word)));
  return out;
}

// True for a listed homograph, or for a form in "s" whose remainder is a listed plural base.
// pronounce relies on this test before it cuts off the last letter.
bool Homographs::reads(std::u16string_view word) const {
  if (words_.contains(Text(word))) return true;
  return endsWith(word, u"s") && pluralBases_.contains(Text(word.substr(0, word.size() - 1)));
}

ChosenReading Homographs::pronounce(std::u16string_view word, std::span<const std::u16string> tokens, std::size_t index,
                                    bool joined) const {
  // A word with its own entry is read from that entry even if it ends in "s". The flag is true
  // only when the phones are those of the base, without anything added for the "s".
  if (words_.contains(Text(word))) return {choose(word, tokens, index, joined).phones, false};
  if (!reads(word)) broken(word, "has no entry");
  const View base = word.substr(0, word.size() - 1);
  const auto found = words_.find(Text(base));
  // The constructor doesn't compare the plural bases with the words, so a base without an entry
  // comes to light here.
  if (found == words_.end()) broken(base, "lists it as a plural base but not as a homograph");
  const Sense* noun = firstWithRole(found->second, u"n");
  // When the first sense with role "n" is really an adjective, the "s" form is taken as the verb,
  // whatever the sentence says.
  if (noun != nullptr && noun->id == u"adj") {
    const Sense* verb = firstWithRole(found->second, u"v");
    if (verb == nullptr) broken(base, "has an adjective sense but no verb sense");
    return {verb->phones, true};
  }
  return {choose(base, tokens, index, joined).phones, true};
}

// The returned reference points into words_, so it is good only as long as that entry stays in
// place.
const Sense& Homographs::choose(std::u16string_view word, std::span<const std::u16string> tokens, std::size_t index,
                                bool joined) const {
  const auto found = words_.find(Text(word));
  if (found == words_.end()) broken(word, "has no entry");
  const Homograph& h = found->second;
  if (h.senses.empty()) broken(word, "has no senses");
  const SentenceSlice sentence = sentenceOf(tokens, index);
  if (const auto ruled = rules_.find(Text(word)); ruled != rules_.end()) {
    // Rules are tried in table order and the first whose conditions all hold decides, so a narrow
    // rule must stand above a broader one.
    for (const HomographRule& rule : ruled->second) {
      const bool all = std::all_of(rule.conditions.begin(), rule.conditions.end(),
                                   [&](const RuleCondition& c) { return holds(c, sentence, joined); });
      if (!all) continue;
      // The constructor has checked that each rule's sense exists for its word, so this loop finds
      // it.
      for (const Sense& sense : h.senses) {
        if (sense.id == rule.sense) return sense;
      }
    }
  }
  const std::vector<double> s = scores(word, tokens, index);
  // On equal scores max_element gives the earliest, so the order of the senses in the data breaks
  // ties. The list can't be empty: senses were checked above and scores returns one number per
  // sense.
  return h.senses[static_cast<std::size_t>(std::max_element(s.begin(), s.end()) - s.begin())];
}

// One score per sense, in the order of the senses, which choose uses as an index.
std::vector<double> Homographs::scores(std::u16string_view word, std::span<const std::u16string> tokens,
                                       std::size_t index) const {
  const auto found = words_.find(Text(word));
  if (found == words_.end()) broken(word, "has no entry");
  const Homograph& h = found->second;
  const SenseModel& model = h.model;
  const std::vector<std::string> features = homographFeatures(sentenceOf(tokens, index));
  auto weigh = [&](const std::unordered_map<std::string, double>& weights, bool sharedOnly) {
    double sum = 0;
    for (const std::string& f : features) {
      // The pooled weights see only tag features, "first" and "cap". The test goes by the initial
      // "t", so a new word feature whose name begins with "t" would be pooled too.
      if (sharedOnly && f[0] != 't' && f != "first" && f != "cap") continue;
      // A feature without a weight adds nothing, so words the model doesn't know are harmless to
      // the sum.
      if (const auto w = weights.find(f); w != weights.end()) sum += w->second;
    }
    return sum;
  };
  std::vector<double> out;
  if (model.kind == "noun-verb") {
    if (model.biases.size() != 1 || model.weightMaps.size() != 1 || h.senses.empty())
      broken(word, "has a broken model");
    // One number serves both roles, positive for the verb. Pooled bias 0.2, pooled weights 0.5,
    // own bias -0.1 and own weights 0.3 give z = 0.9, so senses "n" and "v" score -0.9 and 0.9.
    double z = pooledBias_ + weigh(pooledWeights_, true) + model.biases[0];
    z += weigh(model.weightMaps[0], false);
    for (const Sense& sense : h.senses) out.push_back(sense.role == u"v" ? z : -z);
    return out;
  }
  // Loading doesn't compare these counts, and the loop below indexes both lists by sense.
  if (model.biases.size() != h.senses.size() || model.weightMaps.size() != h.senses.size()) {
    broken(word, "does not give one bias and one weight map per sense");
  }
  for (std::size_t i = 0; i < h.senses.size(); ++i) out.push_back(model.biases[i] + weigh(model.weightMaps[i], false));
  return out;
}

}  // namespace tavro::tinyvoca
