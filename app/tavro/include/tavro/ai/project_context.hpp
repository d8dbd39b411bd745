#pragma once

#include <tavro/data/project_session.hpp>
#include <tavro_ai/context.hpp>
#include <tavro_ai/humaniser.hpp>
#include <tavro_ai/scope.hpp>
#include <tavro_format/codex_entry.hpp>
#include <tavro_format/document_text.hpp>
#include <tavro_format/project_folder.hpp>
#include <tavro_format/structure.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the AI reads of the open project: the context of a paragraph, the
// style notes, and the small rules about ids, scopes and what is kept out
// of the AI.
namespace tavro::ai {

// A document by id: a binder node id, "note:" + a plan note id or
// "codex:" + a codex entry id.
using DocumentReader = std::function<platform::Task<format::DocumentText>(std::string docId)>;

bool isNoteUuid(std::string_view id);
std::string noteIdOf(std::string_view id);
bool isCodexUuid(std::string_view id);
std::string codexIdOf(std::string_view id);

// The plain text of each paragraph, in order, untrimmed.
std::vector<std::string> aiParagraphs(const format::DocumentText& document);
// The node or one of its ancestors is flagged; an unknown node is not.
bool keptOutOfAi(const format::Structure& structure, const std::string& nodeId);
Scope resolveScope(const format::Structure& structure, ScopeKind kind, const std::optional<std::string>& docId,
                   bool includePlan);

// The plan notes that describe the style, in index order.
platform::Task<std::vector<format::PlanNoteRef>> styleNotes(format::ProjectFolder& folder);
// Their non-blank texts joined by a blank line, or none; of the folder
// held, though another project opens meanwhile.
platform::Task<std::optional<std::string>> styleText(std::shared_ptr<format::ProjectFolder> folder);

// The context source over the open project. Made for one assembly; it
// keeps nothing between reads.
class AppContextSource final : public ProjectContextSource {
 public:
  AppContextSource(data::ProjectSession& session, DocumentReader reader, std::shared_ptr<const Humaniser> rules,
                   bool humanising)
      : session_(session), reader_(std::move(reader)), rules_(std::move(rules)), humanising_(humanising) {}

  platform::Task<std::optional<std::string>> humanisingBlock(std::string family) override;
  platform::Task<std::optional<std::string>> styleReference() override;
  platform::Task<std::optional<std::string>> premise() override;
  platform::Task<std::vector<std::string>> synopses(std::string docId) override;
  platform::Task<std::vector<std::pair<std::string, std::string>>> planNotes() override;
  platform::Task<std::optional<std::string>> mindMap() override;
  platform::Task<std::vector<std::string>> paragraphsBefore(std::string docId, std::string paraId, int count) override;
  platform::Task<std::string> paragraph(std::string docId, std::string paraId) override;
  platform::Task<std::vector<NamedEntry>> codex() override;
  platform::Task<std::string> codexText(std::string entryId) override;

 private:
  // Throws NoProjectOpen.
  const format::Structure& structure() const;
  // The codex as read by this source's first codex read: one assembly
  // reads the files once, however many entries it names.
  platform::Task<std::shared_ptr<const std::vector<format::CodexEntry>>> readCodex();

  data::ProjectSession& session_;
  DocumentReader reader_;
  std::shared_ptr<const Humaniser> rules_;
  bool humanising_;
  std::shared_ptr<const std::vector<format::CodexEntry>> codex_;
};

// The mind map as an indented list, or none when it has fewer than two lines.
std::optional<std::string> mindMapOutline(const format::MindMapNode& root);

}  // namespace tavro::ai
