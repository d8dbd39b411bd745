/*
 * Converts the ARPABET symbols of one word into phones with stress. RuleWord checks the symbols
 * and pairs them with their letters, and Converter walks them from the left, where a step adds
 * phones and returns how many symbols it used. flap, assimilateNasals and settle then adjust the
 * finished list. Without graphemes the tests on a symbol's letters see empty text, and the choices
 * rest mainly on the symbols and the spelling as a whole.
 */
#include "tavro_tinyvoca/dizione/convert.hpp"

#include "phone_rules.hpp"

#include <tavro_platform/text/utf16.hpp>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>
#include <vector>

namespace tavro::tinyvoca {
namespace {

using Text = std::u16string;
using View = std::u16string_view;

struct BasePhone {
  View base;
  View phone;
};

// Together with kVowelPhones this table also defines which bases are valid, so a new symbol must
// be entered in one of the two.
constexpr std::array<BasePhone, 24> kConsonantPhones = {{
    {u"B", u"b"},      {u"CH", u"t\u0283"}, {u"D", u"d"},        {u"DH", u"\u00f0"}, {u"F", u"f"},
    {u"G", u"\u0261"}, {u"HH", u"h"},       {u"JH", u"d\u0292"}, {u"K", u"k"},       {u"L", u"l"},
    {u"M", u"m"},      {u"N", u"n"},        {u"NG", u"\u014b"},  {u"P", u"p"},       {u"R", u"\u0279"},
    {u"S", u"s"},      {u"SH", u"\u0283"},  {u"T", u"t"},        {u"TH", u"\u03b8"}, {u"V", u"v"},
    {u"W", u"w"},      {u"Y", u"j"},        {u"Z", u"z"},        {u"ZH", u"\u0292"},
}};

// The default phone of each vowel base.
constexpr std::array<BasePhone, 15> kVowelPhones = {{
    {u"AA", u"\u0251\u02d0"},
    {u"AE", u"\u00e6"},
    {u"AH", u"\u028c"},
    {u"AO", u"\u0254\u02d0"},
    {u"AW", u"a\u028a"},
    {u"AY", u"a\u026a"},
    {u"EH", u"\u025b"},
    {u"ER", u"\u025c\u02d0"},
    {u"EY", u"e\u026a"},
    {u"IH", u"\u026a"},
    {u"IY", u"i\u02d0"},
    {u"OW", u"o\u028a"},
    {u"OY", u"\u0254\u026a"},
    {u"UH", u"\u028a"},
    {u"UW", u"u\u02d0"},
}};

// The result points into the table, and null means the base is not there. Converter uses it
// unchecked because RuleWord has refused unknown bases.
const BasePhone* lookUp(std::span<const BasePhone> table, View base) {
  auto found = std::find_if(table.begin(), table.end(), [&](const BasePhone& row) { return row.base == base; });
  return found == table.end() ? nullptr : &*found;
}

bool isVowelBase(View base) { return lookUp(kVowelPhones, base) != nullptr; }

bool startsWithAny(View text, std::initializer_list<View> prefixes) {
  return std::any_of(prefixes.begin(), prefixes.end(), [&](View p) { return text.starts_with(p); });
}

bool contains(View text, View part) { return text.find(part) != View::npos; }

// An empty text is found inside every string, so without the first test a place past the end of
// the spelling would pass for a vowel.
bool isVowelLetter(View text) { return !text.empty() && contains(u"aeiouy", text); }

// The text from a to b, clamped to its length.
View slice(View text, std::size_t a, std::size_t b) {
  // substr throws when it starts beyond the end, so that case is answered with empty text first.
  if (a >= text.size()) return {};
  return text.substr(a, std::min(b, text.size()) - a);
}

struct Out {
  Text phone;
  int stress = 0;
};

// One word as the rules see it: bases, stress digits and the letters of
// each symbol.
class RuleWord {
 public:
  // The spelling is kept as a view and must outlive this object. Empty graphemes mean that the
  // letters are unknown; otherwise one is needed for each symbol.
  RuleWord(View spelling, std::span<const Text> symbols, std::span<const Text> graphemes)
      : spelling_(spelling), hasLetters_(!graphemes.empty()) {
    if (hasLetters_ && graphemes.size() != symbols.size()) {
      throw PhonemizeError("the letters of '" + platform::toUtf8(spelling) + "' do not match its symbols");
    }
    std::size_t start = 0;
    for (std::size_t i = 0; i < symbols.size(); ++i) {
      const Text& symbol = symbols[i];
      bases_.emplace_back(arpaBase(symbol));
      const char16_t last = symbol.empty() ? 0 : symbol.back();
      digits_.push_back(last >= u'0' && last <= u'2' ? std::optional<int>(last - u'0') : std::nullopt);
      chunks_.push_back(hasLetters_ ? graphemes[i] : Text());
      // For chunks sh, i and p the starts are 0, 2 and 3. before and after cut the spelling at
      // these places.
      starts_.push_back(start);
      start += chunks_.back().size();
    }
    for (std::size_t i = 0; i < symbols.size(); ++i) {
      // Throwing here means the main pass can look up any base without a null check.
      if (!lookUp(kConsonantPhones, bases_[i]) && !isVowelBase(bases_[i])) {
        throw PhonemizeError("'" + platform::toUtf8(symbols[i]) + "' is not an ARPABET symbol");
      }
    }
  }

