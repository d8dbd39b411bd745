#pragma once

#include <tavro_scriv_import/report.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the report sheet says about an import, line by line.
namespace tavro::ui::library {

struct ScrivReportLine {
  std::string key;   // "scriv.report." followed by the line's own key
  std::string icon;  // a symbolic icon name
  std::string text;
  std::vector<scriv::ImportNote> notes;  // what the line expands to; empty when it does not
};

// The lines the report shows, in order, each only under its condition.
std::vector<ScrivReportLine> scrivenerReportLines(const scriv::ScrivImportReport& report);

// "1 word", "2 words"; the plural is the word with "s" unless given.
std::string countOf(std::int64_t count, const std::string& word, const std::string& plural = "");

// An expanded line shows this many notes at most.
constexpr std::size_t kShownNotes = 200;
// "…and 50 more" below the shown notes, when there are more.
std::optional<std::string> moreNotes(std::size_t notes);
// The second line of a note's entry: its reason, then " · " and its path.
std::string noteDetail(const scriv::ImportNote& note);

}  // namespace tavro::ui::library
