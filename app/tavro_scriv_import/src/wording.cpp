#include "tavro_scriv_import/wording.hpp"

#include <cstdint>

namespace tavro::scriv {
namespace {

// How many paths an issue stands for: all that were found, not only the
// ones it lists.
std::int64_t countOf(const PreflightIssue& issue) {
  const auto total = issue.detail.find("totalPaths");
  if (total != issue.detail.end()) {
    if (const auto* n = std::get_if<std::int64_t>(&total->second)) return *n;
  }
  return issue.paths.empty() ? 1 : static_cast<std::int64_t>(issue.paths.size());
}

std::string hostOf(const PreflightIssue& issue) {
  const auto lock = issue.detail.find("lock");
  if (lock == issue.detail.end()) return "";
  const auto* entries = std::get_if<std::map<std::string, std::string>>(&lock->second);
  if (!entries) return "";
  const auto host = entries->find("host");
  return host == entries->end() || host->second.empty() ? "" : " on " + host->second;
}

std::string joined(const std::vector<std::string>& parts, std::size_t most) {
  std::string out;
  for (std::size_t i = 0; i < parts.size() && i < most; ++i) out += (i ? ", " : "") + parts[i];
  return parts.size() > most ? out + "…" : out;
}

std::string missingFolders(const PreflightIssue& issue) {
  const auto missing = issue.detail.find("missing");
  if (missing != issue.detail.end()) {
    if (const auto* names = std::get_if<std::vector<std::string>>(&missing->second))
      return joined(*names, names->size());
  }
  return "Draft, Research or Trash";
}

}  // namespace

std::optional<std::string> importWording(const PreflightIssue& issue) {
  using C = PreflightCode;
  const std::string count = std::to_string(countOf(issue));
  switch (issue.code) {
    case C::scrivxMissing:
      return "This folder isn’t a Scrivener project: it has no .scrivx file inside. Choose the folder whose name "
             "ends in .scriv.";
    case C::zippedProject:
      return "This folder holds a zipped project or a Scrivener backup. Choose the .zip file itself instead, or "
             "unzip it first.";
    case C::preScrivxProject:
      return "This is a Scrivener 1.0 project. Open it once in a current Scrivener to update it, then import it.";
    case C::multipleScrivx:
      return "This project has more than one .scrivx file, usually a sync conflict copy. Open it in Scrivener to "
             "keep the right one, then import it.";
    case C::scrivxUnreadable:
      return "The project’s main file (.scrivx) is damaged. Open the project in Scrivener first, which can usually "
             "repair it.";
    case C::notAScrivenerProject: return "The .scrivx file in this folder isn’t a Scrivener project.";
    case C::binderMissing:
      return "The project’s main file has no list of documents in it. Open the project in Scrivener first.";
    case C::mobileBinderMissing:
      return "This project was made on an iPhone or iPad and hasn’t finished syncing. Let Scrivener for iOS finish, "
             "or open it on a computer first.";
    case C::unsupportedFormatVersion:
      return "This project was saved by a version of Scrivener that Tavro doesn’t know yet.";
    case C::userLock:
      return "Scrivener may have this project open" + hostOf(issue) +
             ". Tavro only reads it, but if Scrivener is saving right now the copy could miss the latest changes. "
             "Close Scrivener first if you can.";
    case C::syncConflicts:
      return "Your sync app left conflict copies inside this project. Tavro imports the main copy and ignores the "
             "conflicted ones.";
    case C::cloudPlaceholders:
      return "Some files haven’t been downloaded from the cloud yet, so they will be missing from the copy. Make "
             "the project available offline first for a complete import.";
    case C::layoutMismatch:
      return "This project’s files are laid out unusually. Tavro reads them where they are; check the imported "
             "copy.";
    case C::pendingMobileChanges:
      return "This project has changes from Scrivener for iOS that a computer hasn’t merged yet. The copy won’t "
             "include them. Open the project in Scrivener on a computer first for a complete import.";
    case C::encodingFallback: return "Some titles were saved in an old character set, so a few letters may look wrong.";
    case C::duplicateIds: return "Some items in this project share an id. Each is imported as its own document.";
    case C::missingRootFolder:
      return "This project has no " + missingFolders(issue) + " folder; Tavro makes an empty one.";
    case C::missingContent:
      return count +
             " document(s) had text when Scrivener last saw them, but their files are missing; sync probably "
             "hasn’t finished. They will import empty. Wait for sync to finish for a complete import.";
    case C::missingMedia: return count + " PDF, picture or other file(s) are missing from the project.";
    case C::unreadableContent:
      return count +
             " document file(s) can’t be read (empty, cut short or not downloaded). They will import with whatever "
             "text can be read.";
    case C::largeProject: return "This is a large project, so importing it will take a while and use more storage.";
    case C::linksLeftOut:
      return count + " linked file(s) point outside the project, or nowhere, and were left out of the copy: " +
             joined(issue.paths, 3) + ". Copy the files into the project to import them.";
    case C::attachments:
    case C::legacyFormat:
    case C::mobileStub:
    case C::orphanDataFolders:
    case C::searchIndexStale:
    case C::unknownItemTypes:
    case C::unknownXml: return std::nullopt;
    case C::beyondBounds: return issue.message;  // the import's own sentence
  }
  return std::nullopt;
}

std::vector<std::string> importWarnings(const PreflightReport& report) {
  std::vector<std::string> sentences;
  for (const PreflightIssue& issue : report.warnings()) {
    if (auto wording = importWording(issue)) sentences.push_back(std::move(*wording));
  }
  return sentences;
}

std::vector<std::string> importBlockers(const PreflightReport& report) {
  std::vector<std::string> sentences;
  for (const PreflightIssue& issue : report.blockers())
    sentences.push_back(importWording(issue).value_or(issue.message));
  return sentences;
}

}  // namespace tavro::scriv