  int count() const { return static_cast<int>(bases_.size()); }
  View spelling() const { return spelling_; }
  bool hasLetters() const { return hasLetters_; }
  // The base at i, or "" outside the list.
  View base(int i) const { return i >= 0 && i < count() ? View(bases_[i]) : View(); }
  // Like base and chunk, this accepts an index outside the word, so the rules can look at i - 1 or
  // i + 3 without testing the bounds.
  std::optional<int> digit(int i) const { return i >= 0 && i < count() ? digits_[i] : std::nullopt; }
  int stress(int i) const { return digit(i).value_or(0); }
  bool unstressed(int i) const { return stress(i) == 0; }
  View chunk(int i) const { return i >= 0 && i < count() ? View(chunks_[i]) : View(); }
  Text chunks(int i, int j) const { return Text(chunk(i)) + Text(chunk(j)); }

  bool vowel(int i) const { return isVowelBase(base(i)); }
  // Tells whether no vowel comes before i; the symbol at i itself is not examined.
  bool firstVowel(int i) const {
    for (int k = 0; k < i; ++k) {
      if (vowel(k)) return false;
    }
    return true;
  }
  // No value can mean two things: no vowel follows, or the next one carries no stress digit.
  std::optional<int> nextVowelStress(int i) const {
    for (int k = i + 1; k < count(); ++k) {
      if (vowel(k)) return digits_[k];
    }
    return std::nullopt;
  }
  bool nextVowelStressed(int i) const {
    std::optional<int> d = nextVowelStress(i);
    return d == 1 || d == 2;
  }
  // The tail must be exactly what remains after i, so {T} holds when T is both the next symbol and
  // the last one.
  bool endsWith(int i, std::initializer_list<View> tail) const {
    if (static_cast<std::size_t>(count() - i - 1) != tail.size()) return false;
    return std::equal(tail.begin(), tail.end(), bases_.begin() + i + 1);
  }
  Text letters(int i) const { return vowelLetters(chunk(i)); }
  View before(int i) const { return hasLetters_ ? slice(spelling_, 0, starts_[i]) : View(); }
  View after(int i) const {
    return hasLetters_ ? slice(spelling_, starts_[i] + chunks_[i].size(), spelling_.size()) : View();
  }
  // In "begin" the e has "b" before it and the word starts with "be", so this holds. Stress is not
  // tested, and "bed" passes as well.
  bool weakPrefix(int i) const {
    return hasLetters_ && firstVowel(i) && letters(i) == u"e" &&
           startsWithAny(spelling_, {u"be", u"de", u"re", u"pre"}) && oneOf(before(i), {u"b", u"d", u"r", u"pr"});
  }

