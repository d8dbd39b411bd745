#pragma once

#include "tavro_scriv/xml_tree.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// One Scrivener project as read from its binder file. Read-only: every item
// keeps the element it came from, so nothing the model does not understand
// is lost.
namespace tavro::scriv {

// Stored in the import record, so the names are fixed words.
enum class ScrivLayout { data, docs, mobile };
const char* toString(ScrivLayout layout);

struct ScrivColor {
  double red = 0;
  double green = 0;
  double blue = 0;

  // Three numbers separated by white space (more are ignored); else absent.
  static std::optional<ScrivColor> parse(const std::optional<std::string>& text);
  bool operator==(const ScrivColor&) const = default;
};

struct ScrivLabel {
  std::int64_t id = 0;
  std::string title;
  std::optional<ScrivColor> color;
};

struct ScrivLabelSettings {
  std::optional<std::string> title;
  std::optional<std::int64_t> defaultId;
  std::vector<ScrivLabel> labels;
};

struct ScrivKeyword {
  std::string id;
  std::string title;
  std::optional<ScrivColor> color;
  std::vector<ScrivKeyword> children;
};

struct ScrivMetaDataField {
  std::string id;
};

struct ScrivTarget {
  std::optional<std::int64_t> value;
  std::optional<std::string> type;
};

struct ScrivProjectTargets {
  std::optional<ScrivTarget> draft;
  std::optional<ScrivTarget> session;
};

struct ScrivItemType {
  std::string name;

  bool isKnown() const;
  bool isAttachment() const;  // PDF, Image, WebArchive, Other
  bool operator==(const ScrivItemType&) const = default;
};

struct ScrivFileRef {
  std::string path;  // the expected path when the file is missing
  bool exists = false;

  std::string toString() const;
  bool operator==(const ScrivFileRef&) const = default;
};

struct ScrivItemFiles {
  std::optional<std::string> folder;
  ScrivFileRef content;
  ScrivFileRef notes;
  ScrivFileRef synopsis;
  ScrivFileRef comments;
  std::optional<ScrivFileRef> media;
  std::vector<std::string> snapshots;
};

struct ScrivItem;
using ScrivItemPtr = std::shared_ptr<const ScrivItem>;

// Ordered text map in file order; a repeated key keeps its first place and
// its last value.
using OrderedTextMap = std::vector<std::pair<std::string, std::string>>;
void setOrdered(OrderedTextMap& map, std::string key, std::string value);

struct ScrivItem {
  SpanElementPtr element;
  ScrivItemType type;
  std::optional<std::string> uuid;
  std::optional<std::string> numericId;
  std::optional<std::string> title;
  std::optional<std::string> created;
  std::optional<std::string> modified;
  std::optional<bool> includeInCompile;
  std::optional<std::int64_t> labelId;
  std::optional<std::int64_t> statusId;
  std::optional<std::string> icon;
  std::optional<std::string> fileExtension;
  std::optional<std::string> sectionType;
  std::vector<std::string> keywordIds;
  OrderedTextMap customMetadata;
  std::optional<ScrivTarget> target;
  std::vector<ScrivItemPtr> children;
  std::optional<ScrivItemFiles> files;
  std::optional<std::string> synopsis;
  // The synopsis file is longer than a synopsis is read: it was left unread.
  bool synopsisTooLong = false;

  // The UUID, else "ID:" and the numeric id ("ID:null" without either).
  std::string id() const;
  std::vector<SpanElementPtr> unknownElements() const;
  std::vector<SpanElementPtr> unknownMetaData() const;
  std::optional<std::string> defaultChildTemplateId() const;
  bool isScript() const;
  ScrivItem withFiles(std::optional<ScrivItemFiles> newFiles, std::optional<std::string> newSynopsis,
                      std::vector<ScrivItemPtr> newChildren) const;
  std::string toString() const;
};

struct ScrivItemAt {
  ScrivItemPtr item;
};

struct ScrivProjectParts {
  SpanDocument document;
  std::optional<SpanDocument> stubDocument;
  std::string binderPath;
  ScrivLayout layout = ScrivLayout::data;
  std::vector<ScrivItemPtr> binder;
  ScrivLabelSettings labelSettings;
  ScrivLabelSettings statusSettings;
  std::vector<ScrivKeyword> keywords;
  std::vector<ScrivMetaDataField> metaDataFields;
  std::optional<ScrivProjectTargets> targets;
  OrderedTextMap properties;
  std::optional<std::string> versionText;
};

class ScrivProject {
 public:
  explicit ScrivProject(ScrivProjectParts parts);

  const SpanDocument& document() const { return parts_.document; }
  const std::optional<SpanDocument>& stubDocument() const { return parts_.stubDocument; }
  const std::string& binderPath() const { return parts_.binderPath; }
  ScrivLayout layout() const { return parts_.layout; }
  const std::vector<ScrivItemPtr>& binder() const { return parts_.binder; }
  const ScrivLabelSettings& labelSettings() const { return parts_.labelSettings; }
  const ScrivLabelSettings& statusSettings() const { return parts_.statusSettings; }
  const std::vector<ScrivKeyword>& keywords() const { return parts_.keywords; }
  const std::vector<ScrivMetaDataField>& metaDataFields() const { return parts_.metaDataFields; }
  const std::optional<ScrivProjectTargets>& targets() const { return parts_.targets; }
  const OrderedTextMap& properties() const { return parts_.properties; }
  const std::optional<std::string>& versionText() const { return parts_.versionText; }

  // Every item, depth first, parents before children.
  const std::vector<ScrivItemAt>& flattened() const { return flattened_; }
  std::vector<ScrivItemPtr> allItems() const;
  ScrivItemPtr draftFolder() const;
  ScrivItemPtr researchFolder() const;
  ScrivItemPtr trashFolder() const;
  std::optional<std::string> modified() const;
  std::optional<std::string> creator() const;
  std::optional<std::string> fileFormatVersion() const;
  std::optional<std::string> identifier() const;
  std::optional<std::string> templateFolderUuid() const;
  // 2 for the Scrivener 1 and 2 format (Version "1."), else 3.
  int scrivenerGeneration() const;
  std::vector<std::string> keywordTitlesOf(const ScrivItem& item) const;
  std::vector<SpanAttribute> unknownAttributes() const;
  std::vector<SpanElementPtr> unknownElements() const;
  // By id, without regard to case; the first of repeated ids wins.
  ScrivItemPtr itemById(std::string_view id) const;

  // A copy with another binder (the same items with their files attached).
  ScrivProject withBinder(std::vector<ScrivItemPtr> binder) const;

 private:
  ScrivItemPtr topLevelOfType(std::string_view type) const;

  ScrivProjectParts parts_;
  std::vector<ScrivItemAt> flattened_;
  std::unordered_map<std::string, std::size_t> byId_;
  std::unordered_map<std::string, std::string> keywordTitleById_;
};

}  // namespace tavro::scriv
