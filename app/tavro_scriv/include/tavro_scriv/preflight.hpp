#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// What the package opener finds before anything is imported: blockers (the
// project cannot be opened), warnings and plain notes.
namespace tavro::scriv {

class ScrivProject;

enum class PreflightSeverity { blocker, warning, info };

enum class PreflightCode {
  scrivxMissing,
  zippedProject,
  preScrivxProject,
  multipleScrivx,
  scrivxUnreadable,
  notAScrivenerProject,
  binderMissing,
  mobileBinderMissing,
  unsupportedFormatVersion,
  userLock,
  syncConflicts,
  cloudPlaceholders,
  legacyFormat,
  layoutMismatch,
  mobileStub,
  pendingMobileChanges,
  encodingFallback,
  duplicateIds,
  missingRootFolder,
  missingContent,
  missingMedia,
  unreadableContent,
  unknownItemTypes,
  largeProject,
  attachments,
  orphanDataFolders,
  searchIndexStale,
  unknownXml,
  linksLeftOut,
  beyondBounds,
};

const char* toString(PreflightSeverity severity);
const char* toString(PreflightCode code);
PreflightSeverity severityOf(PreflightCode code);

enum class LockAssessment { likelyStale, possiblyOpen };
const char* toString(LockAssessment assessment);

// Counts by name, in order of first appearance.
using PreflightCounts = std::vector<std::pair<std::string, std::int64_t>>;
using PreflightValue = std::variant<std::string, std::int64_t, std::vector<std::string>, PreflightCounts,
                                    std::map<std::string, std::string>, LockAssessment>;
using PreflightDetail = std::map<std::string, PreflightValue>;

struct PreflightIssue {
  PreflightCode code = PreflightCode::scrivxMissing;
  std::string message;
  std::vector<std::string> paths;  // at most 50
  PreflightDetail detail;

  PreflightSeverity severity() const { return severityOf(code); }
  std::string toString() const;
};

struct PreflightReport {
  std::vector<PreflightIssue> issues;

  std::vector<PreflightIssue> blockers() const;
  std::vector<PreflightIssue> warnings() const;
  bool ok() const;
  // Whether some issue has this code (for callers and tests).
  bool has(PreflightCode code) const;
  std::string toString() const;
};

struct PreflightOptions {
  std::int64_t itemLimit = 5000;
  std::int64_t byteLimit = 524288000;  // 500 MiB
  bool checkContent = true;
  bool checkSearchIndex = true;
  // A check of the binder once it is read, before the package's other files
  // are: a sentence it gives blocks the opening (beyondBounds), as an import
  // refuses a binder larger than it makes.
  std::function<std::optional<std::string>(const ScrivProject&)> refuseBinder;
};

// Appends issues, keeping at most 50 paths each (with "totalPaths" in the
// detail when more were found).
class PreflightIssues {
 public:
  void add(PreflightCode code, std::string message, std::vector<std::string> paths = {}, PreflightDetail detail = {});
  PreflightReport report() const { return PreflightReport{issues_}; }

 private:
  std::vector<PreflightIssue> issues_;
};

// Files/user.lock: "key = value" lines.
struct ScrivLockInfo {
  std::map<std::string, std::string> entries;

  static ScrivLockInfo parse(std::string_view text);
  std::optional<std::string> projectPath() const;
  std::optional<std::string> host() const;
  // The last part of the project path.
  std::optional<std::string> projectName() const;
};

}  // namespace tavro::scriv