 private:
  View spelling_;
  bool hasLetters_;
  std::vector<Text> bases_;
  std::vector<std::optional<int>> digits_;
  std::vector<Text> chunks_;
  std::vector<std::size_t> starts_;
};

// The main pass and its helpers over one word.
class Converter {
 public:
  // Keeps a reference, so the word must live as long as the converter.
  explicit Converter(const RuleWord& word) : w_(word) {}

  std::vector<Out> run() {
    int i = 0;
    while (i < w_.count()) i += w_.vowel(i) ? vowelStep(i) : consonantStep(i);
    // The list is moved out, so a converter is good for a single run.
    return std::move(out_);
  }

 private:
  void add(View phone, int stress) { out_.push_back(Out{Text(phone), stress}); }

  int consonantStep(int i) {
    // "million" as M IH L Y AH N takes this path: L stands before the Y and the letters contain an
    // i. That letter test keeps out a Y that comes from a u, as in "unit".
    if (w_.base(i) == u"Y" && w_.base(i + 1) == u"AH" && w_.unstressed(i + 1) && oneOf(w_.base(i - 1), {u"N", u"L"}) &&
        w_.base(i + 2) != u"L" && (!w_.hasLetters() || contains(w_.chunks(i, i + 1), u"i"))) {
      add(kNear, 0);
      return 2;
    }
    add(lookUp(kConsonantPhones, w_.base(i))->phone, 0);
    return 1;
  }

  // Special cases come before defaultVowel, and their order matters because the first match wins.
  // A return of 2 means that the next symbol has been absorbed and gets no step of its own.
  int vowelStep(int i) {
    const View s = w_.base(i);
    const int d = w_.stress(i);
    const View next = w_.base(i + 1);
    const View prev = w_.base(i - 1);
    const bool after2 = w_.vowel(i + 2);

    if (s == u"ER") {
      d != 0 ? add(kNurse, d) : add(kHookedSchwa, 0);
      // An R after ER merges with it, and kR is added again only before a vowel. B ER1 D therefore
      // gets no kR, while HH ER1 IY0 does.
      const int used = next == u"R" ? 2 : 1;
      if (w_.vowel(i + used)) add(kR, 0);
      return used;
    }
    if (next == u"R" && s == u"AW") {
      add(kMouth, d);
      add(kHookedSchwa, 0);
      if (after2) add(kR, 0);
      return 2;
    }
    if (next == u"R" && oneOf(s, {u"AA", u"AO", u"IH", u"IY", u"EH", u"UH", u"UW", u"AY"})) {
      const auto [linking, closed] = rColoured(i, after2);
      // S T AA1 R uses the closed form alone. With IY0 after it, as in "starry", it uses the
      // linking form and a separate kR.
      if (after2) {
        add(linking, d);
        add(kR, 0);
      } else {
        add(closed, d);
      }
      return 2;
    }
    // In "buyer" the ending er has its own chunk and the vowel is not a bare i, so ER is left for
    // the next step. "fire" falls through to the rule below, which takes both symbols as one.
    if (s == u"AY" && next == u"ER" && w_.unstressed(i + 1) && w_.chunk(i + 1) == u"er" && w_.chunk(i) != u"i") {
      add(kPrice, d);
      return 1;
    }
    if (s == u"AY" && next == u"ER" && w_.unstressed(i + 1)) {
      add(kFire, d);
      if (after2) add(kR, 0);
      return 2;
    }
    if (s == u"AY" && next == u"AH" && w_.unstressed(i + 1)) {
      add(kLiar, d);
      return 2;
    }
    if (s == u"IY" && next == u"AH" && w_.unstressed(i + 1) && !w_.weakPrefix(i)) {
      const View second = w_.base(i + 2);
      // "period" ends in IY0 AH0 D, so IY gets a short vowel and AH its own step. In "idea" the IY
      // is stressed and both merge into kNear.
      if (d != 1 && (oneOf(second, {u"L", u"D", u"T"}) || (second == u"N" && w_.base(i + 3) == u"S"))) {
        add(kKit, 0);
        return 1;
      }
      add(kNear, d);
      return 2;
    }
    // For "button" the t is already in the output, so it is rewritten as a glottal stop and the AH
    // and N become one syllabic n. The vowel before the t must carry stress.
    if (d == 0 && s == u"AH" && next == u"N" && prev == u"T" && w_.base(i + 2) != u"T" && out_.size() >= 2 &&
        out_.back().phone == u"t" && isVowelPhone(out_[out_.size() - 2].phone) && out_[out_.size() - 2].stress != 0) {
      out_.back().phone = kGlottal;
      add(kSyllabicN, 0);
      return 2;
    }
    // "actual" ends in AH0 W AH0 L with a u: this takes the first two symbols, and the AH L left
    // over can become a syllabic l.
    if (d == 0 && s == u"AH" && next == u"W" && w_.base(i + 2) == u"AH" && w_.unstressed(i + 2) &&
        contains(w_.chunks(i, i + 1), u"u")) {
      add(kGoose, 0);
      return 2;
    }
    // "table" ends in a syllabic l. A stressed vowel after the L rules that out, and so does a
    // word that starts with this AH.
    if (d == 0 && s == u"AH" && next == u"L" && i > 0 && !(w_.vowel(i + 2) && w_.digit(i + 2).value_or(0) != 0)) {
      // In "family" the i before L and another vowel keeps a vowel of its own.
      if (w_.letters(i) == u"i" && after2) {
        add(kKit, 0);
        return 1;
      }
      if (prev == u"Y" && contains(w_.chunks(i - 1, i), u"u")) {
        add(kFoot, 0);
        return 1;
      }
      add(kSyllabicL, 0);
      return 2;
    }
    defaultVowel(i);
    return 1;
  }

