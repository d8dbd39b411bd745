#pragma once

#include <tavro/data/project_session.hpp>
#include <tavro/editor/changeset_model.hpp>
#include <tavro_ai/ai_mode.hpp>
#include <tavro_ai/tools/proposal.hpp>
#include <tavro_format/document_text.hpp>

#include <map>
#include <optional>
#include <string>
#include <vector>

// Turns a model's proposals into change-set items that fit the project as
// it is now, and says why each one that no longer fits was set aside.
namespace tavro::ai {

struct MappedProposals {
  std::vector<editor::ChangesetItem> items;
  std::vector<std::string> skipped;
};

class ProposalMapper {
 public:
  explicit ProposalMapper(data::ProjectSession& session) : session_(session) {}

  platform::Task<MappedProposals> map(std::vector<Proposal> proposals, AiModePolicy mode);

  // The paragraph an address names: by index when its hash fits, else the
  // first paragraph with that hash.
  static const format::Paragraph* resolve(const format::DocumentText& document, const std::string& address);

 private:
  struct Doc {
    std::string id;
    std::string path;
    std::string title;
    editor::ChangeLocation location;
    format::DocumentText text;
  };
  platform::Task<std::optional<Doc>> doc(std::string id);
  platform::Task<format::DocumentText> cachedText(std::string path);

  data::ProjectSession& session_;
  std::map<std::string, format::DocumentText> cache_;
};

}  // namespace tavro::ai
