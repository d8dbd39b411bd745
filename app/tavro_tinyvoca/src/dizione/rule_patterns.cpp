/*
 * Holds the rules' regular expressions as text, and hands them out by their place in P, either as
 * text or compiled. Common pieces, such as currencies, clock times and months, are strings spliced
 * into longer patterns, so a change to one piece reaches each pattern built from it.
 * buildRulePatterns assembles the rows, rulePatterns checks their number and keeps them, and rule
 * compiles them in the same order, so one enum value finds both forms. unitPatterns stands apart
 * because its text depends on names supplied at run time, and it returns uncompiled text.
 */
#include "rule_patterns.hpp"

#include <stdexcept>

namespace tavro::tinyvoca::detail {

// A bare alternation, so whoever splices it in must put a group around it. Alternatives are tried
// from left to right, hence full names before short ones and "Sept" before "Sep"; otherwise a
// pattern with nothing after the month could stop at "Jan" in "January".
const std::u16string_view kMonthPattern =
    u"January|February|March|April|May|June|July|August|September|October|November|December"
    u"|Jan|Feb|Mar|Apr|Jun|Jul|Aug|Sept|Sep|Oct|Nov|Dec";

namespace {

using S = std::u16string;

// A sign or code that comes after its figure. The sign may not be followed by a word character or
// another sign, so the $ in "5$10" is not claimed by the 5; a code may not run on into letters, so
// "EUROS" is refused. The top level is an alternation, so it must be spliced in inside a group.
const S kCurrencyAfter = uR"~([$£€¥₹](?![\w$£€¥₹])|(?:USD|EUR|GBP|JPY|INR|CHF|CAD|AUD|CNY)(?![A-Za-z]))~";
// The codes for use before a figure, in commaAfterSign and money. kCurrencyAfter spells out the
// same list, so a new code has to be added in both places.
const S kCurrencyCodes = u"USD|EUR|GBP|JPY|INR|CHF|CAD|AUD|CNY";
// The half-day is optional after a colon time but required after a bare hour: "9:30" and "9 p.m."
// match, "9" does not. There is no capturing group inside, so in the zone pattern the time is
// group 1 and the zone name group 2.
const S kClockPiece = uR"~(\d{1,2}:[0-5]\d(?:\s?[AaPp]\.?[Mm]\.?)?|\b\d{1,2}\s?[AaPp]\.?[Mm]\.?)~";
// This piece adds two capturing groups, of which one is set: the first for the dotted form, "5
// p.m.", the second for the plain one, "5pm". In timeRe they are groups 4 and 5, after hour,
// minute and second; in hourRe they are 2 and 3. The outer group lets timeRe make the whole piece
// optional by adding a question mark. The \b keeps "5 amps" from reading as a time.
const S kHalfDayPiece = uR"~((?:\s?([AaPp])\.[Mm]\.?|\s?([AaPp])[Mm]\b))~";
// The zone pattern respects case, so "9 pm ET" matches and "9 pm et" does not.
const S kZoneNames = u"ET|CT|MT|PT|EST|EDT|CST|CDT|MST|MDT|PST|PDT|GMT|UTC|BST|CET|CEST|IST|AEST|AEDT|JST";
// Short names may stand before longer ones here because byRe puts \b after the list. For "4 x 6
// inches" the engine tries "in", then "inch", fails the boundary both times and goes on to
// "inches".
const S kByUnits = u"mm|cm|km|m|ft|in|inch|inches|feet|foot|metres?|meters?|yards?|yd|px|pixels?";
// Lower case is enough, as namedVersion ignores case. That pattern wants two or three digits after
// the point, so "Python 3.12" matches and "Python 3.5" does not. In "upgraded from 3.10 to 3.12"
// the name is group 1 and the second version fills groups 6 and 7; a capturing group added to this
// list would shift them.
const S kVersionNames =
    u"version|ver|release|firmware|patch|kernel|build|python|node|nodejs|ios|ipados|macos|watchos|tvos|android|chrome|"
    u"firefox|safari|java|php|ruby|rust|swift|kotlin|golang|django|rails|react|angular|vue|docker|kubernetes|ubuntu|"
    u"debian|fedora|windows|linux|postgres|postgresql|mysql|redis|numpy|pytorch|tensorflow|dido|xcode|gcc|clang|unity|"
    u"minecraft|typescript|bluetooth|usb|hdmi|opengl|vulkan|directx|upgrade[ds]?|update[ds]?|downgrade[ds]?";
// Two or more blocks of capitals and digits with single spaces between them, each holding at least
// one digit: "AB12 3CD" matches, "ROOM 12" does not. groupedRe splices this in twice, under the
// names core and core2, so a named group in here would be defined twice.
const S kGroupCore = uR"~([A-Z0-9]*\d[A-Z0-9]*(?: [A-Z0-9]*\d[A-Z0-9]*)+)~";
const S kSizeNames = u"XXXL|XXL|XXS|XL|XS|S|M|L";
// dayRange joins this list to kMonth with a bar, so neither may begin or end with one: an empty
// alternative would match without a name. "Mon-Fri" and "Jan.-Mar." both match there.
const S kDayNames =
    u"Monday|Tuesday|Wednesday|Thursday|Friday|Saturday|Sunday|Thurs|Thur|Tues|Mon|Tue|Wed|Thu|Fri|Sat|Sun";
// Words that may follow a lone letter after a sign, in letterPlace2 and letterPlace6. In "x = a
// and" the letter is accepted, because "and" is listed; in "x = a dog" it is refused, because
// there "a" is an article.
const S kLinkers = u"and|or|then|if|when|where|while|for|is|are|was|but|so|in|to";
// A string copy, since the patterns below are joined with + from strings, not views.
const S kMonth(kMonthPattern);

constexpr PyReOptions kPlain{};
// The values are positional: the second one ignores case, and the first, set only in
// kAsciiIgnoreCase, asks for ASCII matching. Reordering the members of PyReOptions would change
// these without a compile error.
constexpr PyReOptions kIgnoreCase{false, true};
constexpr PyReOptions kAsciiIgnoreCase{true, true};

// Rows must stand in the order of P, because the enum value is the index. In uR"~(...)~" the
// outermost parentheses belong to the C++ literal, not to the pattern: the digit row is just \d,
// without a group. A spliced pattern therefore often has a literal that ends in an open
// parenthesis, which the literal after the piece closes. Group numbers count across the joined
// text, so a new capturing group moves the later ones.
std::vector<RulePattern> buildRulePatterns() {
  // Order inside an alternation matters where nothing later forces a retry. In money, the comma
  // form of whole comes before \d+, or "$1,250.50" would stop at 1; as written, whole is "1,250"
  // and fraction "50". Lookarounds keep a figure from being cut out of a longer one: continental
  // takes "1.234,56" but refuses "1.234,567". In hoursRe, 24 needs 00 after it, so "2400 hours"
  // matches and "2430 hours" does not. The nine letterPlace rows share the group name letter, so
  // one handler can read it wherever it falls. symbolRe escapes its characters because they stand
  // inside a class.
  std::vector<RulePattern> p = {
      {"space", uR"~([\s\uFEFF]+)~", kPlain},
      {"textEnd", uR"~([\s\uFEFF]+$)~", kPlain},
      {"sentenceEnd", uR"~((?:(?<=[.!?…])|(?<=[.!?…]["')\]]))\s+(?=["'(\[]?[A-Z0-9]))~", kPlain},
      {"notAnEnd", uR"~((?:\b(?:mr|mrs|ms|dr|prof|sr|jr|st|vs|etc|no|inc|ltd|co|e\.g|i\.e|a\.m|p\.m)|\b[A-Z])\.$)~",
       kAsciiIgnoreCase},
      {"clauseEnd", uR"~((?<=[,;:—])\s+)~", kPlain},

      {"accented", uR"~(\b(résumé|resumé|exposé|rosé|pâté|maté|saké|lamé)(s?)\b)~", kIgnoreCase},
      {"enDash", uR"~((?<=\d)–(?=\d))~", kPlain},
      {"ellipsis", uR"~(\.{3,})~", kPlain},
      {"spacedMinus", uR"~((?<=\d)\s-\s(?=\d[\d.,]*\s?=))~", kPlain},
      {"joinedMinus", uR"~((?<![\d.,/-])(\d[\d.,]*)-(?=\d[\d.,]*=))~", kPlain},
      {"dash", uR"~(-{2,}|\s-\s)~", kPlain},
      {"without", uR"~(\bw/o\b)~", kIgnoreCase},
      {"with", uR"~(\bw/(?=\s|$))~", kIgnoreCase},
      {"notApplicable", uR"~(\bn/a\b)~", kIgnoreCase},
      {"comparisonSigns", uR"~([<>≥≤≠]|!=)~", kPlain},
      {"digit", uR"~(\d)~", kPlain},
      {"emoji",
       uR"~([\U0001F000-\U0001FAFF\u2600-\u27BF\U0001F1E6-\U0001F1FF\u2190-\u21FF\u2B00-\u2BFF\uFE0F\u200D\u20E3]+)~",
       kPlain},
      {"emoticon",
       uR"~((?<![A-Za-z0-9])(?:[:;=]['^-]?[DPpOo3|/\\*\]\[}{><]+|[)(\]\[][-^']?[:;=]|<3+|</3|\^_?\^|-_-|[oO]_[oO]|>_<|T_T|\\o/|:'[()])(?![A-Za-z0-9])|[:;]['^-]?[)(]+|(?<![A-Za-z0-9)])=['^-]?[)(]+|=['^-]?[)(]+(?![A-Za-z0-9(.$-])|(?<=[A-Za-z]{2})<3+(?![.,]?\d))~",
       kPlain},

      {"tokenRe", uR"~(\uE000([A-Za-z ]+)\uE001|\uE003(.)\uE003|('?[A-Za-z]+(?:'[A-Za-z]+)*)|(\d+)|(-)|(\S))~", kPlain},
      {"runs", uR"~([A-Za-z]{2,})~", kPlain},
      {"letterAhead", uR"~(\s*[A-Za-z])~", kPlain},
      {"hissAfter", uR"~([.!?…,;:—"')]*(?:\s|$))~", kPlain},
      {"replyAfter", uR"~((?:[.?…,;—]*["']?(?:\s|$)|!+["']?\s*$))~", kPlain},
      {"capitalsRe", uR"~([a-z]+(?:[A-Z][a-z]+)*[A-Z]{2,}(?:'s)?)~", kPlain},
      {"wordParts", uR"~([A-Z]?[a-z']+|[A-Z]+(?![a-z]))~", kPlain},
      {"tripled", uR"~((.)\1\1)~", kPlain},
      {"likedRe", uR"~(([lfsz])\1\1+$)~", kPlain},
      {"stretch", uR"~((.)\1{2,})~", kPlain},
      {"stretchEnd", uR"~((.)\1{2,}$)~", kPlain},

      {"clauseSplit", uR"~([.!?;…]\s|[()"])~", kPlain},
      {"letters", uR"~([A-Za-z]+)~", kPlain},
      {"lettersApostrophe", uR"~([A-Za-z']+)~", kPlain},
      {"wordAhead", uR"~(\s*([A-Za-z]+))~", kPlain},
      {"modelBefore", uR"~((?<![A-Za-z])([A-Z]{2,5}) $)~", kPlain},
      {"dotHalfDay", uR"~((?<![\d.,:])(\d{1,2})\.([0-5]\d)(?=\s?[AaPp]\.?[Mm]\b))~", kPlain},
      {"daysMonth",
       uR"~((?<![\d.,/:-])(\d{1,2})(?:st|nd|rd|th)?\s?[-—]\s?(\d{1,2})(?:st|nd|rd|th)?\s+()~" + kMonth +
           uR"~()\b(?:,?\s+(\d{4}))?)~",
       kPlain},
      {"mixedFractionRe", uR"~((?<![\d/.,-])(\d+) (\d)/(2|3|4|5|6|8|10|16)(?![\d/]|\.\d))~", kPlain},