  // linking is followed by a separate kR when a vowel comes next, while closed is used alone.
  struct RForms {
    Text linking;
    Text closed;
  };

  RForms rColoured(int i, bool after2) const {
    const View s = w_.base(i);
    if (s == u"AA") return {Text(u"\u0251\u02d0"), Text(u"\u0251\u02d0\u0279")};
    if (s == u"AO") {
      const Text form(northOrForce(i, after2));
      return {form, form + Text(kR)};
    }
    if (s == u"IH" || s == u"IY") {
      // The stressed e of "hero" gives kNear and the i of "mirror" kKit.
      const bool near = w_.stress(i) != 0 && oneOf(w_.letters(i), {u"e", u"eo"});
      return {Text(near ? kNear : kKit), Text(u"\u026a\u0279")};
    }
    if (s == u"EH") {
      // The double r may lie in one chunk or be split over two, so both are tested. It separates
      // "marry", with kTrap, from "mary", with kDress.
      const bool doubled = (Text(w_.chunk(i + 1)) + Text(w_.after(i + 1))).starts_with(u"rr") ||
                           (w_.chunk(i).ends_with(u"r") && w_.chunk(i + 1).starts_with(u"r"));
      return {Text(w_.letters(i) == u"a" && doubled ? kTrap : kDress), Text(u"\u025b\u0279")};
    }
    if (s == u"UH" || s == u"UW") return {Text(u"\u028a\u0279"), Text(u"\u028a\u0279")};
    // The letters after the r tell a suffix from a stem: "wiring" leaves "ing" and gets kFire,
    // "virus" leaves "us" and gets kPrice.
    const bool fire =
        !w_.hasLetters() || oneOf(w_.after(i + 1), {u"ing", u"ings", u"ingly", u"able", u"y", u"er", u"ers", u"est"});
    return {Text(fire ? kFire : kPrice), Text(kFire)};
  }

