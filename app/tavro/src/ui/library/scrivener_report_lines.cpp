#include "tavro/ui/library/scrivener_report_lines.hpp"

#include "tavro/ui/shared/grouped_number.hpp"

namespace tavro::ui::library {

namespace {

// Icons of the freedesktop theme the application draws with.
constexpr const char* kDocumentsIcon = "text-x-generic-symbolic";
constexpr const char* kWordsIcon = "accessories-text-editor-symbolic";
constexpr const char* kNotesIcon = "user-bookmarks-symbolic";
constexpr const char* kPlanIcon = "system-users-symbolic";
constexpr const char* kDocNotesIcon = "document-edit-symbolic";
constexpr const char* kImagesIcon = "image-x-generic-symbolic";
constexpr const char* kFilesIcon = "mail-attachment-symbolic";
constexpr const char* kMovedIcon = "document-send-symbolic";
constexpr const char* kPlaceholdersIcon = "text-x-script-symbolic";
constexpr const char* kSkippedIcon = "dialog-question-symbolic";
constexpr const char* kOddIcon = "view-list-symbolic";
constexpr const char* kUnreadableIcon = "dialog-error-symbolic";
constexpr const char* kObjectsIcon = "action-unavailable-symbolic";
constexpr const char* kSnapshotsIcon = "document-open-recent-symbolic";
constexpr const char* kWarningsIcon = "dialog-warning-symbolic";

std::int64_t sizeOf(const std::vector<scriv::ImportNote>& notes) { return static_cast<std::int64_t>(notes.size()); }

}  // namespace

std::string countOf(std::int64_t count, const std::string& word, const std::string& plural) {
  return groupedNumber(count) + " " + (count == 1 ? word : (plural.empty() ? word + "s" : plural));
}

std::optional<std::string> moreNotes(std::size_t notes) {
  if (notes <= kShownNotes) return std::nullopt;
  return "…and " + groupedNumber(static_cast<std::int64_t>(notes - kShownNotes)) + " more";
}

std::string noteDetail(const scriv::ImportNote& note) {
  return note.path ? note.reason + " · " + *note.path : note.reason;
}

std::vector<ScrivReportLine> scrivenerReportLines(const scriv::ScrivImportReport& r) {
  std::vector<ScrivReportLine> lines;
  const auto add = [&](const char* key, const char* icon, std::string text, std::vector<scriv::ImportNote> notes = {}) {
    lines.push_back(ScrivReportLine{std::string("scriv.report.") + key, icon, std::move(text), std::move(notes)});
  };
  add("documents", kDocumentsIcon,
      countOf(r.documents, "document") + " and " + countOf(r.folders, "folder") + ", in Contents as in Scrivener");
  add("words", kWordsIcon,
      countOf(r.draftWords, "word") + " in the Draft" +
          (r.words != r.draftWords ? " (" + groupedNumber(r.words) + " in all)" : ""));
  if (r.notesCarried >= 1) {
    add("notes", kNotesIcon,
        countOf(r.notesCarried, "note, comment or footnote", "notes, comments and footnotes") +
            " moved to the documents’ notes, under “Notes from Scrivener”");
  }
  if (r.characters + r.places + r.planNotes > 0) {
    std::string counts;
    for (const auto& [n, word] : {std::pair{r.characters, "character"}, {r.places, "place"}, {r.planNotes, "note"}}) {
      if (n > 0) counts += (counts.empty() ? "" : ", ") + countOf(n, word);
    }
    add("plan", kPlanIcon, "In Plan: " + counts + ", from Scrivener’s Characters, Places and Notes folders");
  }
  if (r.documentNotes > 0) {
    add("docNotes", kDocNotesIcon, countOf(r.documentNotes, "document’s notes", "documents’ notes") + " kept");
  }
  if (!r.images.empty()) {
    add("images", kImagesIcon,
        countOf(sizeOf(r.images), "document") + " had pictures; each picture is now “[image]” in the text", r.images);
  }
  if (!r.researchFiles.empty()) {
    add("files", kFilesIcon,
        countOf(sizeOf(r.researchFiles), "PDF, picture or other file", "PDFs, pictures and other files") +
            " stayed in Scrivener; a note in its place says where",
        r.researchFiles);
  }
  if (!r.moved.empty()) add("moved", kMovedIcon, countOf(sizeOf(r.moved), "item") + " placed differently", r.moved);
  if (!r.placeholders.empty()) {
    add("placeholders", kPlaceholdersIcon,
        countOf(sizeOf(r.placeholders), "Scrivener placeholder") +
            " (word counts, numbering) kept as written; Scrivener fills these in when it compiles",
        r.placeholders);
  }
  if (!r.skipped.empty())
    add("skipped", kSkippedIcon, countOf(sizeOf(r.skipped), "item") + " came in differently", r.skipped);
  if (!r.oddParagraphs.empty()) {
    add("odd", kOddIcon,
        countOf(sizeOf(r.oddParagraphs), "paragraph") +
            " from tables or with comments across lines came in as plain paragraphs",
        r.oddParagraphs);
  }
  if (!r.unreadable.empty()) {
    add("unreadable", kUnreadableIcon, countOf(sizeOf(r.unreadable), "document") + " could only be partly read",
        r.unreadable);
  }
  if (r.objectsLeftOut > 0) add("objects", kObjectsIcon, countOf(r.objectsLeftOut, "embedded object") + " left out");
  if (r.snapshotsNotImported > 0) {
    add("snapshots", kSnapshotsIcon,
        "Scrivener snapshots of " + countOf(r.snapshotsNotImported, "document") +
            " weren’t imported; they’re still in Scrivener");
  }
  if (!r.preflightWarnings.empty()) {
    std::vector<scriv::ImportNote> warnings;
    for (const std::string& warning : r.preflightWarnings) warnings.push_back({"Warning", warning, std::nullopt});
    std::string text = countOf(sizeOf(warnings), "warning") + " before importing";
    add("warnings", kWarningsIcon, std::move(text), std::move(warnings));
  }
  return lines;
}

}  // namespace tavro::ui::library