      {"angles",
       uR"~((?<![\w)\uE001\uE006])<[A-Za-z0-9/!?][^<>(){}+*;|\n]*>|(?<=[\w\uE001\uE006])<[^<>(){}+*;|\n]{1,80}>(?![\w$])|</?[A-Za-z][\w-]+/?>)~",
       kPlain},
      {"compared", uR"~((?P<gap>[ \t]?)(?P<sign>>=|<=|!=|[<>≥≤≠])(?P=gap))~", kPlain},
      {"valueBefore", uR"~((?:(?<![\w.,])\d[\d.,]*%?|(?<![\w'’.-])[A-Za-z]|[)\]])$)~", kPlain},
      {"valueAfter", uR"~((?:[-+]?[$£€¥₹]?\d[\d.,]*%?(?!\w)|\.\d|[A-Za-z](?![\w'’])|[(\[]))~", kPlain},
      {"comparedWord", uR"~([A-Za-z']+$)~", kPlain},
      {"joinedComparison", uR"~((?<=[\w)\uE001\uE006])[<>](?=[\w(\uE000]|\.\d| minus \d))~", kPlain},
      {"figureBefore", uR"~((?<![\w.,])\d[\d.,]*%?$)~", kPlain},
      {"figureAfter", uR"~((?:\d[\d.,]*%?(?!\w)|\.\d| minus \d))~", kPlain},
      {"letterBefore", uR"~((?:(?<![\w'’.])[A-Za-z]|[)\uE001])$)~", kPlain},
      {"letterAfter", uR"~((?:[A-Za-z](?![\w'’])|[(\uE000]))~", kPlain},
      {"comparisonWords", uR"~((?<=[\w\s\uE001\uE006])(>=|<=|!=)(?=[\w\s\uE000]))~", kPlain},
      {"spacedComparison", uR"~((?<=\d)\uE006?\s?[<>]\s?(?=\d)|(?<=\s)[<>](?=\s))~", kPlain},
      {"hashNumber", uR"~(#(?=\d))~", kPlain},
      {"hashCode", uR"~(#(?=[A-Z]{1,4}-?\d))~", kPlain},
      {"hashtag", uR"~(#(?=[A-Za-z]))~", kPlain},
      {"about", uR"~(~(?=\s?\d))~", kPlain},
      {"ti", uR"~((?<=\d) Ti\b)~", kPlain},
      {"refNo", uR"~(\b([Rr])ef\.\s?[Nn]o\.(?=\s))~", kPlain},
      {"slashWords", uR"~((?<=[A-Za-z])/(?=[A-Za-z]))~", kPlain},
      {"symbolRe", u"[" + pyEscape(u"&@+=%×÷±©§°≥≤≠≈∞√π") + u"]", kPlain},
      {"letterPlace1", uR"~((?<![\w'’.-])(?P<letter>[Aakur])(?=\uE006?\s?[<>!=]?=))~", kPlain},
      {"letterPlace2", uR"~([<>!=]?=\s?(?P<letter>[Aakur])(?![\w'’-]|\s+(?!(?:)~" + kLinkers + uR"~()\b)[A-Za-z]))~",
       kPlain},
      {"letterPlace3", uR"~((?<![\w'’.-])(?P<letter>[Aakur])(?=\uE006?[<>+*/^≤≥≠≈×÷±](?:[\w($]|\.\d)))~", kPlain},
      {"letterPlace4", uR"~((?<=[\w)\uE006][<>+*/^≤≥≠≈×÷±])(?<![Ww]/)(?P<letter>[Aakur])(?![\w'’-]))~", kPlain},
      {"letterPlace5",
       uR"~((?<![\w'’.-])(?P<letter>[Aakur])(?=\uE006? [<>+*≤≥≠≈×÷±] (?:[A-Za-z]|\d[\d.,]*)(?![\w'’])))~", kPlain},
      {"letterPlace6",
       uR"~((?<![\w'’.])(?:[A-Za-z]|\d[\d.,]*)\uE006? [<>+*≤≥≠≈×÷±] (?P<letter>[Aakur])(?![\w'’-]|\s+(?!(?:)~" +
           kLinkers + uR"~()\b)[A-Za-z]))~",
       kPlain},
      {"letterPlace7", uR"~((?<=\()(?P<letter>[Aakur])(?=\)|, ))~", kPlain},
      {"letterPlace8", uR"~((?<=, )(?P<letter>[Aakur])(?=\)))~", kPlain},
      {"letterPlace9", uR"~((?:(?<=\s)|^)(?P<letter>[akur])(?=\)\s))~", kPlain},