  void defaultVowel(int i) {
    const View s = w_.base(i);
    const int d = w_.stress(i);
    const View next = w_.base(i + 1);
    if (d == 0 && (s == u"AH" || s == u"IH")) {
      add(reduced(i), 0);
    } else if (s == u"IY" && (d == 0 || (d == 2 && i == w_.count() - 1))) {
      out_.push_back(unstressedIy(i));
    } else if (d == 0 && s == u"AE" && i == 0 && startsWithAny(w_.spelling(), {u"ad", u"acc"}) &&
               oneOf(next, {u"D", u"K"})) {
      add(kNearOpen, 0);
    } else if (oneOf(s, {u"AA", u"AO"}) && w_.letters(i) == u"a" &&
               (w_.before(i).ends_with(u"w") || w_.before(i).ends_with(u"qu")) && next == u"N") {
      // "want" comes here, as its a follows w and stands before N.
      add(kOpenO, d);
    } else if (s == u"AO" && w_.letters(i) == u"o") {
      add(kOpenO, d);
    } else {
      add(lookUp(kVowelPhones, s)->phone, d);
    }
  }

  // An unstressed AH or IH, chosen by its neighbours and its spelling.
  View reduced(int i) const {
    // The tests run from special to general: endings and prefixes first, then the first syllable,
    // then the vowel letter. Moving a general one up would hide those below it.
    const View s = w_.base(i);
    const View next = w_.base(i + 1);
    const View prev = w_.base(i - 1);
    const Text v = w_.letters(i);
    const View spelling = w_.spelling();
    if (s == u"IH" && next == u"NG") return kKit;
    if (inflection(i)) return kBarredI;
    if (s == u"AH") {
      if (prev == u"Y" && contains(w_.chunks(i - 1, i), u"u")) return kFoot;
      // "about" gets kNearOpen and "until" kStrut; both tests hold at the very start of the word.
      if (i == 0 && spelling.starts_with(u"a")) return kNearOpen;
      if (i == 0 && next == u"N" && spelling.starts_with(u"un")) return kStrut;
      // This treats an a behind a prefix like one that starts a word, so "disappear" matches
      // "appear".
      if (v == u"a" && oneOf(w_.before(i), {u"dis", u"mis", u"un", u"in", u"re", u"non", u"over", u"pre"}) &&
          w_.chunk(i).starts_with(u"a")) {
        return kNearOpen;
      }
    }
    if (std::optional<View> first = firstSyllable(i)) return *first;
    // The letter x covers two symbols, so it is looked for in the chunk of the K or G that
    // follows.
    if (v == u"e" && oneOf(next, {u"K", u"G"}) && w_.chunk(i + 1).starts_with(u"x") && w_.nextVowelStressed(i)) {
      return kDress;
    }
    if (oneOf(v, {u"i", u"ai", u"ui", u"y"})) return weakI(i);
    if (v == u"e") return weakE(i);
    if (v == u"a") {
      // The a of "village" stands before JH and that of "orange" before N JH, so both get kKit
      // even when the symbol is AH.
      if (next == u"JH") return kKit;
      if (next == u"N" && w_.base(i + 2) == u"JH") return kKit;
      if (next == u"S" && w_.endsWith(i, {u"S"}) && spelling.ends_with(u"ace")) return kKit;
      if (s == u"AH") return kSchwa;
      if (next == u"T" && w_.endsWith(i, {u"T"})) return kSchwa;
      return kKit;
    }
    if (s == u"AH") {
      // The ending of "awesome" keeps a full vowel, while other AH sounds that reach this line
      // fall to schwa.
      return next == u"M" && w_.endsWith(i, {u"M"}) && spelling.ends_with(u"ome") ? kStrut : kSchwa;
    }
    return oneOf(v, {u"o", u"u", u"ou"}) ? kSchwa : kKit;
  }

