/*
 * Checks the rewriting of written text (figures, money, dates, units, signs, short forms) into
 * words to be spoken, and the reading of the tables behind it. Most tests build a Normalizer from
 * a word test and a set of table texts, rewrite a string and compare the result after marks are
 * made visible and blanks collapsed. One test runs the signs pass by itself, and the last ones
 * feed in malformed tables or call the row reader directly. Fixture files supply the words and,
 * except where the voice's own tables are under test, the tables too.
 */
#include "tavro_tinyvoca/dizione/normalizer.hpp"
#include "rules.hpp"
#include "tavro_tinyvoca/dizione/format_exception.hpp"
#include "tavro_tinyvoca/dizione/tables.hpp"
#include "tavro_tinyvoca/dizione/visible_marks.hpp"

#include <tavro_text/utf.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

namespace tavro::tinyvoca {
namespace {

// The file is opened in binary so that its bytes arrive unchanged, carriage returns included, and
// the row reader deals with line endings itself. A file that cannot be opened reads as empty text,
// so a wrong path shows up later, as failed expectations and not as an error here.
std::u16string readText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // Stream buffer iterators copy raw characters; formatted reading would skip the blanks and tabs
  // that separate the columns.
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return text::utf8ToUtf16(bytes);
}

// Tables are keyed by bare file name, whatever folder they come from, which lets the fixture
// tables and the voice's own ones be swapped freely. The names matter: a set without "endings.txt"
// is refused by the Normalizer, as a test below shows.
TableTexts tablesIn(const std::filesystem::path& folder) {
  TableTexts tables;
  for (const char* name : {"abbreviations.txt", "units.txt", "chat.txt", "endings.txt"}) {
    tables[name] = readText(folder / name);
  }
  return tables;
}

TableTexts fixtureTables() { return tablesIn(std::filesystem::path(TINYVOCA_FIXTURE_DIR) / "assets"); }

std::u16string fixture(const std::string& name) { return readText(std::filesystem::path(TINYVOCA_FIXTURE_DIR) / name); }

// Builds the dictionary check from the first column of words.txt. The comparison is exact, with no
// case folding at this point, so any folding has to happen before the word gets here.
WordTest fixtureWords() {
  // The set is held by a shared pointer that the returned function captures by value. It therefore
  // outlives this call, and copies of the function share one set and do not copy the words.
  auto known = std::make_shared<std::set<std::u16string>>();
  for (const auto& row : rows(fixture("words.txt"))) known->insert(row.columns[0]);
  return [known](std::u16string_view word) { return known->contains(std::u16string(word)); };
}

// The rewritten text with its marks shown and its runs of blanks (which
// the tokenizer ignores) as one blank.
std::string spoken(Normalizer& normalizer, const std::string& text) {
  // Marks are made visible before blanks are collapsed, so the blanks next to a mark are treated
  // as they will appear in the expected string.
  const std::string full = text::utf16ToUtf8(visibleMarks(normalizer.rewrite(text::utf8ToUtf16(text))));
  std::string out;
  for (char c : full) {
    // A blank is dropped at the start or after another blank, so "a", three blanks and "b" become
    // "a b". Just the space character counts; tabs and line breaks would stay.
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  // The loop leaves at most one blank at the end, so a single removal is enough.
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// Both strings are UTF-8. The expected one is compared with the output of spoken(), so it must
// have single blanks, none at either end, and spelled letters in square brackets: "3pm EST" is
// expected as "three [PM] [EST]". A blank before a comma or full stop is part of the expectation,
// since spoken() does not remove it.
struct Case {
  const char* text;
  const char* expected;
};

// The written forms the normaliser reads, as the rules read them one after
// the other. Spelled letters show as [AB]. The fixture tables hold the
// units m and km (and the other lengths), a title row "mr", a number row
// "no", "sun", "est", "max" and "min", and a few chat words.
const Case kRewrites[] = {
    // Fractions, squares, accents, dashes, quotes and short forms.
    {"5 km\xc2\xb2 of land", "five square kilometres of land"},
    {"x\xc2\xb2 and y\xc2\xb3", "x squared and y cubed"},
    {"\xc2\xbd and 2\xc2\xbd and 1\xe2\x85\x9b", "one half and two and a half and one and an eighth"},
    {"Caf\xc3\xa9, Stra\xc3\x9f"
     "e, \xc5\x92uvre, \xce\xb1",
     "Cafe, Strasse, Oeuvre, \xce\xb1"},
    {"10\xe2\x80\x93"
     "20 and Paris\xe2\x80\x93Rome",
     "ten to twenty and Paris\xe2\x80\x94Rome"},
    {"It was [really] wrong {x}", "It was (really) wrong (x)"},
    {"\xe2\x80\x9cQuoted\xe2\x80\x9d and \xe2\x80\x98single\xe2\x80\x99", "\"Quoted\" and 'single'"},
    {"Wait... a -- b, a - b",
     "Wait\xe2\x80\xa6 a \xe2\x80\x94 b, a\xe2\x80\x94"
     "b"},
    {"5 - 3 = 2", "five minus three equals two"},
    {"5-3=2", "five minus three equals two"},
    {"w/o sugar, w/ milk, N/A", "without sugar, with milk, not applicable"},
    {"rock 'n' roll", "rock 'n roll"},
    {"Hi :-) there <3", "Hi there"},
    {"x=(a+b) and ok =) love<3", "x equals ([A] plus b) and ok love"},
    {"x<3 and score<3.5", "x is less than three and score less than three point five"},
    {"go \xe2\x86\x92 here \xf0\x9f\x98\x80\xf0\x9f\x91\x8d done", "go to here done"},
    // Signs and comparisons.
    {"x = a + b", "x equals [A] plus b"},
    {"a cat and a = b", "a cat and [A] equals b"},
    {"if x > y", "if x is greater than y"},
    {"x > y", "x is greater than y"},
    {"the cost x > y", "the cost x greater than y"},
    {"f(x) >= y", "f(x) is greater than or equal to y"},
    {"x<y", "x is less than y"},
    {"the cost x<y", "the cost x less than y"},
    {"<b>bold</b> <name> List<int>", "<b>bold</b> <name> List<int>"},
    {"a \xe2\x89\xa5 b", "[A] is greater than or equal to b"},
    {"#1 and #AB-12 and #summer", "number one and number [AB] twelve and hashtag summer"},
    {"VUV 3080 Ti and Ref. No. 12", "VUV thirty eighty [TI] and Reference number twelve"},
    {"and/or but 1/2", "and or but one half"},
    {"50% \xc2\xa9 \xe2\x88\x9a"
     "2",
     "fifty percent copyright square root of two"},
    // Abbreviations, initialisms and glued words.
    {"U.S. The end", "[US] . The end"},
    {"U.S. and more", "[US] and more"},
    {"in the U.S.", "in the [US] ."},
    {"e.g. this and I.E. that", "for example this and that is that"},
    {"St. Paul and Dr Smith and Dr. Smith", "saint Paul and doctor Smith and doctor Smith"},
    {"St Paul", "St Paul"},
    {"Baker St.", "Baker street ."},
    {"Baker St. is", "Baker street is"},
    {"Mr. Smith and Mr Smith and mr. smith", "mister Smith and mister Smith and mr. smith"},
    {"No. 5 and the room no. is", "number five and the room number is"},
    {"Say no.", "Say no."},
    {"the sun. Sun. morning", "the sun. Sunday morning"},
    {"max. 5 and max. speed", "maximum five and maximum speed"},
    {"the max. The end", "the max. The end"},
    {"est. 1990 and est. cost", "established nineteen ninety and estimated cost"},
    {"MP3 4K B2B COVID19 Agent007 8GB",
     "[MP] three four [K] [B] two [B] COVID nineteen Agent zero zero seven eight [GB]"},
    // A three-letter run is a word only when the dictionary knows it and an
    // inflection ("dog", "dogs"; "cat" alone).
    {"DOG5 and CAT5", "DOG five and [CAT] five"},
    // Money.
    {"$3.50 and \xc2\xa3"
     "3.50 and \xe2\x82\xac"
     "3,50",
     "three dollars and fifty cents and three pounds and fifty pence and three euros and fifty cents"},
    {"$1.01, $1, $1.5, $0.99, $0, $0.00",
     "one dollar and one cent , one dollar , one dollar and fifty cents , ninety nine cents , zero dollars , zero "
     "dollars"},
    {"$1,000,000 and $2bn and \xc2\xa3"
     "1m and $1 million",
     "one million dollars and two billion dollars and one million pounds and one million dollars"},
    {"\xc2\xa5"
     "500, CHF 20, 5 USD, \xe2\x82\xb9"
     "2.01",
     "five hundred yen , twenty Swiss francs , five dollars , two rupees and one paisa"},
    {"1 000 \xe2\x82\xac and 3,50 \xe2\x82\xac and 1.234,56 \xe2\x82\xac",
     "one thousand euros and three euros and fifty cents and one thousand two hundred thirty four euros and fifty six "
     "cents"},
    {"-$5 and $-5 and 99\xc2\xa2 and 1\xc2\xa2",
     "minus five dollars and minus five dollars and ninety nine cents and one cent"},
    {"$1k and $3.5m and $1.234 and \xc2\xa5"
     "3.50",
     "one thousand dollars and three point five million dollars and one point two three four dollars and three point "
     "five zero yen"},
    {"10-20 \xe2\x82\xac", "ten to twenty euros"},
    {"1.000,50 and 1.234.567.890,12",
     "one thousand point five zero and one billion two hundred thirty four million five hundred sixty seven thousand "
     "eight hundred ninety point one two"},
    {"$x^2$ costs", "$x^ two $ costs"},
    // Clock times, durations and ratios.
    {"10:30, 10:05, 10:00, 0:00, 13:00, 24:00 and 25:00",
     "ten thirty , ten oh five , ten o'clock , midnight , thirteen hundred , twenty four hundred and twenty five oh "
     "zero"},
    {"10:30pm, 10:30 pm and 10:30 p.m.", "ten thirty [PM] , ten thirty [PM] and ten thirty [PM] ."},
    {"5pm and 12:00 pm", "five [PM] and twelve [PM]"},
    {"The show starts at 5 p.m. Then we eat.", "The show starts at five [PM] . Then we eat."},
    {"5 p.m. tomorrow", "five [PM] tomorrow"},
    {"1:02:03 and 12:00:30 and at 12:00:30",
     "one hour, two minutes and three seconds and twelve hours and thirty seconds and at twelve o'clock and thirty "
     "seconds"},
    {"45:30 and the clip lasted 45:30", "forty five thirty and the clip lasted forty five minutes and thirty seconds"},
    {"16:9 and 3:2 and 1:100,000 and a 1:50 scale",
     "sixteen to nine and three to two and one to one hundred thousand and a one to fifty scale"},
    {"9:00-17:00 and 9am-5pm", "nine o'clock to seventeen hundred and nine [AM] to five [PM]"},
    {"opening hours 9.30-17.30 and 7.30pm", "opening hours nine thirty to seventeen thirty and seven thirty [PM]"},
    {"3pm EST", "three [PM] [EST]"},
    // Dates.
    {"2024-03-15 and 2024/3/5", "March fifteenth twenty twenty four and March fifth twenty twenty four"},
    {"24.12.2023 and 12.24.2023",
     "December twenty fourth twenty twenty three and December twenty fourth twenty twenty three"},
    {"12/25/2024 and 25/12/2024",
     "December twenty fifth twenty twenty four and December twenty fifth twenty twenty four"},
    {"3/4/24 and 1/2/05", "March fourth twenty four and January second oh five"},
    {"March 3-5 and 3-5 March 2024", "March third to fifth and the third to the fifth of March twenty twenty four"},
    {"March 3-35", "March third minus thirty five"},
    {"March 5 and Mar. 5th, 2024 and Sept 3 and February 31",
     "March fifth and March fifth twenty twenty four and September third and February thirty first"},
    {"5 March 2024 and 5th Mar 2024",
     "the fifth of March twenty twenty four and the fifth of March twenty twenty four"},
    {"5 March. then", "the fifth of March . then"},
    {"5 Mar. then", "the fifth of March then"},
    {"1/2 and on 1/2 and due 1/2", "one half and on January second and due one half"},
    {"25/12 and 12/25 and on 12/25 and 05/12",
     "December twenty fifth and twelve twenty fifths and on December twenty fifth and May twelfth"},
    {"card expires 09/27", "card expires September twenty twenty seven"},
    {"24/7", "twenty four seven"},
    {"Mon-Fri", "Monday to Friday"},
    {"Mon.\xe2\x80\x93"
     "Fri. The shop",
     "Monday to Friday . The shop"},
    {"Jan-Mar", "Jan to Mar"},
    // Telephone numbers, versions, codes and digit groups.
    {"(555) 123-4567 and +1 800 555 0199 and 555-0100",
     "five five five, one two three, four five six seven and one, eight hundred, five five five, oh one nine nine and "
     "five five five, oh one oh oh"},
    {"1.2.3 and v10.0.1 and 2.0.1-4 and 1.10.100",
     "one point two point three and [v] ten point zero point one and two point zero point one dash four and one point "
     "ten point one zero zero"},
    {"v2.10 and v1.05", "[v] two point ten and [v] one point oh five"},
    {"Ubuntu 22.10 and iOS 17.05 and upgraded from 3.10 to 3.12",
     "Ubuntu twenty two point ten and iOS seventeen point oh five and upgraded from three point ten to three point "
     "twelve"},
    {"version 2.10%", "version two point one zero percent"},
    {"#12-34 and 123-45-6789 and 1234-5678 and 0800-1234",
     "number twelve , thirty four and one two three , four five , six seven eight nine and one two three four , five "
     "six seven eight and zero eight zero zero , one two three four"},
    {"10-20 and account 10-20", "ten to twenty and account ten , twenty"},
    {"2024-25 and 1990-1995", "two thousand twenty four to twenty five and nineteen ninety to nineteen ninety five"},
    {"A-10 and B-52 and XJ-220 and A4-B2", "[A] ten and [B] fifty two and [XJ] , two two zero and [A] four , [B] two"},
    {"1/2/3/4", "one , two , three , four"},
    // A short number too long for 64 bits is read whole, and from 10^21 on
    // digit by digit, rather than lost to an overflow.
    {"B-10000000000000000000 and A-1000000000000000000000",
     "[B] ten quintillion and [A] one zero zero zero zero zero zero zero zero zero zero zero zero zero zero zero zero "
     "zero zero zero zero zero"},
    {"1 000 000 and 123 456 789 and 123 456 789 people",
     "one million and one two three , four five six , seven eight nine and one hundred twenty three million four "
     "hundred fifty six thousand seven hundred eighty nine people"},
    {"12 34 56 and call 12 34 56", "twelve thirty four fifty six and call twelve , thirty four , fifty six"},
    {"020 7946 0958 and +44 20 7946 0958",
     "oh two oh , seven nine four six , oh nine five eight and plus four four , two oh , seven nine four six , oh nine "
     "five eight"},
    {"AB 12 34 CD and AT 12 34", "[AB] , twelve , thirty four , [CD] and AT twelve thirty four"},
    // Measures, fractions and plain numbers.
    {"5 m\xc2\xb2, 2 in\xc2\xb3, 3m2 and 1,5 m\xc2\xb2",
     "five square metres , two cubic inches , three square metres and one point five square metres"},
    {"5 km, 1 km, 1.0 km and 5-10 km",
     "five kilometres , one kilometre , one point zero kilometre and five to ten kilometres"},
    {"5 km. later", "five kilometres later"},
    {"3 x 4 m and 3 x 4", "three by four metres and three times four"},
    {"3/4, 1/3, 150/200, 0/5 and 1/1",
     "three quarters , one third , one hundred fifty over two hundred , zero over five and one one"},
    {"2 1/2 and 3 3/4", "two and a half and three and three quarters"},
    {"call 5551234 and 1234567 and 1234567 people and 1000000",
     "call five five five one two three four and one two three four five six seven and one million two hundred thirty "
     "four thousand five hundred sixty seven people and one million"},
    {"PIN 0123", "PIN zero one two three"},
    // A counted noun after a long number makes it a quantity.
    {"1234567 cats", "one million two hundred thirty four thousand five hundred sixty seven cats"},
    {"1234567 glass, 1234567 bus and 1234567 is",
     "one two three four five six seven glass, one two three four five six seven bus and one two three four five six "
     "seven is"},
    {"1984 and in 1984 and 1500 people and 2024 and 2000 people and in 2000 people",
     "nineteen eighty four and in nineteen eighty four and fifteen hundred people and twenty twenty four and two "
     "thousand people and in two thousand people"},
    // After "year", "in", "since", "until" or before an era a number outside
    // the common years is a year too; a counted noun after it still makes it
    // a quantity.
    {"In the year 1066 and the year 1005 and in 1066 and the year 1050 people",
     "In the year ten sixty six and the year ten oh five and in ten sixty six and the year one thousand fifty "
     "people"},
    {"It happened in 1042. Since 1087 the town grew, until 2150 at least, and the 1095 AD raid came in 1099 too.",
     "It happened in ten forty two . Since ten eighty seven the town grew, until twenty one fifty at least, and the "
     "ten ninety five AD raid came in ten ninety nine too."},
    {"in 1024 files, in 1080 days, 1066 in all and 2150 feet in 2150",
     "in one thousand twenty four files, in one thousand eighty days, one thousand sixty six in all and two thousand "
     "one hundred fifty feet in twenty one fifty"},
    // A 24-hour time without its colon before "hours"; elsewhere the digits.
    {"at 0900 hours, 1430 hours, 0000 hours, 0005 hours, 2400 hours, 2430 hours and the 0900 train",
     "at oh nine hundred hours, fourteen thirty hours, zero hundred hours, zero oh five hours, twenty four hundred "
     "hours, two thousand four hundred thirty hours and the zero nine zero zero train"},
    {"Report at 0730 hrs, 1945 h and 0800hrs, rest 2200 h. later; 1400 hr and the 1400 hrs.",
     "Report at oh seven thirty hours, nineteen forty five hours and oh eight hundred hours, rest twenty two hundred "
     "hours later; fourteen hundred hours and the fourteen hundred hours."},
    // Feet and inches, with apostrophes or primes, together or alone; the
    // unit singular between "a" and a noun.
    {"He is 6'2\" and she is 5' 10\".", "He is six foot two and she is five foot ten ."},
    {"He is 5\u20329\u2033, she 6\u2032 1\u2033; a 12\u2032 boat, 4\u2032 deep, 1\u2032 wide, a 3' wall, 8\u2033 long, "
     "1\u2033",
     "He is five foot nine , she six foot one ; a twelve foot boat, four feet deep, one foot wide, a three foot "
     "wall, eight inches long, one inch"},
    // Inches alone with a straight quote before a word, or as "in." with its
    // stop; a quote that closes a quotation stays a quote, "in" a word.
    {"a 12\" ruler, 3 in. long, a 2 in. nail and 5 in.",
     "a twelve inch ruler, three inches long, a two inch nail and five inches ."},
    {"He said \"5\" twice, 3 in all, in 1990 and 2 in the box.",
     "He said \" five \" twice, three in all, in nineteen ninety and two in the box."},
    // Degrees alone; an angle before its noun keeps "degree" singular.
    {"a 90\u00b0 angle, an 80\u00b0 slope, turned 180\u00b0, 1\u00b0 off and 45 \u00b0 and a 30\u00b0 or so",
     "a ninety degree angle, an eighty degree slope, turned one hundred eighty degrees , one degree off and forty "
     "five degrees and a thirty degrees or so"},
    {"VUV 4090 and AT 4090 and 3000 and enter 2024",
     "VUV forty ninety and AT four thousand ninety and three thousand and enter twenty twenty four"},
    {"3.14 and 1,234 and .5", "three point one four and one thousand two hundred thirty four and point five"},
    {"21st, the 1990s, '80s, 1080p", "twenty first , the nineteen nineties , eighties , ten eighty [p]"},
    {"50% and 50 % and 12,5%", "fifty percent and fifty percent and twelve point five percent"},
    {"2^10 and 3x", "two to the power of ten and three times"},
    // Chat forms with digits.
    {"that was gr8, c u b4", "that was great , c u before"},
    // Units written exactly as the table has them.
    {"12 MB and 12 mb", "twelve megabytes and twelve mb"},
};

// First in this program, so that threads meet the shared tables and
// patterns before anything has built them: each must see them whole.
TEST(Rewrite, NormalisersOnSeveralThreadsShareTheTables) {
  // The text touches many rules at once: a date, an accent, money, a comparison, an abbreviation,
  // a clock time, the Kelvin sign (which becomes a plain K) and a fraction. The more tables and
  // patterns a thread needs, the more likely it is to meet one that another thread is still
  // building.
  const std::string text = "On 03/04/2024 the caf\xc3\xa9 took $3.50, x > y, Mr. Smith at 10:30pm \xe2\x84\xaa\xc2\xbd";
  // The vector gets its full size before any thread starts. The threads keep references to its
  // elements, and growing it later could move them.
  std::vector<std::string> results(4);
  std::vector<std::thread> threads;
  for (auto& result : results) {
    // Capturing result by reference binds to the vector element and not to the loop variable, so
    // it stays valid after the iteration ends. Each thread writes its own string, so no lock is
    // needed; the shared text is just read.
    threads.emplace_back([&result, &text] {
      // Every thread makes its own Normalizer, word set and table texts. What the threads have in
      // common is thus whatever lies beneath the Normalizer, which is what this test is about.
      Normalizer normalizer(fixtureWords(), fixtureTables());
      result = spoken(normalizer, text);
    });
  }
  // Joining comes before the results are read: it orders the threads' writes before the
  // comparisons. A std::thread destroyed while still joinable would also end the program.
  for (auto& thread : threads) thread.join();
  // One result is pinned to the exact words first, because four equal but wrong results would
  // satisfy the loop below.
  EXPECT_EQ(results[0],
            "On March fourth twenty twenty four the cafe took three dollars and fifty cents , x is greater than y, "
            "mister Smith at ten thirty [PM] K one half");
  for (const auto& result : results) EXPECT_EQ(result, results[0]);
}

TEST(Rewrite, ReadsTheWrittenForms) {
  Normalizer normalizer(fixtureWords(), fixtureTables());
  // One Normalizer serves the whole list, so a case also fails if something is carried over from
  // an earlier text. The input is printed on failure because several expected strings look alike.
  for (const Case& c : kRewrites) EXPECT_EQ(spoken(normalizer, c.text), c.expected) << "from: " << c.text;
}

// The voice's own unit table, as the build installs it, reads temperatures
// by their scale instead of the letter after the degree sign, and hours,
// minutes and seconds by their names.
TEST(Rewrite, ShippedUnitsReadTemperatures) {
  // The tables come from the source assets and not from the fixtures, so editing the voice's units
  // can change these results. The word list is still the fixture's.
  Normalizer normalizer(fixtureWords(), tablesIn(std::filesystem::path(TINYVOCA_SOURCE_ASSETS) / "dizione"));
  // Some literals are split after an escape such as \xb0 because a \x escape takes in as many hex
  // digits as follow. The C of "25°C" and the F of "212°F" are hex digits and would become part of
  // the escape; the compiler joins the pieces again afterwards.
  const Case cases[] = {
      {"It is 25\xc2\xb0"
       "C today",
       "It is twenty five degrees Celsius today"},
      {"It is -5 \xc2\xb0"
       "C and 1 \xc2\xb0"
       "C",
       "It is minus five degrees Celsius and one degree Celsius"},
      {"Water boils at 212\xc2\xb0"
       "F",
       "Water boils at two hundred twelve degrees Fahrenheit"},
      {"It is 25\xe2\x84\x83", "It is twenty five degrees Celsius"},
      {"5 km and 3 ft", "five kilometres and three feet"},
      // Hours, minutes and seconds, with a full stop kept where it ends the
      // sentence, and a measure before its noun.
      {"It took 4 hr. later 3 min. and 20 sec. Then 2 hrs and 15 mins, 6 h and 40 secs. Done in 3 min.",
       "It took four hours later three minutes and twenty seconds . Then two hours and fifteen minutes , six hours "
       "and forty seconds . Done in three minutes ."},
      {"an 8 hr shift, a 10 min walk, a 5 km run and a 2 kg bag of flour",
       "an eight hour shift, a ten minute walk, a five kilometre run and a two kilogram bag of flour"},
  };
  // The cases also fix number and punctuation. "1 °C" gives "degree" where "-5 °C" gives
  // "degrees", and "an 8 hr shift" keeps "hour" singular before its noun. The stop of "3 min. and"
  // vanishes with the abbreviation, while that of "20 sec. Then" stays as the end of a sentence.
  for (const Case& c : cases) EXPECT_EQ(spoken(normalizer, c.text), c.expected) << "from: " << c.text;
}

// The same Normalizer is used throughout on purpose: a new one for each text could not show
// whether the order found in one text leaks into the next.
TEST(Rewrite, DateOrderIsDecidedForEachText) {
  Normalizer normalizer(fixtureWords(), fixtureTables());
  // Both 03 and 04 could be the month, and with nothing else to go by the month is read first:
  // March fourth.
  EXPECT_EQ(spoken(normalizer, "03/04/2024"), "March fourth twenty twenty four");
  EXPECT_EQ(spoken(normalizer, "on 1/2"), "on January second");
  // A day-first date elsewhere in the text turns the others round ...
  EXPECT_EQ(spoken(normalizer, "03/04/2024 and 25/12/2024"),
            "April third twenty twenty four and December twenty fifth twenty twenty four");
  // A date without a year is evidence too. As 25 cannot be a month, 25/12 is day first, and 1/2 in
  // the same text changes from January second to February first.
  EXPECT_EQ(spoken(normalizer, "on 1/2 and 25/12"), "on February first and December twenty fifth");
  // ... for that text only.
  EXPECT_EQ(spoken(normalizer, "03/04/2024"), "March fourth twenty twenty four");
  EXPECT_EQ(spoken(normalizer, "on 1/2"), "on January second");
}

// Compares the raw output and not that of spoken(), so blanks count: three blanks must come back
// as three, and empty text as empty. The Greek word keeps its accented letter, unlike the é of
// "Café", which the rewrite turns into e.
TEST(Rewrite, LeavesTextWithoutWrittenFormsAlone) {
  Normalizer normalizer(fixtureWords(), fixtureTables());
  for (const char* text : {"", "   ", "Plain words, nothing else.", "\xce\x91\xce\xb8\xce\xae\xce\xbd\xce\xb1"}) {
    // The loop variable text does not hide the namespace of the same name here, because the lookup
    // of a name before :: passes over variables.
    EXPECT_EQ(text::utf16ToUtf8(normalizer.rewrite(text::utf8ToUtf16(text))), text);
  }
}

// The signs pass on its own, where the figure rules that run before it in
// a full rewrite would have read the figure first ("5 km").
TEST(Rewrite, SignsReadWhatTheFiguresLeft) {
  // Uses the rules object beneath the Normalizer, since rewrite() offers no way to run one pass by
  // itself.
  detail::Rules rules(fixtureWords(), fixtureTables());
  // What stays unread shows that no other pass ran. "~5 km" keeps its figure and unit, and
  // "#AB-12" keeps AB unspelled with its hyphen, where the full rewrite gives "number [AB]
  // twelve".
  const std::pair<std::u16string, std::string> cases[] = {
      {u"~5 km", "about five km"},
      {u"#AB-12", "number AB- twelve"},
      // Unmarked (marking is a pass of its own), so no "is".
      {u"a \u2260 b and 1 \u00b1 2", "[A] not equal to b and one plus or minus two"},
  };
  for (const auto& [text, expected] : cases) {
    // Even a single pass can leave marks in its text, as the [A] in the third case shows, so they
    // are made visible here as well.
    std::string out = text::utf16ToUtf8(visibleMarks(rules.signs(text)));
    std::string collapsed;
    for (char c : out) {
      // The same collapsing of blanks as in spoken(), repeated because that helper takes a
      // Normalizer and would run the full rewrite.
      if (!(c == ' ' && (collapsed.empty() || collapsed.back() == ' '))) collapsed += c;
    }
    while (!collapsed.empty() && collapsed.back() == ' ') collapsed.pop_back();
    EXPECT_EQ(collapsed, expected);
  }
}

TEST(NormalizerTables, RefuseMalformedRows) {
  struct Bad {
    const char* table;
    const char* text;
    const char* message;
  };
  const Bad cases[] = {
      {"chat.txt", "lol\tlaughing\n# a comment\n\nbrb\tbe right back\tsometimes\n",
       "chat.txt line 4: after the words to say there can only be \"alone\""},
      {"chat.txt", "k\tokay\talone\textra\n", "chat.txt line 1: after the words to say there can only be \"alone\""},
      {"abbreviations.txt", "\n\nmr  title\n",
       "abbreviations.txt line 3: expected an abbreviation, its kind and its expansion"},
      {"units.txt", "km\tkilometre\n", "units.txt line 1: expected a unit, its singular and its plural"},
  };
  for (const Bad& bad : cases) {
    // Each case starts from a new, complete set of tables and replaces one, so the error can come
    // from that table alone.
    TableTexts tables = fixtureTables();
    tables[bad.table] = text::utf8ToUtf16(bad.text);
    try {
      // Tables are checked on construction, so a bad row is reported before any text is rewritten.
      Normalizer normalizer(fixtureWords(), tables);
      ADD_FAILURE() << "accepted " << bad.text;
    } catch (const FormatException& e) {
      EXPECT_STREQ(e.what(), bad.message);
    }
  }
  // A table that is absent is an error of its own kind: the key is gone from the set, which
  // differs from a table with empty text.
  TableTexts missing = fixtureTables();
  missing.erase("endings.txt");
  EXPECT_THROW(Normalizer(fixtureWords(), missing), FormatException);
}

TEST(NormalizerTables, RowsSplitAtTabsOrTwoSpaces) {
  const auto read = rows(u"# comment\r\n\r\n  one  two\tthree \u2028a b\t\tc\n#x\nlast");
  // Three rows remain of six lines: two comments and the empty line drop out, and "last" counts
  // although no line break follows it.
  ASSERT_EQ(read.size(), 3u);
  EXPECT_EQ(read[0].line, 3);
  // The two leading blanks make no empty first column, and the blank after "three" is trimmed.
  EXPECT_EQ(read[0].columns, (std::vector<std::u16string>{u"one", u"two", u"three"}));
  EXPECT_EQ(read[1].line, 4);
  // One space stays inside a column, so "a b" is whole, and two tabs in a row separate once
  // without an empty column between them.
  EXPECT_EQ(read[1].columns, (std::vector<std::u16string>{u"a b", u"c"}));
  EXPECT_EQ(read[2].line, 6);
  // The mapping takes the first column as key and the second as value. The later row for a
  // replaces b with z, c without a second column maps to empty text, and the third column of d is
  // ignored.
  EXPECT_EQ(mapping(u"a\tb\nc\nd\te\tf\na\tz\n"),
            (std::map<std::u16string, std::u16string>{{u"a", u"z"}, {u"c", u""}, {u"d", u"e"}}));
}

}  // namespace
}  // namespace tavro::tinyvoca