      {"dottedRe", uR"~(\b((?:[A-Za-z]\.){2,}))~", kPlain},
      {"abbreviationRe", uR"~(\b([A-Za-z]{1,6})\b(\.?)(?![A-Za-z'’]))~", kPlain},
      {"nextWord", uR"~(\s*([A-Za-z]+|\d))~", kPlain},
      {"previousWord", uR"~(([A-Za-z]+)\.?\s+$)~", kPlain},
      {"capitalBefore", uR"~([A-Z][a-z]+\s+$)~", kPlain},
      {"gluedRe", uR"~((?<![\w'.])(?=[A-Za-z0-9]*[A-Za-z])(?=[A-Za-z0-9]*\d)[A-Za-z0-9]+(?![\w']|\.\d))~", kPlain},
      {"alnumRuns", uR"~([A-Za-z]+|\d+)~", kPlain},

      {"inlineRe", uR"~(([A-Za-z']+)?\{([^{}]*)\})~", kPlain},
      {"address",
       uR"~((?P<url>(?:https?://|www\.)[^\s<>"']+)|(?P<mail>[\w.+-]+@[\w-]+(?:\.[\w-]+)+)|(?P<file>(?<![\w@./-])(?P<folder>/?(?:[\w~-]+/)+)?(?P<stem>[\w-]+(?:\.[\w-]+)*)\.(?P<ending>[A-Za-z][A-Za-z0-9]{0,9})(?![\w-])(?P<path>/[^\s<>"']*)?))~",
       kPlain},
      {"addressStart", uR"~(^(?:https?://)?(?:www\.)?)~", kPlain},
      {"addressPieces", uR"~([A-Za-z]+|\d+|.)~", kPlain},
      {"camelParts", uR"~([A-Z]?[a-z]+|[A-Z]+(?![a-z]))~", kPlain},

      {"formulaEnd",
       uR"~((?<![\w$])(?<!\d\s)\$(?:(?=[^\s\d$.,;:!?)])[^$\n]{0,80}|(?=\d)[^$\n]{0,80}[=^_\\{}+*/<>][^$\n]{0,80}|(?=\s)[^$\n]{0,80}[=^_\\{}+*<>][^$\n]{0,80})\d\s?\$(?![\w$]))~",
       kPlain},
      {"continental", uR"~((?<![\w.,])([1-9]\d{0,2}(?:\.\d{3})+),(\d{1,2})(?!\d|[.,]\d))~", kPlain},
      {"commaAfterSign",
       uR"~(((?:[$£€¥₹]|(?<![A-Za-z])(?:)~" + kCurrencyCodes + uR"~())\s?-?\d+),(\d{1,2})(?!\d|[.,]\d))~", kPlain},
      {"commaBeforeSign", uR"~((?<![\w.,])(\d+),(\d{1,2})(?=\s?(?:%|)~" + kCurrencyAfter + u"))", kPlain},
      {"money",
       uR"~((?:(?<![\w.])(?P<minus>-)\s?)?(?P<symbol>[$£€¥₹]|(?<![A-Za-z])(?:)~" + kCurrencyCodes +
           uR"~()(?![A-Za-z]))\s?(?P<inner>-)?(?P<whole>\d{1,3}(?:,\d{3})+|\d+)(?:\.(?P<fraction>\d+))?(?:\s?(?P<scale>thousand|million|billion|trillion|bn|[kKmMbB])(?![A-Za-z]))?)~",
       kPlain},
      {"rangeBeforeSign", uR"~((?<![\w.,-])(\d[\d,]*(?:\.\d+)?)-(?=\d[\d,]*(?:\.\d+)?\s?(?:)~" + kCurrencyAfter + u"))",
       kPlain},
      {"moneyAfter",
       uR"~((?:(?<![\w.])(?P<minus>-)\s?)?(?<![\w.,^])(?P<whole>\d{1,3}(?:,\d{3})+|[1-9]\d{0,2}(?: \d{3})+|\d+)(?:\.(?P<fraction>\d+))?\s?(?P<symbol>)~" +
           kCurrencyAfter + u")",
       kPlain},
      {"cents", uR"~((?<![\w.])(\d[\d,]*(?:\.\d+)?)\s?¢)~", kPlain},
      {"zone", u"(" + kClockPiece + uR"~()\s()~" + kZoneNames + uR"~()\b)~", kPlain},
      {"dotTimesRe",
       uR"~((?<![\d.,:])(\d{1,2})\.(00|15|30|45)(\s?(?:to|until|till|and|[-—])\s?)(\d{1,2})\.(00|15|30|45)(?!\d|\.\d))~",
       kPlain},
      {"clockRange", u"(" + kClockPiece + uR"~()\s?[-—]\s?(?=\d{1,2}(?::[0-5]\d|\s?[AaPp]\.?[Mm]\b)))~", kPlain},
      {"ratioRe", uR"~((?<![\d:.,])(\d{1,3}):(\d{1,3}(?:,\d{3})+|\d+)(?![\d:]|[.,]\d))~", kPlain},
      {"timeRe", uR"~((?<![\d:])(\d{1,2}):([0-5]\d)(?::([0-5]\d))?)~" + kHalfDayPiece + uR"~(?(?![\d:]))~", kPlain},
      {"hourRe", uR"~((?<![\d.:,])(\d{1,2}))~" + kHalfDayPiece + uR"~((?![A-Za-z]))~", kPlain},
      {"hoursRe", uR"~((?<![\w.,:])([01]\d|2[0-3]|24(?=00))([0-5]\d) ?(?:hours|hrs|hr|h)\b(?:\.(?=\s+[a-z]))?)~",
       kPlain},
      {"isoDate", uR"~((?<![\d-])(\d{4})-(\d{1,2})-(\d{1,2})(?![\d-]))~", kPlain},
      {"isoSlashDate", uR"~((?<![\d/])(\d{4})/(\d{1,2})/(\d{1,2})(?![\d/]))~", kPlain},
      {"dotDateRe", uR"~((?<![\d.])(\d{1,2})\.(\d{1,2})\.(\d{4})(?!\d|\.\d))~", kPlain},
      {"slashDateRe", uR"~((?<![\d/])(\d{1,2})/(\d{1,2})/(\d{4}|\d{2})(?![\d/]))~", kPlain},
      {"monthDays",
       u"\\b(" + kMonth +
           uR"~()\.?\s+(\d{1,2})(?:st|nd|rd|th)?\s?[-—]\s?(\d{1,2})(?:st|nd|rd|th)?(?:,?\s+(\d{4}))?(?![\d:]))~",
       kPlain},
      {"monthDay", u"\\b(" + kMonth + uR"~()\.?\s+(\d{1,2})(?:st|nd|rd|th)?(?:,?\s+(\d{4}))?(?![\d:]))~", kPlain},
      {"dayMonthRe",
       uR"~((?<![\d.,/:-])(\d{1,2})(?:st|nd|rd|th)?\s+()~" + kMonth + uR"~()\b(\.(?=\s+[a-z\d]))?(?:,?\s+(\d{4}))?)~",
       kPlain},
      {"phoneRe", uR"~((?<![\d-])(?:\+?(1)[-.\s])?\(?(\d{3})\)?[-.\s](\d{3})[-.\s](\d{4})(?![\d-]))~", kPlain},
      {"shortPhone", uR"~((?<![\w.,-])(\d{3})-(\d{4})(?![\w-]))~", kPlain},
      {"versionRe", uR"~((?<![\w.])([vV])?(\d+(?:\.\d+){2,})(?:-(\d+)(?![\w-]|\.\d))?(?![\w]))~", kPlain},
      {"vVersion", uR"~((?<![\w.])([vV])(\d+)\.(\d{2,3})(?!\d|\.\d|\w))~", kPlain},
      {"namedVersion",
       u"\\b(" + kVersionNames +
           uR"~()(\.?\s(?:(?:from|to)\s)?)(\d+)\.(\d{2,3})(?:(\s(?:to|or|and)\s)(\d+)\.(\d{2,3}))?(?!\d|\.\d|\s?%|\s(?:percent|million|billion)\b))~",
       kIgnoreCase},
      {"codeRe", uR"~((?<![\w.,/-])(#)?([A-Za-z0-9]+(?:-[A-Za-z0-9]+)+)(?![\w-]|[.,]\d))~", kPlain},
      {"slashed", uR"~((?<![\w.,/-])(\d+(?:/\d+){2,})(?![\w/]|[.,]\d))~", kPlain},
      {"groupedRe",
       uR"~((?<![\w.,:/#+-])(?P<plus>\+)?(?:(?P<lead>[A-Z]{2}) (?P<core>)~" + kGroupCore +
           uR"~()(?: (?P<trail>[A-Z]{2})(?![\w]))?|(?P<core2>)~" + kGroupCore + uR"~())(?![\w]|[.,:/-]\d|\s?[%°]))~",
       kPlain},
      {"minusRe", uR"~((?<![\w.])-(?=\d))~", kPlain},
      {"byRe", uR"~((?:(?<=\d)\s?[xX×]|×)\s?(?=\d[\d.,]*\s?(?:)~" + kByUnits + uR"~()\b))~", kPlain},
      {"timesRe", uR"~((?<=\d)\s[xX×]\s(?=\d))~", kPlain},
      {"chatFormRe", uR"~((?<![\w/'])[A-Za-z0-9/]*[0-9/][A-Za-z0-9/]*(?![\w/']))~", kPlain},
      {"decades", uR"~((?<![\w.])'?(\d{2}|\d{4})'?s\b)~", kPlain},
      {"ordinalRe", uR"~((?<![\w.])(\d+)(?:st|nd|rd|th)\b)~", kPlain},
      {"resolution", uR"~((?<![\w.])(144|240|360|480|540|576|720|900|1080|1440|2160|4320)([pi])\b)~", kPlain},
      {"percent", uR"~((\d[\d,]*(?:\.\d+)?)\s?%)~", kPlain},
      {"feetInches", uR"~((?<![\w.,'"′°])(\d{1,2})['′] ?(\d{1,2})(?:"|″|′′)(?![\w"′]))~", kPlain},
      {"feetOrInches",
       uR"~((?<![\w.,'"′°])(\d+(?:\.\d+)?)(″|′′|′|['"](?=\s+[a-z])| in(?:\.(?=\s+[a-z])|(?=\.)))(?![\w'"′]))~", kPlain},
      {"degreesRe", uR"~((?<![\w.,])(\d+(?:\.\d+)?) ?°(?![\d′'A-Za-z]))~", kPlain},
      {"fractionRe", uR"~((?<![\d/.])(\d+)/(\d+)(?![\d/]|\.\d))~", kPlain},
      {"yearRange", uR"~((?<![\w.,-])(\d{4})[-–](\d{4})(?![\w.,-]))~", kPlain},
      {"range", uR"~((?<![\w.,-])(\d+)[-–](\d+)(?![\w-]|[.,]\d))~", kPlain},
      {"timesSuffix", uR"~((?<![\w.])(\d+)x\b)~", kPlain},
      {"power", uR"~((?<=\d)\^(?=\d))~", kPlain},
      {"sizeRange", uR"~((?<![\w-])()~" + kSizeNames + u")-(" + kSizeNames + uR"~()(?![\w-]))~", kPlain},
      {"area", uR"~((?<![\w.])(\d[\d,]*(?:\.\d+)?)\s?(km|cm|mm|m|ft|mi|yd|in)([²³]))~", kPlain},
      {"areaPlain", uR"~((?<![\w.])(\d[\d,]*(?:\.\d+)?)\s?(km|cm|mm|m|ft)([23])(?![\w]))~", kPlain},

      {"seenDates", uR"~((?<![\d/.])(\d{1,2})/(\d{1,2})(?:/(?:\d{4}|\d{2}))?(?![\d/]))~", kPlain},
      {"fullSlashDate", uR"~((?<![\d/])\d{1,2}/\d{1,2}/(?:\d{4}|\d{2})(?![\d/]))~", kPlain},
      {"dayRange",
       u"\\b(" + kDayNames + u"|" + kMonth + uR"~()\b(\.?)\s?[-–]\s?()~" + kDayNames + u"|" + kMonth + uR"~()\b(\.?))~",
       kPlain},
      {"ordinalGroup", uR"~(\d+(?:s|st|nd|rd|th))~", kPlain},
      {"digitsLetters", uR"~(\d+[A-Za-z]+)~", kPlain},
      {"numberRe", uR"~((?<![\w.])\d{1,3}(?:,\d{3})+(?:\.\d+)?|\d+(?:\.\d+)?|(?<![\w.])\.\d+)~", kPlain},
      {"decimalCommaRe", uR"~(\d+,\d{1,2})~", kPlain},
      {"countedEnding", uR"~((?:[^s]s|people|men|women|children|feet|miles)$)~", kPlain},
      {"vulgarRe", uR"~((?<![\d.,/])(?:(\d+)\s?)?([½⅓⅔¼¾⅕⅖⅗⅘⅙⅚⅐⅛⅜⅝⅞⅑⅒]))~", kPlain},

      {"lineBreaks", uR"~(\r\n|[\n\r\x0b\x0c\x1c\x1d\x1e\x85\u2028\u2029])~", kPlain},
      {"columns", uR"~(\t+| {2,})~", kPlain},
  };
  return p;
}

}  // namespace