  // The vowel of a past or plural ending after a like consonant.
  bool inflection(int i) const {
    if (i == w_.count() - 1) return false;
    // The letter e tells "wanted", which has the ending, from "candid", which has the same last
    // sounds but no ending.
    if (w_.hasLetters() && !contains(w_.chunks(i, i + 1), u"e")) return false;
    const View next = w_.base(i + 1);
    const View prev = w_.base(i - 1);
    if (next == u"D" && oneOf(prev, {u"T", u"D"}) && (w_.endsWith(i, {u"D"}) || w_.endsWith(i, {u"D", u"L", u"IY"}))) {
      return true;
    }
    return next == u"Z" && oneOf(prev, {u"S", u"Z", u"SH", u"ZH", u"CH", u"JH"}) && w_.endsWith(i, {u"Z"});
  }

  std::optional<View> firstSyllable(int i) const {
    // These rules are for a first vowel that stands before a stressed one. Without letters the
    // spelling cannot be matched to the symbol, so nothing is decided.
    if (!w_.hasLetters() || !w_.firstVowel(i) || !w_.nextVowelStressed(i)) return std::nullopt;
    const View spelling = w_.spelling();
    const View second = slice(spelling, 1, 2);
    const View third = slice(spelling, 2, 3);
    if (i == 0 && spelling.starts_with(u"e")) {
      if (spelling.starts_with(u"ex")) return kDress;
      // "enjoy" has a consonant after the n and gets kDress. "enough" has a vowel there,
      // "essential" doubles its s and "elect" has no n, m or s, so those get kKit.
      if (!oneOf(second, {u"n", u"m", u"s"}) || third.empty()) return kKit;
      if (!isVowelLetter(third) && third != second) return kDress;
      return kKit;
    }
    if (w_.weakPrefix(i)) {
      // "prefer" gets kKit, "require" kBarredI, and "be" depends on the next letter: "begin" has a
      // g and gets kKit, "believe" gets kBarredI.
      if (spelling.starts_with(u"pre")) return kKit;
      if (!spelling.starts_with(u"be")) return kBarredI;
      return oneOf(third, {u"c", u"g"}) ? kKit : kBarredI;
    }
    // "divide" fits, with a single consonant between two vowels. The size test keeps a fourth
    // letter in reach, and "dis" is left to the later rules.
    if (w_.letters(i) == u"i" && spelling.starts_with(u"di") && spelling.size() > 3 && !isVowelLetter(third) &&
        third != u"s" && isVowelLetter(slice(spelling, 3, 4))) {
      return kBarredI;
    }
    return std::nullopt;
  }

  View weakE(int i) const {
    const View next = w_.base(i + 1);
    const View prev = w_.base(i - 1);
    if (next == u"T" && (w_.endsWith(i, {u"T"}) || w_.endsWith(i, {u"T", u"S"}))) {
      // The consonant before the ending decides: "bullet" gets kSchwa, "secret" kBarredI and
      // "ticket" kKit.
      return prev == u"L" ? kSchwa : prev == u"R" ? kBarredI : kKit;
    }
    if (next == u"S" && (w_.endsWith(i, {u"S", u"T"}) || w_.endsWith(i, {u"S", u"T", u"L", u"IY"}))) return kKit;
    if (next == u"JH") return kKit;
    if (next == u"K" && w_.base(i + 2) == u"T") return kDress;
    if (next == u"D" && w_.endsWith(i, {u"D"})) return kKit;
    return kSchwa;
  }

  View weakI(int i) const {
    const View next = w_.base(i + 1);
    const View second = w_.base(i + 2);
    const View third = w_.base(i + 3);
    // Common endings are told by the sounds after the i: "beautiful" here, then "quality",
    // "possible" and "modify" below.
    if (next == u"F" && second == u"AH" && third == u"L") return kHappy;
    if (next == u"T" && second == u"IY") return kBarredI;
    if (next == u"B" && oneOf(second, {u"AH", u"L"})) return kBarredI;
    if (next == u"F" && second == u"AY") return kBarredI;
    // The last special case is "favorite": an r sound, then the vowel and a final T spelled "ite".
    if (next == u"T" && w_.endsWith(i, {u"T"}) && oneOf(w_.base(i - 1), {u"R", u"ER"}) &&
        w_.spelling().ends_with(u"ite")) {
      return kBarredI;
    }
    return kKit;
  }

