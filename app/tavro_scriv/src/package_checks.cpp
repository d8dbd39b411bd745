#include "package_checks.hpp"

#include "casing.hpp"
#include "tavro_rtf/document.hpp"
#include "tavro_scriv/scrivx_reader.hpp"
#include "tavro_scriv/text_decoding.hpp"
#include "text_utils.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <set>

namespace tavro::scriv {
namespace {

using platform::Task;

std::string count(std::size_t n) { return std::to_string(n); }

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? std::string(separator) : "") + parts[i];
  return out;
}

void addCount(PreflightCounts& counts, const std::string& name) {
  const auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& entry) { return entry.first == name; });
  if (it != counts.end()) {
    ++it->second;
  } else {
    counts.emplace_back(name, 1);
  }
}

bool isDigits(std::string_view text, std::size_t at, std::size_t n) {
  if (at + n > text.size()) return false;
  return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(at), text.begin() + static_cast<std::ptrdiff_t>(at + n),
                     [](char c) { return c >= '0' && c <= '9'; });
}

// Both stat results present and the first strictly later than the second.
Task<bool> isNewer(ScrivStorage& storage, std::string path, std::string than) {
  const auto first = co_await storage.stat(path);
  const auto second = co_await storage.stat(than);
  co_return first&& second && first->modified > second->modified;
}

Task<> checkLock(CheckContext c) {
  const auto path = c.index.resolve("Files/user.lock");
  if (!path) co_return;
  const auto bytes = co_await readBoundedFile(c.storage, *path, kMaxSideFileBytes);
  const ScrivLockInfo lock = ScrivLockInfo::parse(bytes ? decodeText(*bytes).text : std::string());
  const std::string host = lock.host().value_or("another computer");
  const auto lockedName = lock.projectName();
  const bool stale = lockedName && *lockedName != c.projectName;
  const std::string message =
      stale ? "Scrivener left a lock from \"" + lock.projectPath().value_or("") + "\" on " + host +
                  ". This copy has a different name, so the lock is probably left over from a copy or a crash. "
                  "Tavro opens it read-only and never removes the lock."
            : "Open on " + host +
                  " (or left over from a crash). Scrivener writes no time or process into its lock, so Tavro "
                  "cannot tell which. Close the project in Scrivener on " +
                  host + " and let sync finish; Tavro opens it read-only meanwhile and never removes the lock.";
  c.issues.add(
      PreflightCode::userLock, message, {*path},
      {{"assessment", stale ? LockAssessment::likelyStale : LockAssessment::possiblyOpen}, {"lock", lock.entries}});
}

Task<> checkPendingMobileChanges(CheckContext c) {
  if (c.layout == ScrivLayout::mobile) co_return;
  std::vector<std::string> paths;
  if (!c.index.filesUnder("Mobile").empty()) paths.push_back("Mobile/");
  const auto mob = c.index.resolve("Files/binder.mob");
  bool newerMob = false;
  if (mob) newerMob = co_await isNewer(c.storage, *mob, c.scrivxPath);
  if (paths.empty() && !newerMob) co_return;
  if (mob) paths.push_back(*mob);
  c.issues.add(PreflightCode::pendingMobileChanges,
               "This project has changes from Scrivener for iOS that the desktop has not merged yet. Open it in "
               "desktop Scrivener first; until then Tavro shows it without those changes, read-only.",
               paths);
}

void checkDuplicateIds(const CheckContext& c) {
  std::vector<std::string> order;
  std::map<std::string, int> seen;
  for (const ScrivItemPtr& item : c.project.allItems()) {
    const std::string id = upperCase(item->id());
    if (++seen[id] == 2) order.push_back(id);
  }
  if (order.empty()) return;
  c.issues.add(PreflightCode::duplicateIds, count(order.size()) + " binder item id(s) appear more than once.", {},
               {{"ids", order}});
}

void checkRootFolders(const CheckContext& c) {
  std::vector<std::string> missing;
  if (!c.project.draftFolder()) missing.push_back("Draft");
  if (!c.project.researchFolder()) missing.push_back("Research");
  if (!c.project.trashFolder()) missing.push_back("Trash");
  if (missing.empty()) return;
  c.issues.add(PreflightCode::missingRootFolder, "The binder has no " + joined(missing, ", ") + " folder.", {},
               {{"missing", missing}});
}