// Built on the first call and kept for the life of the program; C++ makes that initialisation safe
// across threads. It reads the string constants above, which are themselves set up at start-up, so
// another file's static initialiser must not call it.
const std::vector<RulePattern>& rulePatterns() {
  static const std::vector<RulePattern> patterns = [] {
    auto built = buildRulePatterns();
    // count comes last in P, so its value is the number of patterns. This catches a row that was
    // added or dropped on one side only; two swapped rows still pass, so their order has to be
    // checked by eye. After a throw the static stays unset and the next call builds again.
    if (built.size() != static_cast<std::size_t>(P::count)) throw std::logic_error("the pattern table is out of step");
    return built;
  }();
  return patterns;
}

// The first call compiles the whole table, not just the pattern asked for, so it costs far more
// than later ones, which only index. The vector does not change afterwards, so returned references
// stay valid.
const PyRe& rule(P which) {
  static const std::vector<PyRe> compiled = [] {
    std::vector<PyRe> out;
    out.reserve(rulePatterns().size());
    for (const RulePattern& p : rulePatterns()) out.emplace_back(p.pattern, p.options);
    return out;
  }();
  // The index is not checked, so which must be a real pattern and not P::count.
  return compiled[static_cast<std::size_t>(which)];
}

// unitNames goes in verbatim, so it must be a non-empty alternation such as "kg|km", with special
// characters already escaped and no capturing groups. In the first pattern, "5-10 kg" gives 5, 10
// and kg as groups 1 to 3. Group 4 takes a period only before a lower-case word, as in "5 kg.
// then"; (?-i:) keeps that test strict even when the pattern is compiled to ignore case.
UnitPatterns unitPatterns(std::u16string_view unitNames) {
  const S names(unitNames);
  // The values are positional and must follow the members of UnitPatterns: unit,
  // dotTimesFollowing, unitAhead. In each, the lookahead after the names stops "m" from matching
  // the start of "mm".
  return {
      uR"~((?<![\w.])(\d[\d,]*(?:\.\d+)?)(?:[-–](\d[\d,]*(?:\.\d+)?))?\s?()~" + names +
          uR"~()(?![A-Za-z])(\.(?=\s+(?-i:[a-z])))?)~",
      uR"~(\s?(?:%|percent|million|billion|)~" + names + uR"~()(?![A-Za-z]))~",
      uR"~(\s?(?:)~" + names + uR"~()(?![A-Za-z]))~",
  };
}

}  // namespace tavro::tinyvoca::detail
