#pragma once

#include "tavro_platform/async/task.hpp"

#include <optional>
#include <string>
#include <utility>
#include <vector>

// The labelled pieces of the project sent with a paragraph request.
namespace tavro::ai {

// In this order; the order is significant.
enum class ContextKind {
  humanising,
  styleReference,
  premise,
  synopses,
  planNotes,
  mindMap,
  codex,
  outline,
  recentParagraphs,
  target
};

struct ContextBlock {
  ContextKind kind = ContextKind::target;
  std::string title;
  std::string text;
  bool operator==(const ContextBlock&) const = default;
};

// A codex entry as the name matcher sees it.
struct NamedEntry {
  std::string id;
  std::string name;
  std::vector<std::string> aliases;
  bool keepOutOfAi = false;
  bool isCharacter = false;

  std::vector<std::string> allNames() const;
};

// How the library reads the open project.
class ProjectContextSource {
 public:
  virtual ~ProjectContextSource() = default;
  virtual platform::Task<std::optional<std::string>> humanisingBlock(std::string family) = 0;
  virtual platform::Task<std::optional<std::string>> styleReference() = 0;
  virtual platform::Task<std::optional<std::string>> premise() = 0;
  virtual platform::Task<std::vector<std::string>> synopses(std::string docId) = 0;
  virtual platform::Task<std::vector<std::pair<std::string, std::string>>> planNotes() = 0;
  virtual platform::Task<std::optional<std::string>> mindMap() = 0;
  virtual platform::Task<std::vector<std::string>> paragraphsBefore(std::string docId, std::string paraId,
                                                                    int count) = 0;
  virtual platform::Task<std::string> paragraph(std::string docId, std::string paraId) = 0;
  virtual platform::Task<std::vector<NamedEntry>> codex() = 0;
  virtual platform::Task<std::string> codexText(std::string entryId) = 0;
};

class ContextAssembler {
 public:
  virtual ~ContextAssembler() = default;
  virtual platform::Task<std::vector<ContextBlock>> assemble(std::string docId, std::string family, std::string paraId,
                                                             int recent) = 0;
};

class DefaultContextAssembler final : public ContextAssembler {
 public:
  explicit DefaultContextAssembler(ProjectContextSource& source) : source_(source) {}
  platform::Task<std::vector<ContextBlock>> assemble(std::string docId, std::string family, std::string paraId,
                                                     int recent) override;

 private:
  ProjectContextSource& source_;
};

// The entries named in the text, in the order of their first mention.
std::vector<NamedEntry> detectNames(std::u16string_view text, const std::vector<NamedEntry>& entries);

// Capitalised words that recur mid-sentence at least 3 times and match no known name.
std::vector<std::u16string> unknownNameCandidates(std::u16string_view text, const std::vector<std::u16string>& known);

}  // namespace tavro::ai
