/*
 * Turns library data into the texts the author reads: ages, dates, sizes, sheet headings and
 * notices of what was left out. The functions keep no state and build their result from their
 * arguments, apart from the local time zone. The notices share one pattern: name up to three
 * items, count the rest, then choose singular or plural wording by the full count.
 */
#include "tavro/bloc/library/library_texts.hpp"

#include "../shared/trimmed_text.hpp"
#include "tavro/bloc/shared/failure_sentence.hpp"

#include <tavro_format/paths.hpp>

#include <tavro_platform/text/paragraph_length.hpp>

#include <cctype>
#include <cstdio>
#include <sstream>

namespace tavro::bloc {

namespace {

constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string dayMonthYear(const std::tm& local) {
  // tm_mon counts from 0 and tm_year from 1900, so a tm_mon of 4 and a tm_year of 124 give "May
  // 2024".
  return std::to_string(local.tm_mday) + " " + kMonths[local.tm_mon] + " " + std::to_string(local.tm_year + 1900);
}

}  // namespace

std::tm localTime(std::chrono::system_clock::time_point when) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  // localtime_r fills the caller's struct, where localtime would return a buffer shared between
  // threads.
  localtime_r(&seconds, &local);
  return local;
}

std::string openedAgo(std::chrono::system_clock::time_point then, std::chrono::system_clock::time_point now) {
  using namespace std::chrono;
  const auto age = now - then;
  // A time later than now gives a negative age and also lands here, so a clock that was set back
  // reads "just now".
  if (age < minutes(1)) return "just now";
  if (age < hours(1)) return std::to_string(duration_cast<minutes>(age).count()) + " min ago";
  if (age < hours(24)) return std::to_string(duration_cast<hours>(age).count()) + " h ago";
  // Days are blocks of 24 hours, not calendar days: 47 hours give 1 and read "yesterday", 48 give
  // "2 days ago". From 14 days on the date is shown instead.
  const auto days = duration_cast<hours>(age).count() / 24;
  if (days == 1) return "yesterday";
  if (days < 14) return std::to_string(days) + " days ago";
  return dayMonthYear(localTime(then));
}

std::string storageSize(std::int64_t bytes) {
  // Adding 512 before the division rounds to the nearest kilobyte: 1535 bytes read 1 KB and 1536
  // read 2 KB.
  if (bytes < 1024) return std::to_string(bytes) + " bytes";
  // Rounded, as the megabytes are: just under a megabyte reads 1024 KB.
  if (bytes < 1024 * 1024) return std::to_string((bytes + 512) / 1024) + " KB";
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
  return text;
}

std::string snapshotTime(std::chrono::system_clock::time_point when) {
  const std::tm local = localTime(when);
  char clock[8];
  std::snprintf(clock, sizeof clock, "%02d:%02d", local.tm_hour, local.tm_min);
  return dayMonthYear(local) + ", " + clock;
}

std::vector<std::string> sheetHeadings(const std::string& text) {
  std::vector<std::string> headings;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::string heading = trimmedText(line);
    // One colon is dropped and the rest trimmed again, as a space may stand before it: "Goal :"
    // becomes "Goal " and then "Goal". A line holding just a colon ends up empty and is skipped.
    // Repeated headings are kept, in their order.
    if (heading.ends_with(':')) heading.pop_back();
    heading = trimmedText(heading);
    if (!heading.empty()) headings.push_back(std::move(heading));
  }
  return headings;
}

namespace {

// Why files are left out, said of one and of several.
struct Reason {
  const char* one;
  const char* many;
};
constexpr Reason kNotUtf8{"its name is not UTF-8", "their names are not UTF-8"};
constexpr Reason kControlCharacter{"its name holds a control character", "their names hold control characters"};

// what: "snapshots" or "backups", which leave such files out alike.
std::string leftOutNotice(const std::vector<std::string>& names, const std::string& what, const Reason& why) {
  constexpr std::size_t kMostNamed = 3;
  std::string named;
  // Five names read "a, b, c and 2 more". At least one name is expected, as an empty list would
  // give a sentence without a subject.
  for (std::size_t i = 0; i < names.size() && i < kMostNamed; ++i) named += (i > 0 ? ", " : "") + names[i];
  if (names.size() > kMostNamed) named += " and " + std::to_string(names.size() - kMostNamed) + " more";
  if (names.size() == 1) {
    return named + " is left out of " + what + ", as " + why.one + ". Rename it so that " + what + " keep it.";
  }
  return named + " are left out of " + what + ", as " + why.many + ". Rename them so that " + what + " keep them.";
}

}  // namespace

std::string unlistedFilesNotice(const std::vector<std::string>& names) {
  // Called without a check for an empty list, so the caller must have at least one name.
  return leftOutNotice(names, "snapshots", kNotUtf8);
}

