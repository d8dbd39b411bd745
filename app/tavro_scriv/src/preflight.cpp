#include "tavro_scriv/preflight.hpp"

#include "text_utils.hpp"

#include <algorithm>

namespace tavro::scriv {
namespace {

constexpr std::size_t kMaxPaths = 50;

struct CodeInfo {
  const char* name;
  PreflightSeverity severity;
};

CodeInfo infoOf(PreflightCode code) {
  using S = PreflightSeverity;
  switch (code) {
    case PreflightCode::scrivxMissing: return {"scrivxMissing", S::blocker};
    case PreflightCode::zippedProject: return {"zippedProject", S::blocker};
    case PreflightCode::preScrivxProject: return {"preScrivxProject", S::blocker};
    case PreflightCode::multipleScrivx: return {"multipleScrivx", S::blocker};
    case PreflightCode::scrivxUnreadable: return {"scrivxUnreadable", S::blocker};
    case PreflightCode::notAScrivenerProject: return {"notAScrivenerProject", S::blocker};
    case PreflightCode::binderMissing: return {"binderMissing", S::blocker};
    case PreflightCode::mobileBinderMissing: return {"mobileBinderMissing", S::blocker};
    case PreflightCode::unsupportedFormatVersion: return {"unsupportedFormatVersion", S::blocker};
    case PreflightCode::userLock: return {"userLock", S::warning};
    case PreflightCode::syncConflicts: return {"syncConflicts", S::warning};
    case PreflightCode::cloudPlaceholders: return {"cloudPlaceholders", S::warning};
    case PreflightCode::legacyFormat: return {"legacyFormat", S::warning};
    case PreflightCode::layoutMismatch: return {"layoutMismatch", S::warning};
    case PreflightCode::mobileStub: return {"mobileStub", S::warning};
    case PreflightCode::pendingMobileChanges: return {"pendingMobileChanges", S::warning};
    case PreflightCode::encodingFallback: return {"encodingFallback", S::warning};
    case PreflightCode::duplicateIds: return {"duplicateIds", S::warning};
    case PreflightCode::missingRootFolder: return {"missingRootFolder", S::warning};
    case PreflightCode::missingContent: return {"missingContent", S::warning};
    case PreflightCode::missingMedia: return {"missingMedia", S::warning};
    case PreflightCode::unreadableContent: return {"unreadableContent", S::warning};
    case PreflightCode::unknownItemTypes: return {"unknownItemTypes", S::warning};
    case PreflightCode::largeProject: return {"largeProject", S::warning};
    case PreflightCode::attachments: return {"attachments", S::info};
    case PreflightCode::orphanDataFolders: return {"orphanDataFolders", S::info};
    case PreflightCode::searchIndexStale: return {"searchIndexStale", S::info};
    case PreflightCode::unknownXml: return {"unknownXml", S::info};
    case PreflightCode::linksLeftOut: return {"linksLeftOut", S::warning};
    case PreflightCode::beyondBounds: return {"beyondBounds", S::blocker};
  }
  return {"?", S::info};
}

std::vector<PreflightIssue> withSeverity(const std::vector<PreflightIssue>& issues, PreflightSeverity severity) {
  std::vector<PreflightIssue> out;
  std::copy_if(issues.begin(), issues.end(), std::back_inserter(out),
               [&](const PreflightIssue& issue) { return issue.severity() == severity; });
  return out;
}

std::optional<std::string> nonEmptyEntry(const std::map<std::string, std::string>& entries, const char* key) {
  const auto it = entries.find(key);
  if (it == entries.end() || it->second.empty()) return std::nullopt;
  return it->second;
}

}  // namespace

const char* toString(PreflightSeverity severity) {
  switch (severity) {
    case PreflightSeverity::blocker: return "blocker";
    case PreflightSeverity::warning: return "warning";
    case PreflightSeverity::info: return "info";
  }
  return "?";
}

const char* toString(PreflightCode code) { return infoOf(code).name; }
PreflightSeverity severityOf(PreflightCode code) { return infoOf(code).severity; }

const char* toString(LockAssessment assessment) {
  return assessment == LockAssessment::likelyStale ? "likelyStale" : "possiblyOpen";
}

std::string PreflightIssue::toString() const {
  return std::string(scriv::toString(severity())) + "/" + scriv::toString(code) + ": " + message;
}

std::vector<PreflightIssue> PreflightReport::blockers() const {
  return withSeverity(issues, PreflightSeverity::blocker);
}
std::vector<PreflightIssue> PreflightReport::warnings() const {
  return withSeverity(issues, PreflightSeverity::warning);
}
bool PreflightReport::ok() const { return blockers().empty(); }

bool PreflightReport::has(PreflightCode code) const {
  return std::any_of(issues.begin(), issues.end(), [&](const PreflightIssue& issue) { return issue.code == code; });
}

std::string PreflightReport::toString() const {
  if (issues.empty()) return "PreflightReport(clean)";
  std::string out = "PreflightReport(\n  ";
  for (std::size_t i = 0; i < issues.size(); ++i) out += (i ? "\n  " : "") + issues[i].toString();
  return out + ")";
}

void PreflightIssues::add(PreflightCode code, std::string message, std::vector<std::string> paths,
                          PreflightDetail detail) {
  if (paths.size() > kMaxPaths) {
    detail["totalPaths"] = static_cast<std::int64_t>(paths.size());
    paths.resize(kMaxPaths);
  }
  issues_.push_back(PreflightIssue{code, std::move(message), std::move(paths), std::move(detail)});
}

ScrivLockInfo ScrivLockInfo::parse(std::string_view text) {
  ScrivLockInfo info;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    const std::string line = trim(text.substr(start, end - start));
    start = end + ((end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ? 2 : 1);
    if (line.empty() || line[0] == '[' || line[0] == ';' || line[0] == '#') continue;
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos || equals == 0) continue;
    info.entries[trim(std::string_view(line).substr(0, equals))] = trim(std::string_view(line).substr(equals + 1));
  }
  return info;
}

std::optional<std::string> ScrivLockInfo::projectPath() const { return nonEmptyEntry(entries, "project_path"); }
std::optional<std::string> ScrivLockInfo::host() const { return nonEmptyEntry(entries, "host"); }

std::optional<std::string> ScrivLockInfo::projectName() const {
  const auto path = projectPath();
  if (!path) return std::nullopt;
  std::optional<std::string> last;
  std::size_t start = 0;
  while (start < path->size()) {
    const std::size_t end = std::min(path->find_first_of("/\\", start), path->size());
    if (end > start) last = path->substr(start, end - start);
    start = end + 1;
  }
  return last;
}

}  // namespace tavro::scriv
