/*
 * Opens a project package in steps and then serves its files. The opener lists the package, finds
 * and parses the one binder file, settles which layout the item files follow, builds the project,
 * attaches files and synopses to each item, and runs the remaining checks. Steps share their
 * results through the opener's fields, so each relies on those before it, and a step that returns
 * false ends the opening with a report and no package. When all pass, the index and project move
 * into a ScrivPackage, whose methods read item files and settings on request.
 */
#include "tavro_scriv/package.hpp"

#include "casing.hpp"
#include "file_resolver.hpp"
#include "package_checks.hpp"
#include "tavro_scriv/scrivx_reader.hpp"
#include "tavro_scriv/text_decoding.hpp"
#include "text_utils.hpp"

#include <charconv>
#include <stdexcept>

namespace tavro::scriv {
namespace {

using platform::Task;

bool isTopLevel(const std::string& path) { return path.find('/') == std::string::npos; }
// The suffix must be given in lower case, since only the path is folded.
bool endsWithIgnoringCase(const std::string& path, std::string_view suffix) {
  return lowerCase(path).ends_with(suffix);
}

// Major number of a "digits.digits" version, when it has that shape.
std::optional<std::uint64_t> majorVersion(const std::string& version) {
  const std::size_t point = version.find('.');
  // "2.0" gives 2, while "2", ".5" and "2." are turned away here, and "1.2.3" below, because its
  // second dot is not a digit.
  if (point == std::string::npos || point == 0 || point + 1 == version.size()) return std::nullopt;
  const auto allDigits = [](std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (!allDigits(std::string_view(version).substr(0, point)) ||
      !allDigits(std::string_view(version).substr(point + 1))) {
    return std::nullopt;
  }
  std::uint64_t major = 0;
  const auto [ptr, ec] = std::from_chars(version.data(), version.data() + point, major);
  // Digits alone can still overflow 64 bits; such a version counts as having no readable major
  // number.
  if (ec != std::errc()) return std::nullopt;
  return major;
}

// One opening: the steps stop at the first blocker.
class PackageOpener {
 public:
  PackageOpener(std::shared_ptr<ScrivStorage> storage, std::string projectName, PreflightOptions options)
      : storage_(std::move(storage)), projectName_(std::move(projectName)), options_(std::move(options)) {}

  // The index comes first because the later steps all look paths up in it. Left-out links and sync
  // traces are only reported and do not end the run. readBinder must come before readProject, as
  // it sets the parsed document, binder path and layout that the parser is given.
  Task<ScrivOpenResult> run() {
    index_ = co_await PackageIndex::build(*storage_);
    reportLinksLeftOut();
    reportSyncTraces();
    if (!(co_await readBinder())) co_return stopped();
    if (!(co_await readProject())) co_return stopped();
    // The caller may refuse the project once its binder is known, before attachFiles spends time
    // reading synopses. The hook is optional, and an empty answer means go on.
    if (options_.refuseBinder) {
      if (std::optional<std::string> refusal = options_.refuseBinder(*project_)) {
        issues_.add(PreflightCode::beyondBounds, std::move(*refusal), {binderPath_});
        co_return stopped();
      }
    }
    // The resolver refers to the index without owning it and copies the layout, so the layout must
    // be settled by now and the index must stay in place until the checks are done.
    const FileResolver resolver(*index_, layout_);
    // Items are const, so attaching files yields a new tree, and withBinder rebuilds the id
    // lookups over it.
    project_ = project_->withBinder(co_await attachFiles(project_->binder(), resolver));
    co_await runPackageChecks(
        CheckContext{*storage_, *index_, *project_, scrivxPath_, layout_, resolver, projectName_, options_, issues_});
    // Moving the index and project out leaves the opener spent, so this has to be the last step.
    co_return ScrivOpenResult{issues_.report(),
                              std::make_shared<const ScrivPackage>(storage_, std::move(*index_), std::move(*project_))};
  }

 private:
  // A null package tells the caller that the opening was blocked; the report says why.
  ScrivOpenResult stopped() const { return ScrivOpenResult{issues_.report(), nullptr}; }

  std::string resolvedOrAsWritten(const std::string& path) const { return index_->resolve(path).value_or(path); }

  // The listing never follows a link out of the package; what it left out
  // may be text the author expects to see imported.
  void reportLinksLeftOut() {
    std::vector<std::string> links = storage_->skippedLinks();
    if (links.empty()) return;
    // The count is taken before the list is moved into the issue.
    const std::string n = std::to_string(links.size());
    issues_.add(PreflightCode::linksLeftOut,
                n + " symbolic link(s) lead outside the project folder, or nowhere, and were left out. Copy what they "
                    "point to into the project, then reopen, to include it.",
                std::move(links));
  }

  void reportSyncTraces() {
    std::vector<std::string> conflicts;
    std::vector<std::string> placeholders;
    for (const std::string& path : index_->paths()) {
      // A conflict is judged by file name alone, not by its folder, and a path may land in both
      // lists.
      if (isSyncConflictName(lastPart(path))) conflicts.push_back(path);
      if (endsWithIgnoringCase(path, ".icloud")) placeholders.push_back(path);
    }
    if (!conflicts.empty()) {
      const std::size_t n = conflicts.size();
      issues_.add(PreflightCode::syncConflicts,
                  "This project contains " + std::to_string(n) + " sync conflict " + (n == 1 ? "copy" : "copies") +
                      ". Resolve them in desktop Scrivener and your sync app first; Tavro opens it read-only until "
                      "then.",
                  conflicts);
    }
    if (!placeholders.empty()) {
      issues_.add(PreflightCode::cloudPlaceholders,
                  std::to_string(placeholders.size()) +
                      " file(s) are cloud placeholders that have not been downloaded yet. Make the folder available "
                      "offline, then reopen.",
                  placeholders);
    }
  }

  // Steps that find, read and judge the binder file; false when blocked.
  Task<bool> readBinder() {
    std::vector<std::string> candidates;
    for (const std::string& path : index_->paths()) {
      // Only the package's top level counts, so a .scrivx inside a subfolder neither serves as the
      // binder nor makes a second candidate.
      if (isTopLevel(path) && endsWithIgnoringCase(path, ".scrivx")) candidates.push_back(path);
    }
    if (candidates.empty()) {
      reportNoBinderFile();
      co_return false;
    }
    // With several candidates none is picked, since choosing the wrong one would import a stale
    // binder.
    if (candidates.size() > 1) {
      issues_.add(PreflightCode::multipleScrivx,
                  "This project has " + std::to_string(candidates.size()) +
                      " binder files (.scrivx), usually a sync conflict copy. Keep the right one in desktop Scrivener, "
                      "then reopen.",
                  candidates);
      co_return false;
    }
    scrivxPath_ = candidates.front();
    const auto bytes = co_await storage_->readAtMost(scrivxPath_, kMaxBinderFileBytes);
    // The index listed this file, so failing to read it is thrown out of the opening as an error
    // instead of being added to the report.
    if (!bytes) throw std::runtime_error("The binder file \"" + scrivxPath_ + "\" could not be read.");
    if (refusedAsTooLarge(*bytes, scrivxPath_)) co_return false;
    const DecodedText decoded = decodeText(*bytes);
    if (decoded.usedLatin1Fallback) {
      issues_.add(PreflightCode::encodingFallback,
                  "The binder file is not valid UTF-8; it was read as Latin-1, so some titles may look wrong.",
                  {scrivxPath_});
    }
    try {
      scrivx_ = ScrivxParser::parseDocument(decoded.text);
    } catch (const ScrivxException& error) {
      issues_.add(PreflightCode::scrivxUnreadable,
                  "The binder file is damaged (" + error.message() + "). Open the project in desktop Scrivener first.",
                  {scrivxPath_});
      co_return false;
    }
    // Well-formed XML is not enough: the root's name must match exactly before attributes such as
    // the version are trusted to mean anything.
    if (scrivx_->root->name() != "ScrivenerProject") {
      issues_.add(PreflightCode::notAScrivenerProject,
                  "The .scrivx file is XML but not a Scrivener project (<" + scrivx_->root->name() + ">).",
                  {scrivxPath_});
      co_return false;
    }
    // A stub's real binder lies in another file. That branch sets the layout and binder path
    // itself, so settleLayout is run only for desktop binders.
    if (ScrivxParser::isMobileStub(*scrivx_)) co_return co_await readMobileBinder();
    co_return settleLayout();
  }

  // A binder file is read no further than one byte past its bound: past
  // it, the opening stops with a blocker.
  bool refusedAsTooLarge(const Bytes& bytes, const std::string& path) {
    // A file of exactly the bound is still accepted. For the message, the shift by 20 turns bytes
    // into MB, so 8388608 would print as 8.
    if (static_cast<std::int64_t>(bytes.size()) <= kMaxBinderFileBytes) return false;
    issues_.add(PreflightCode::beyondBounds,
                "This Scrivener project’s binder file is larger than " + std::to_string(kMaxBinderFileBytes >> 20) +
                    " MB, more than Tavro reads, so nothing was imported.",
                {path});
    return true;
  }

  // Tries the most telling explanation first and reports just one: an old binder.scrivproj, then
  // zip files at the top level, then a missing binder file, worded by whether recovery copies were
  // found.
  void reportNoBinderFile() {
    if (index_->contains("binder.scrivproj")) {
      issues_.add(
          PreflightCode::preScrivxProject,
          "This is a Scrivener 1.0 project (binder.scrivproj). Open it once in a current Scrivener to upgrade it.",
          {"binder.scrivproj"});
      return;
    }
    std::vector<std::string> zips;
    for (const std::string& path : index_->paths()) {
      if (isTopLevel(path) && endsWithIgnoringCase(path, ".zip")) zips.push_back(path);
    }
    if (!zips.empty()) {
      issues_.add(PreflightCode::zippedProject,
                  "This folder holds a zipped project or backup. Unzip it, then open the .scriv folder.", zips);
      return;
    }
    std::vector<std::string> recovery;
    for (const char* copy : {"Files/binder.backup", "Files/binder.autosave"}) {
      // Holds the stored spelling of each copy found; an empty list also selects the plainer
      // message below.
      if (const auto found = index_->resolve(copy)) recovery.push_back(*found);
    }
    issues_.add(PreflightCode::scrivxMissing,
                recovery.empty()
                    ? "No .scrivx file: this folder is not a Scrivener project, or its binder file is missing."
                    : "The binder file (.scrivx) is missing. Scrivener's own recovery copies exist; restore the "
                      "project in desktop Scrivener (File ▸ Back Up ▸ Restore) rather than here.",
                recovery);
  }

  // Reads the binder that a stub stands for. On success the stub is set aside in stub_ and scrivx_
  // holds the mobile binder, so readProject works the same way for either kind.
  Task<bool> readMobileBinder() {
    binderPath_ = resolvedOrAsWritten("Mobile/binder.mob");
    const auto bytes = co_await storage_->readAtMost(binderPath_, kMaxBinderFileBytes);
    if (bytes && refusedAsTooLarge(*bytes, binderPath_)) co_return false;
    std::optional<SpanDocument> mobile;
    if (bytes) {
      try {
        mobile = ScrivxParser::parseDocument(decodeText(*bytes).text);
      } catch (const ScrivxException&) {
      }
    }
    if (!mobile || mobile->root->name() != "ScrivenerProject") {
      issues_.add(PreflightCode::mobileBinderMissing,
                  std::string("This project was created on iOS and its binder (Mobile/binder.mob) is ") +
                      (bytes ? "unreadable" : "missing") +
                      ". Let Scrivener for iOS finish syncing, or open it on the desktop first.",
                  {binderPath_});
      co_return false;
    }
    issues_.add(PreflightCode::mobileStub,
                "This project was created on iOS and has not been opened on the desktop yet. Tavro reads it, but will "
                "not change it.",
                {binderPath_});
    layout_ = ScrivLayout::mobile;
    // The stub must be moved out before scrivx_ is overwritten, or it would be lost; readProject
    // hands it to the parser beside the mobile binder.
    stub_ = std::move(scrivx_);
    scrivx_ = std::move(mobile);
    co_return true;
  }

  // The binder's format version decides the layout; the files may overrule it.
  bool settleLayout() {
    binderPath_ = scrivxPath_;
    const auto version = scrivx_->root->attr("Version");
    const auto major = version ? majorVersion(*version) : std::nullopt;
    // Major 1 or 2 is required: "1.0" and "2.0" go on, while "3.0", "2" without a dot and a
    // missing version all stop the opening here.
    if (!major || (*major != 1 && *major != 2)) {
      PreflightDetail detail;
      if (version) detail["version"] = *version;
      issues_.add(PreflightCode::unsupportedFormatVersion,
                  version ? "This project uses Scrivener file format " + *version + ", which Tavro does not know yet."
                          : "The binder file has no format version, so Tavro cannot tell how to read it.",
                  {scrivxPath_}, detail);
      return false;
    }
    layout_ = *major == 2 ? ScrivLayout::data : ScrivLayout::docs;
    if (*major == 1) {
      // The version can be dereferenced because a major number was read from it.
      issues_.add(PreflightCode::legacyFormat,
                  "This project is in the Scrivener 1/2 format (version " + *version +
                      "). Tavro can read and import it; to use it as a connected project, open it once in Scrivener "
                      "3 to upgrade it.",
                  {scrivxPath_}, {{"version", *version}});
    }
    // The declared layout yields only when its own folder lists no files and the other one does.
    // If both or neither hold files, the declaration stands. A mismatch is reported but does not
    // stop the opening.
    const bool hasData = !index_->filesUnder("Files/Data").empty();
    const bool hasDocs = !index_->filesUnder("Files/Docs").empty();
    if (layout_ == ScrivLayout::data && !hasData && hasDocs) {
      issues_.add(PreflightCode::layoutMismatch,
                  "The binder says Scrivener 3, but the files are in the Scrivener 2 layout (Files/Docs).",
                  {scrivxPath_});
      layout_ = ScrivLayout::docs;
    } else if (layout_ == ScrivLayout::docs && !hasDocs && hasData) {
      issues_.add(PreflightCode::layoutMismatch,
                  "The binder says Scrivener 1/2, but the files are in the Scrivener 3 layout (Files/Data).",
                  {scrivxPath_});
      layout_ = ScrivLayout::data;
    }
    return true;
  }

  Task<bool> readProject() {
    // The version text is an extra: without it the parser gets nullopt and the opening goes on.
    std::optional<std::string> versionText;
    if (const auto bytes =
            co_await readBoundedFile(*storage_, resolvedOrAsWritten("Files/version.txt"), kMaxSideFileBytes)) {
      versionText = trim(decodeText(*bytes).text);
    }
    try {
      // Needs the layout and binder path settled by readBinder; stub_ is empty unless the project
      // came from the mobile branch.
      project_ = ScrivxParser::parse(*scrivx_, binderPath_, layout_, stub_, versionText);
    } catch (const ScrivxException& error) {
      issues_.add(error.problem() == ScrivxProblem::noBinder ? PreflightCode::binderMissing
                                                             : PreflightCode::notAScrivenerProject,
                  "The binder file has no binder (" + error.message() + ").", {binderPath_});
      co_return false;
    }
    co_return true;
  }

  // Depth first, one item at a time, so files are read in binder order.
  Task<std::vector<ScrivItemPtr>> attachFiles(std::vector<ScrivItemPtr> items, const FileResolver& resolver) {
    std::vector<ScrivItemPtr> attached;
    attached.reserve(items.size());
    for (const ScrivItemPtr& item : items) {
      // An item without the id its layout needs gets no files but is still kept in the tree, along
      // with its children.
      std::optional<ScrivItemFiles> files = resolver.resolve(*item);
      std::optional<std::string> synopsis;
      bool synopsisTooLong = false;
      if (files && files->synopsis.exists) {
        // One byte past the longest synopsis read tells a longer one, which is never held.
        if (const auto bytes = co_await storage_->readAtMost(files->synopsis.path, kMaxSynopsisFileBytes)) {
          synopsisTooLong = static_cast<std::int64_t>(bytes->size()) > kMaxSynopsisFileBytes;
          if (!synopsisTooLong) synopsis = decodeText(*bytes).text;
        }
      }
      // Children are rebuilt before their parent, since the parent becomes const once made and
      // must receive the finished list.
      std::vector<ScrivItemPtr> children = co_await attachFiles(item->children, resolver);
      ScrivItem withFiles = item->withFiles(std::move(files), std::move(synopsis), std::move(children));
      // withFiles takes no such flag, so it is set on the copy before that is frozen behind a
      // pointer to const. It tells an overlong synopsis from a missing one, as both leave the text
      // empty.
      withFiles.synopsisTooLong = synopsisTooLong;
      attached.push_back(std::make_shared<const ScrivItem>(std::move(withFiles)));
    }
    co_return attached;
  }

  std::shared_ptr<ScrivStorage> storage_;
  std::string projectName_;
  PreflightOptions options_;
  PreflightIssues issues_;
  // Optional because it is filled by a wait inside run, not by the constructor; the other methods
  // use it unchecked and must run after that.
  std::optional<PackageIndex> index_;
  // The .scrivx file at the top level. The path below names the file the binder was really read
  // from: the same one for desktop projects, Mobile/binder.mob for mobile ones.
  std::string scrivxPath_;
  std::string binderPath_;
  std::optional<SpanDocument> scrivx_;
  std::optional<SpanDocument> stub_;
  ScrivLayout layout_ = ScrivLayout::data;
  std::optional<ScrivProject> project_;
};

}  // namespace

Task<ScrivOpenResult> ScrivPackage::open(std::shared_ptr<ScrivStorage> storage, std::string projectName,
                                         PreflightOptions options) {
  PackageOpener opener(std::move(storage), std::move(projectName), std::move(options));
  // Awaited here rather than returned, so the opener stays alive in this coroutine's frame while
  // its steps, which use its fields, are suspended.
  co_return co_await opener.run();
}

Task<std::optional<Bytes>> ScrivPackage::bytesOf(std::optional<ScrivFileRef> file) const {
  // Gives nothing, without touching the storage, for an item with no files or a file the index did
  // not find. The task uses storage_ through this object, so the package must outlive it.
  if (!file || !file->exists) co_return std::nullopt;
  auto reading = readDocumentFile(*storage_, file->path);
  co_return co_await reading;
}

// The file reference is taken before the first wait, so the item need not
// outlive the task.
Task<std::optional<Bytes>> ScrivPackage::contentBytes(const ScrivItem& item) const {
  return bytesOf(item.files ? std::optional(item.files->content) : std::nullopt);
}

Task<std::optional<Bytes>> ScrivPackage::notesBytes(const ScrivItem& item) const {
  return bytesOf(item.files ? std::optional(item.files->notes) : std::nullopt);
}

Task<std::optional<Bytes>> ScrivPackage::commentsBytes(const ScrivItem& item) const {
  return bytesOf(item.files ? std::optional(item.files->comments) : std::nullopt);
}

// Settings are optional extras: a missing file, a failed read and ill-formed XML all end as
// nullopt, so callers need only one test. The path is taken by value so that it lives in the task
// across the wait.
Task<std::optional<SpanDocument>> ScrivPackage::settingsDocument(std::string path) const {
  try {
    const auto bytes = co_await readBoundedFile(*storage_, path, kMaxSettingsFileBytes);
    if (!bytes) co_return std::nullopt;
    co_return SpanDocument::parse(decodeUtf8Lossy(*bytes));
  } catch (const std::exception&) {
    co_return std::nullopt;
  }
}

Task<std::optional<std::string>> ScrivPackage::scriptFormatName() const {
  const auto document = co_await settingsDocument("Settings/scriptformat.xml");
  if (!document) co_return std::nullopt;
  const auto name = document->root->childText("Name");
  // A blank name counts as none.
  if (!name || trim(*name).empty()) co_return std::nullopt;
  co_return trim(*name);
}

Task<std::optional<ScrivTemplateInfo>> ScrivPackage::templateInfo() const {
  const auto document = co_await settingsDocument("Settings/templateinfo.xml");
  if (!document) co_return std::nullopt;
  ScrivTemplateInfo info{trim(document->root->childText("Title").value_or("")),
                         trim(document->root->childText("Category").value_or(""))};
  // One of the two is enough: a blank title with category "Fiction" is still returned, and only
  // two blanks count as no template information.
  if (info.title.empty() && info.category.empty()) co_return std::nullopt;
  co_return info;
}

}  // namespace tavro::scriv