std::string leftOutOfBackupNotice(const data::LeftOutFiles& files) {
  std::string notice;
  if (!files.notUtf8.empty()) notice = leftOutNotice(files.notUtf8, "backups", kNotUtf8);
  // A backup can leave files out for both reasons, and each group with files gets its own
  // sentences, joined by a space.
  if (!files.controlCharacters.empty()) {
    notice += (notice.empty() ? "" : " ") + leftOutNotice(files.controlCharacters, "backups", kControlCharacter);
  }
  return notice;
}

namespace {

// Nodes left out whole, as they name files outside the document folders.
std::string whereNodesLeftOut(const std::vector<format::BinderNodeLeftOut>& nodes) {
  constexpr std::size_t kMostNamed = 3;
  std::string named;
  for (std::size_t i = 0; i < nodes.size() && i < kMostNamed; ++i) {
    const std::string title = nodes[i].title.empty() ? "Untitled" : nodes[i].title;
    // The std::string is needed to start the chain: without it two character pointers would be
    // added, which does not compile.
    named += std::string(i > 0 ? ", " : "") + "“" + format::escapedName(title) + "” (" +
             format::escapedName(nodes[i].file) + ")";
  }
  if (nodes.size() > kMostNamed) named += " and " + std::to_string(nodes.size() - kMostNamed) + " more";
  if (nodes.size() == 1) {
    return named + " is left out of the binder, as it names a file outside the project’s document folders.";
  }
  return named + " are left out of the binder, as they name files outside the project’s document folders.";
}

// Texts left out of their nodes, as longer than a view lays out in time.
std::string textsLeftOutNotice(const std::vector<format::BinderNodeLeftOut>& texts) {
  constexpr std::size_t kMostNamed = 3;
  std::string named;
  for (std::size_t i = 0; i < texts.size() && i < kMostNamed; ++i) {
    const std::string title = "“" + format::escapedName(texts[i].title.empty() ? "Untitled" : texts[i].title) + "”";
    const std::string part =
        texts[i].part == "keyword" ? "a keyword of " + title : "the " + texts[i].part + " of " + title;
    // Two texts read "x and y", three "x, y and z". With four the third keeps its comma, since
    // "and 1 more" follows it.
    const bool last = i + 1 == texts.size() || i + 1 == kMostNamed;
    named += (i == 0 ? "" : last && texts.size() <= kMostNamed ? " and " : ", ") + part;
  }
  if (texts.size() > kMostNamed) named += " and " + std::to_string(texts.size() - kMostNamed) + " more";
  // The sentence opens with "a keyword" or "the", so the first byte is a plain letter. The cast
  // keeps the argument in the range toupper accepts. The list must not be empty.
  named[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(named[0])));
  return named + (texts.size() == 1 ? " is left out, as it is" : " are left out, as they are") + " longer than " +
         std::to_string(platform::kMaxParagraphLength / 1000) + ",000 characters, more than Tavro opens as one.";
}

}  // namespace

std::string nodesLeftOutNotice(const std::vector<format::BinderNodeLeftOut>& all, std::exception_ptr notKept) {
  std::vector<format::BinderNodeLeftOut> nodes;
  std::vector<format::BinderNodeLeftOut> texts;
  // An empty part means the whole node was left out; otherwise part says which of its texts was.
  for (const format::BinderNodeLeftOut& left : all) (left.part.empty() ? nodes : texts).push_back(left);
  std::string notice = nodes.empty() ? "" : whereNodesLeftOut(nodes);
  if (!texts.empty()) notice += (notice.empty() ? "" : " ") + textsLeftOutNotice(texts);
  if (notKept) {
    notice += " Tavro could not keep the binder as it was read in a snapshot (" + failureReason(notKept) +
              "), so it changes nothing in the binder until it can, and what was left out stays in its file.";
  }
  return notice;
}

std::string outsideChangesNotKeptNotice(std::exception_ptr notKept) {
  return "Tavro could not keep the files changed outside it in a snapshot (" + failureReason(notKept) +
         "), so this project is read-only here: nothing in it is written over.";
}

std::string sheetSummary(const format::ProjectMeta* meta, const std::string& kind) {
  std::vector<std::string> headings;
  if (meta) {
    if (auto found = meta->sheets.find(kind); found != meta->sheets.end()) headings = found->second;
  }
  // No project data, an unknown kind and a kind with an empty list all read the same.
  if (headings.empty()) return "New " + kind + "s start empty";
  std::string summary = "New " + kind + "s start with: ";
  for (std::size_t i = 0; i < headings.size(); ++i) summary += (i > 0 ? ", " : "") + headings[i];
  return summary;
}

}  // namespace tavro::bloc
