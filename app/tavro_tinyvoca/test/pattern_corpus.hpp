/*
 * Supplies one shared list of UTF-16 texts for tests of text rules. Many lines put a form next to
 * its near misses, such as 10:05 beside 25:00 or "love<3" beside "score<3.5", so that a pattern
 * which matches too much shows up as well as one which matches too little. The empty text, mixed
 * line ends and unusual blanks cover the edges of a scan.
 */
#pragma once

#include <string>
#include <vector>

// Texts that exercise the rule patterns: figures, dates, money, times,
// codes, emoticons and emoji, tags and comparisons, addresses, other
// scripts, the private-use marks, and the odd characters of case-blind
// matching.
namespace tavro::tinyvoca::test {

// Returns a reference to the same vector on each call. As the function is inline, the translation
// units of a program share that one vector, and references to its texts stay valid until the
// program ends.
inline const std::vector<std::u16string>& patternCorpus() {
  static const std::vector<std::u16string> texts = {
      u"",
      u"Mr. Smith met Dr Jones. They spoke at 5 p.m. Then we ate.",
      u"It cost $3.50, or \u00a33.50, or \u20ac3,50 and 1.234,56 \u20ac; $1k, $2bn and -$5 or $-5.",
      u"CHF 20 and 5 USD; 99\u00a2 and 1\u00a2; \u00a5500 and \u20b92.01; 1 000 \u20ac and 10-20 \u20ac.",
      u"At 10:30pm, 10:05, 0:00, 13:00, 25:00 and at 25:00:00; 1:02:03 and 12:00:30; 16:9 and 1:100,000.",
      u"Opening hours 9.30-17.30 or 9:00-17:00, 9am-5pm, 7.30pm, 5pm and 3pm EST. A 1:50 scale.",
      u"On 2024-03-15, 2024/3/5, 24.12.2023, 12/25/2024, 25/12/2024, 03/04/2024, 3/4/24 and 1/2/05.",
      u"March 3-5, 3-5 March 2024, March 5, Mar. 5th, 2024, Sept 3, 5 March. then 5th Mar 2024; card expires 09/27.",
      u"Mon-Fri and Mon.\u2013Fri. The shop; Jan-Mar; 24/7 service; on 1/2 or due 1/2.",
      u"Call (555) 123-4567 or +1 800 555 0199 or 555-0100; v10.0.1, 2.0.1-4, v2.10, Ubuntu 22.10 and iOS 17.05.",
      u"#12-34, 123-45-6789, 1234-5678, A-10, B-52, XJ-220, A4-B2, 3-D, 2-in-1 and 1/2/3/4.",
      u"1 000 000, 123 456 789 people, 020 7946 0958, +44 20 7946 0958, AB 12 34 CD, AT 12 34.",
      u"5 km\u00b2 of land, 3m2, 2 in\u00b3, 5-10 km, 5 km. later, 3 x 4 m, 1920\u00d71080 px and 3 x 4.",
      u"2\u00bd, \u00bd, 1\u215b, 3/4, 150/200, 0/5, 2 1/2 and 3 3/4; 1990s, '80s, 21st, 1080p, 50%, 12,5% and 2^10, "
      u"3x.",
      u"Hi :-) there <3 and ;P :D (: ^_^ -_- o_O >_< T_T \\o/ :'( :))) x=(a+b) ok =) love<3 x<3 score<3.5",
      u"if x > y then x >= 3; a \u2265 b; f(x) >= y; x<y; the cost x<y; <b>bold</b> <name> List<int> a != b.",
      u"x = a + b; f(a, b) and g(b, a); a) first; w/o sugar, w/ milk, N/A, and/or, rock 'n' roll.",
      u"See https://www.example.com/path?q=1 or mail first.last@mail.example.org; report_final.xq and notes.txt.",
      u"quinoa{K IY1 N W AA2} and {h \u02c8\u025b l o\u028a} or {x}; r\u00e9sum\u00e9s, Caf\u00e9, Stra\u00dfe, "
      u"\u0152uvre, \u03b1.",
      u"Wait... a -- b, a - b, 5 - 3 = 2, 5-3=2, 10\u201320, Paris\u2013Rome, It was [really] wrong.",
      u"U.S. The end; e.g. this, i.e. that; St. Paul and Baker St. is; No. 5 and the room no. is; Say no.",
      u"MP3, 4K, B2B, COVID19, Agent007, 8GB, VUV 3080 Ti, Ref. No. 12, ~5 km, #summer, #AB-12, S-XL.",
      u"\u212a and k and K; \u0130 and i and I and \u0131; \u017f and s; \u00b5 and \u03bc; \u1e9e and \u00df.",
      u"\u041c\u043e\u0441\u043a\u0432\u0430 \u0661\u0662\u0663 \u0968\u0966\u0968\u096a \u6771\u4eac 2024 "
      u"\ud55c\uad6d\uc5b4 \u0e01\u0e02 \u05e9\u05dc\u05d5\u05dd",
      u"Emoji \U0001F600\U0001F44D\U0001F3FD and \u2764\ufe0f and \U0001F1EC\U0001F1E7 and 1\ufe0f\u20e3 \u2192 next.",
      u"\uE000AB\uE001 < 3 and \uE006 x > y \uE003\uE100\uE003 and a\uE001>b",
      u"Line one.\nLine two\r\nLine three\u2028four\u0085five\n",
      u"  \t\u3000spaces\u00a0and\u2009thin\ufeffzero\u200bwidth  ",
      u"READ THIS NOW! NASA is here. Ss, be quiet. k. well-known well - known 'tis 'hello don't the 'best' one",
      u"$x^2$ and $y = 3$ and 192.168.100.100,25 and 1.234.567.890,12 and 1.000,50 and 1.2.3",
      u"call 5551234, PIN 0123, 1234567, 1234567 people, 1000000, in 1984, 1500 people, AT 4090, enter 2024, .5",
      u"units\t\tcolumns  two   three\u000bvt\u000cff\u001cfs",
  };
  return texts;
}

}  // namespace tavro::tinyvoca::test