void checkItemTypes(const CheckContext& c) {
  PreflightCounts unknown;
  PreflightCounts attachments;
  std::vector<std::string> missingMedia;
  std::int64_t attachmentCount = 0;
  for (const ScrivItemPtr& item : c.project.allItems()) {
    if (!item->type.isKnown()) addCount(unknown, item->type.name);
    if (!item->type.isAttachment()) continue;
    addCount(attachments, item->type.name);
    ++attachmentCount;
    if (item->files && item->files->media && !item->files->media->exists)
      missingMedia.push_back(item->files->media->path);
  }
  if (!unknown.empty()) {
    std::vector<std::string> names;
    for (const auto& [name, n] : unknown) names.push_back(escapedForSentence(name));
    c.issues.add(PreflightCode::unknownItemTypes,
                 "Some binder items have types Tavro does not know (" + joined(names, ", ") +
                     "). They are shown as plain items and kept exactly as they are.",
                 {}, {{"types", unknown}});
  }
  if (!attachments.empty()) {
    c.issues.add(PreflightCode::attachments,
                 std::to_string(attachmentCount) +
                     " PDF, picture, web page or other file item(s) stay in Scrivener: Tavro can’t hold files "
                     "like these yet, so each becomes a note that says where it is.",
                 {}, {{"types", attachments}});
  }
  if (!missingMedia.empty()) {
    c.issues.add(PreflightCode::missingMedia,
                 count(missingMedia.size()) + " attachment file(s) are missing; sync may not have finished.",
                 missingMedia);
  }
}

Task<> checkReadableContent(CheckContext c) {
  std::vector<std::string> unreadable;
  for (const ScrivItemPtr& item : c.project.allItems()) {
    if (!item->files) continue;
    const std::array<ScrivFileRef, 2> files = {item->files->content, item->files->notes};
    for (const ScrivFileRef& file : files) {
      if (!file.exists) continue;
      auto reading = readDocumentFile(c.storage, file.path);
      const auto bytes = co_await reading;
      if (!bytes || !looksLikeRtf(*bytes)) unreadable.push_back(file.path);
    }
  }
  if (unreadable.empty()) co_return;
  c.issues.add(
      PreflightCode::unreadableContent,
      count(unreadable.size()) + " document file(s) are not readable RTF (empty, cut short, or not downloaded).",
      unreadable);
}

void checkOrphanFolders(const CheckContext& c) {
  if (c.layout == ScrivLayout::docs) return;
  std::set<std::string> uuids;
  for (const ScrivItemPtr& item : c.project.allItems()) {
    if (item->uuid) uuids.insert(upperCase(*item->uuid));
  }
  std::vector<std::string> orphans;
  for (const std::string& folder :
       c.index.directChildDirs(c.layout == ScrivLayout::mobile ? "Mobile/Data" : "Files/Data")) {
    if (!uuids.contains(upperCase(folder.substr(folder.rfind('/') + 1)))) orphans.push_back(folder);
  }
  if (orphans.empty()) return;
  c.issues.add(PreflightCode::orphanDataFolders,
               count(orphans.size()) + " data folder(s) belong to no binder item and are ignored.", orphans);
}

void checkUnknownXml(const CheckContext& c) {
  std::vector<std::string> rootElements;
  for (const SpanElementPtr& element : c.project.unknownElements()) rootElements.push_back(element->name());
  std::set<std::string> itemElements;
  for (const ScrivItemPtr& item : c.project.allItems()) {
    for (const SpanElementPtr& element : item->unknownElements()) itemElements.insert(element->name());
    for (const SpanElementPtr& element : item->unknownMetaData()) itemElements.insert("MetaData/" + element->name());
  }
  std::vector<std::string> rootAttributes;
  for (const SpanAttribute& attribute : c.project.unknownAttributes()) rootAttributes.push_back(attribute.name);
  if (rootElements.empty() && itemElements.empty() && rootAttributes.empty()) return;
  std::vector<std::string> sortedItemElements(itemElements.begin(), itemElements.end());
  sortByCodeUnits(sortedItemElements);
  c.issues.add(
      PreflightCode::unknownXml, "The binder file has elements Tavro does not know; they are kept exactly as written.",
      {}, {{"rootElements", rootElements}, {"itemElements", sortedItemElements}, {"rootAttributes", rootAttributes}});
}

