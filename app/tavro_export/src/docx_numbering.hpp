#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>

#include <pugixml.hpp>

// A Word document's list numbering (numbering.xml): each list item's marker
// ("1.", "2.1", "b)", "•") as the items come, counted as Word counts them.
namespace tavro::exporting::docx {

// A count in one of Word's number formats ("decimal", "lowerRoman",
// "ordinalText"...), decimals padded with zeros to so many figures, words
// in the language; figures for a format not known.
std::u16string formattedCount(int n, const std::string& format, std::size_t figures, const std::string& language);

// What the styles part tells the numbering.
struct NumberingStyles {
  std::map<std::string, std::string> lists;  // the list each numbering style names, by the style's id
};

class ListNumbering {
 public:
  // Levels run from 0 to 8, as Word's do.
  static constexpr int kLevels = 9;

  // Nothing is numbered without the part, or with one that does not parse.
  explicit ListNumbering(const std::optional<std::string>& part, NumberingStyles styles = {});

  // The marker of the next item of list numId at level, with what follows
  // it (a space, or nothing), its counts in words of the item's language (a
  // two-letter code); empty when the list is not known or draws none.
  // Counting the item restarts the levels below it.
  std::u16string next(const std::string& numId, int level, const std::string& language);

 private:
  struct Level {
    int start = 1;
    std::string format = "decimal";
    std::size_t figures = 0;          // decimals padded with zeros to so many figures
    std::u16string text;              // "%1." with its symbol font's codes mapped
    std::optional<int> restartAfter;  // a level from 1, or 0 for never
    bool followedBySpace = true;
    bool legal = false;  // every count it shows in decimal figures
  };
  struct Abstract {
    std::array<Level, kLevels> levels;
    std::array<int, kLevels> counts{};
    std::array<bool, kLevels> counted{};
    std::string numberedThrough;  // the numbering style whose list it is
    std::string definesStyle;     // the numbering style it defines the levels of
  };
  struct Instance {
    std::string abstractId;
    std::map<int, int> startOverrides;  // level, start; applied at the level's first item
    std::map<int, Level> levels;        // levels this list defines in place of its abstract's
  };

  static Level readLevel(pugi::xml_node lvl);
  // The list that counts the abstract's items: the abstract itself, or the
  // one that its numbering style's list counts with.
  Abstract* counting(const std::string& abstractId);

  std::map<std::string, Abstract> abstracts_;
  std::map<std::string, Instance> instances_;
  NumberingStyles styles_;
};

}  // namespace tavro::exporting::docx