  Out unstressedIy(int i) const {
    const View next = w_.base(i + 1);
    if (i == w_.count() - 1) return {Text(kHappy), 0};
    // A plural or past ending keeps the final vowel of the plain word, so "studies" sounds like
    // "study".
    if (w_.endsWith(i, {u"Z"}) || w_.endsWith(i, {u"D"})) return {Text(kHappy), 0};
    if (w_.vowel(i + 1)) return {Text(next == u"IH" && w_.base(i + 2) == u"NG" ? kHappy : kKit), 0};
    // "return" has primary stress on the next vowel and gets the weak vowel. Otherwise the prefix
    // keeps a full one with secondary stress, which settle may still remove.
    if (w_.weakPrefix(i)) return w_.nextVowelStress(i) == 1 ? Out{Text(kBarredI), 0} : Out{Text(kFleece), 2};
    return {Text(kKit), 0};
  }

  // AO before R: the vowel of "force" or of "north".
  View northOrForce(int i, bool vowelFollows) const {
    if (!w_.hasLetters()) return kThought;
    const Text v = w_.letters(i);
    if (oneOf(v, {u"oa", u"oo", u"ou"})) return kForce;
    if (v != u"o") return kThought;
    const View chunk = w_.chunk(i);
    // The letters after the o may lie in its own chunk or in later ones, so both are joined. The
    // first of them is taken to be the r and dropped, which leaves "y" for "story" and "e" for
    // "store".
    const Text rest = Text(chunk.substr(chunk.find(u'o') + 1)) + Text(w_.after(i));
    const View r = rest.empty() ? View() : View(rest).substr(1);
    if (vowelFollows) {
      // A doubled r, as in "sorry", is tested before the list of endings, which it would otherwise
      // fall through.
      if (r.starts_with(u"r")) return kThought;
      if (oneOf(r, {u"y", u"ies", u"ied", u"a", u"as", u"ah", u"er", u"ers"}) ||
          startsWithAny(r, {u"ia", u"io", u"iu", u"ing", u"age"})) {
        return kForce;
      }
      return kThought;
    }
    if (r.starts_with(u"e")) return kForce;
    // The p sets "sport" apart from "short".
    if (w_.before(i).ends_with(u"p") && r.starts_with(u"t")) return kForce;
    // Here the spelling pattern gives no clue, so known stems are listed. They match anywhere in
    // the word, which covers derived forms such as "divorced".
    for (View part : {u"forc", u"ford", u"sword", u"worn", u"torn", u"sworn", u"borne", u"shorn", u"pork", u"divorc"}) {
      if (contains(w_.spelling(), part)) return kForce;
    }
    return kThought;
  }

