#pragma once

#include <random>
#include <string>

// Generated texts for the benchmarks, the same on every run.
namespace tavro::tinyvoca::bench {

// About `units` UTF-16 units of prose in several scripts, with accented
// letters (precomposed and with combining marks), Hangul, ligatures,
// full-width forms and fractions among them.
inline std::u16string mixedScriptText(std::size_t units) {
  static const std::u16string pieces[] = {
      u"The caf\u00e9 on the corner ",
      u"na\u00efve r\u00e9sum\u00e9 ",
      u"\u00c5ngstr\u00f6m and \u00f1 ",
      u"\u03b1\u03bb\u03c6\u03ac\u03b2\u03b7\u03c4\u03bf ",
      u"\u043f\u0440\u0438\u0432\u0435\u0442 \u043c\u0438\u0440 ",
      u"\u6771\u4eac\u3068\u5927\u962a ",
      u"\ud55c\uad6d\uc5b4 \ubb38\uc7a5 ",
      u"\u0645\u0631\u062d\u0628\u0627 ",
      u"e\u0301te\u0301 ",
      u"\ufb01ne \ufb02ow ",
      u"\uff21\uff22\uff23 ",
      u"\u00bd cup ",
      u"plain words of English prose ",
      u"\u0915\u093f\u0924\u093e\u092c ",
  };
  std::mt19937 random(7);
  std::u16string text;
  while (text.size() < units) text += pieces[random() % std::size(pieces)];
  return text;
}

// A chapter of `count` words in which figures of every kind are frequent.
inline std::u16string chapterWithFigures(std::size_t count) {
  static const std::u16string words[] = {
      u"the",  u"night",   u"was",   u"cold", u"and",   u"she", u"walked", u"home", u"past", u"the", u"station",
      u"said", u"nothing", u"about", u"it",   u"again", u"Mr.", u"Smith",  u"U.S.", u"e.g.", u"—",   u"well-known",
  };
  static const std::u16string figures[] = {
      u"$3.50", u"\u00a312",       u"10:30pm", u"2024-03-15", u"12/25/2024", u"on 1/2",    u"5 km",  u"3\u00bd",
      u"50%",   u"(555) 123-4567", u"v2.10",   u"1990s",      u"21st",       u"1,234,567", u"x > 3", u"#12",
      u"MP3",   u"3 x 4 m",        u"1984",    u"March 5",    u"9am-5pm",    u"1/3",       u"AB-12", u":-)",
  };
  std::mt19937 random(11);
  std::u16string text;
  for (std::size_t i = 0; i < count; ++i) {
    text += random() % 6 == 0 ? figures[random() % std::size(figures)] : words[random() % std::size(words)];
    text += random() % 12 == 0 ? u". " : u" ";
  }
  return text;
}

}  // namespace tavro::tinyvoca::bench