Task<> checkSize(CheckContext c) {
  std::int64_t bytes = 0;
  for (const std::string& path : c.index.paths()) {
    if (const auto stat = co_await c.storage.stat(path)) bytes += stat->size;
  }
  const auto items = static_cast<std::int64_t>(c.project.flattened().size());
  if (items <= c.options.itemLimit && bytes <= c.options.byteLimit) co_return;
  char megabytes[64];
  std::snprintf(megabytes, sizeof megabytes, "%.1f", static_cast<double>(bytes) / 1048576.0);
  c.issues.add(PreflightCode::largeProject,
               "This is a large project (" + std::to_string(items) + " items, " + megabytes +
                   " MB). Opening and importing will take longer and use more storage.",
               {}, {{"items", items}, {"bytes", bytes}});
}

}  // namespace

bool isSyncConflictName(std::string_view name) {
  const std::string lowered = lowerCase(name);
  if (lowered.find("conflicted copy") != std::string::npos || lowered.find("[conflict]") != std::string::npos) {
    return true;
  }
  constexpr std::string_view kMarker = ".sync-conflict-";
  for (std::size_t at = lowered.find(kMarker); at != std::string::npos; at = lowered.find(kMarker, at + 1)) {
    const std::size_t digits = at + kMarker.size();
    if (isDigits(lowered, digits, 8) && digits + 8 < lowered.size() && lowered[digits + 8] == '-' &&
        isDigits(lowered, digits + 9, 6)) {
      return true;
    }
  }
  return false;
}

bool looksLikeRtf(const Bytes& bytes) { return rtf::findRtfStart(bytes).has_value(); }

Task<> runSearchIndexChecks(CheckContext c) {
  const auto path = c.index.resolve(c.layout == ScrivLayout::mobile ? "Mobile/search.indexes" : "Files/search.indexes");
  if (!path) co_return;
  const auto bytes = co_await readBoundedFile(c.storage, *path);
  if (!bytes) co_return;
  std::optional<SpanDocument> document;
  try {
    document = SpanDocument::parse(decodeText(*bytes).text);
  } catch (const SpanXmlException&) {
    co_return;
  }
  if (co_await isNewer(c.storage, c.project.binderPath(), *path)) {
    c.issues.add(PreflightCode::searchIndexStale,
                 "Scrivener's search index is older than the binder; it is only used as a hint.", {*path});
  }
  std::vector<std::string> missing;
  const SpanElementPtr documents = document->root->child("Documents");
  for (const SpanElementPtr& entry : documents ? documents->childrenNamed("Document") : std::vector<SpanElementPtr>{}) {
    const auto id = entry->attr("ID");
    const auto text = entry->childText("Text");
    if (!id || !text || trim(*text).empty()) continue;
    const ScrivItemPtr item = c.project.itemById(*id);
    if (!item || item->type.isAttachment() || !item->files || item->files->content.exists) continue;
    if (item->files->folder && c.index.contains(*item->files->folder + "/.content.rtf.icloud")) continue;
    missing.push_back(item->files->content.path);
  }
  if (missing.empty()) co_return;
  c.issues.add(PreflightCode::missingContent,
               count(missing.size()) +
                   " document(s) had text when Scrivener last indexed them, but their files are missing. Sync probably "
                   "has not finished; wait for it, then reopen.",
               missing);
}

Task<> runPackageChecks(CheckContext c) {
  co_await checkLock(c);
  co_await checkPendingMobileChanges(c);
  checkDuplicateIds(c);
  checkRootFolders(c);
  checkItemTypes(c);
  if (c.options.checkSearchIndex) co_await runSearchIndexChecks(c);
  if (c.options.checkContent) co_await checkReadableContent(c);
  checkOrphanFolders(c);
  checkUnknownXml(c);
  co_await checkSize(c);
}

}  // namespace tavro::scriv