  const RuleWord& w_;
  std::vector<Out> out_;
};

// A t between a vowel (or r) and an unstressed vowel becomes a flap.
void flap(std::vector<Out>& out) {
  // The first and last phones are left out because a flap needs a neighbour on both sides.
  for (std::size_t i = 1; i + 1 < out.size(); ++i) {
    if (out[i].phone != u"t") continue;
    const Text& p = out[i - 1].phone;
    const Out& n = out[i + 1];
    if (!(isVowelPhone(p) || p == kR) || p == kSyllabicN || p == kSyllabicL) continue;
    if (!isVowelPhone(n.phone) || n.phone == kSyllabicN) continue;
    const bool lastOrBeforeFinalZ = i + 2 == out.size() || (i + 3 == out.size() && out[i + 2].phone == u"z");
    // A stressed vowel blocks the flap, except this one at the end of a word or before a final z,
    // as in "veto" and "vetoes".
    if (!(n.stress == 0 || (n.phone == u"o\u028a" && lastOrBeforeFinalZ))) continue;
    const bool weak = n.phone == kSchwa || n.phone == kHookedSchwa;
    // "water" gets its flap, but in "skeleton" the weak vowel is followed by n, so the t stays.
    if (!weak || !(i + 2 < out.size() && out[i + 2].phone == u"n")) out[i].phone = kFlap;
  }
}

// The n takes the place of the k or g after it, as in "income". It reads the phones and not the
// letters.
void assimilateNasals(std::vector<Out>& out) {
  for (std::size_t i = 0; i + 1 < out.size(); ++i) {
    if (out[i].phone == u"n" && (out[i + 1].phone == u"k" || out[i + 1].phone == u"\u0261")) out[i].phone = kEng;
  }
}

// One primary stress, the last; a secondary next to it drops.
template <class Record>
void settle(std::vector<Record>& out) {
  // The pointers go into out, which must not grow or shrink while they are in use.
  std::vector<Record*> vowels;
  for (Record& item : out) {
    if (isVowelPhone(item.phone)) vowels.push_back(&item);
  }
  std::size_t primaries = std::count_if(vowels.begin(), vowels.end(), [](const Record* v) { return v->stress == 1; });
  for (Record* v : vowels) {
    // The count goes down at primaries alone, since && stops at other stresses. With 1 0 1 the
    // first becomes 2 and the last stays.
    if (v->stress == 1 && primaries-- > 1) v->stress = 2;
  }
  for (std::size_t k = 0; k < vowels.size(); ++k) {
    if (vowels[k]->stress != 2) continue;
    // Neighbours are counted among vowels, whatever consonants lie between. So 2 1 becomes 0 1,
    // while 2 0 1 keeps its secondary.
    const bool besidePrimary =
        (k > 0 && vowels[k - 1]->stress == 1) || (k + 1 < vowels.size() && vowels[k + 1]->stress == 1);
    if (besidePrimary) vowels[k]->stress = 0;
  }
}

}  // namespace

Phones settleStress(Phones phones) {
  settle(phones);
  return phones;
}

// "AH0" gives "AH". A symbol without a stress digit comes back whole, and the result is a view
// into the argument.
std::u16string_view arpaBase(std::u16string_view symbol) {
  std::size_t end = symbol.size();
  while (end > 0 && symbol[end - 1] >= u'0' && symbol[end - 1] <= u'2') --end;
  return symbol.substr(0, end);
}

std::u16string vowelLetters(std::u16string_view text) {
  Text letters;
  for (char16_t c : text) {
    if (contains(u"aeiouy", View(&c, 1))) letters.push_back(c);
  }
  return letters;
}

// Stricter than RuleWord: a vowel must have its stress digit and a consonant must have none, so
// both "AH" and "T1" fail. An empty list fails too.
bool isArpabet(std::span<const std::u16string> symbols) {
  return !symbols.empty() && std::all_of(symbols.begin(), symbols.end(), [](const Text& symbol) {
    if (lookUp(kConsonantPhones, symbol)) return true;
    if (symbol.size() < 2) return false;
    const char16_t digit = symbol.back();
    return digit >= u'0' && digit <= u'2' && isVowelBase(View(symbol).substr(0, symbol.size() - 1));
  });
}

// No symbols give no phones. An unknown symbol or a wrong number of graphemes throws
// PhonemizeError.
Phones convert(std::u16string_view word, std::span<const std::u16string> symbols,
               std::span<const std::u16string> graphemes) {
  if (symbols.empty()) return {};
  const RuleWord analysed(word, symbols, graphemes);
  std::vector<Out> out = Converter(analysed).run();
  // The flap depends on the stresses as the main pass left them. After settle a dropped secondary
  // would look unstressed and allow flaps that are refused here.
  flap(out);
  assimilateNasals(out);
  settle(out);
  Phones phones;
  phones.reserve(out.size());
  for (Out& item : out) phones.push_back(Ph{std::move(item.phone), item.stress});
  return phones;
}

}  // namespace tavro::tinyvoca
