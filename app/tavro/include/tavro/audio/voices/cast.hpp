#pragma once

#include "tavro/audio/voices/narration.hpp"

#include <tavro_format/codex_entry.hpp>
#include <tavro_format/project_meta.hpp>
#include <tavro_format/structure.hpp>
#include <tavro_platform/async/task.hpp>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tavro::data {
class ProjectSession;
}

// What deciding who reads what needs from the open project, gathered once:
// the meta, the binder, the codex and which of the voices they name exist.
// Reading aloud, the background renderer and the audiobook all ask a Cast,
// so one text always gets the same voice and so the same stored audio.
namespace tavro::audio {

class VoiceLibraries;

// The engine this machine reads character lines with; none for the usual way.
using LineEngine = std::function<std::optional<std::string>()>;
std::optional<std::string> machineLineEngine();

struct Cast {
  format::ProjectMeta meta;
  format::Structure structure;
  std::vector<format::CodexEntry> codex;
  std::set<std::string> ownVoices;  // the voice ids named here that exist
  std::optional<std::string> lineEngine;

  // Fails with format::StateException "No project open" without a project.
  static platform::Task<Cast> of(data::ProjectSession& session, VoiceLibraries& libraries,
                                 LineEngine lineEngine = machineLineEngine);
  // Who reads the document (a binder node id, or another kind of id, or none).
  Narration at(const std::optional<std::string>& documentId) const;
};

// The narrating character: the first accepted narrated-by from the node up
// ("outside" means nobody), else the project's when it names a character.
std::optional<std::string> narratorOf(const format::ProjectMeta& meta, const format::Structure& structure,
                                      const std::vector<format::CodexEntry>& codex,
                                      const std::optional<std::string>& documentId);

platform::Task<Narration> narrationOf(data::ProjectSession& session, VoiceLibraries& libraries,
                                      std::optional<std::string> documentId);

// Up to 40 lines marked as the character's speech, without their quotes
// and trailing punctuation; none without an open project.
platform::Task<std::vector<std::string>> characterLines(data::ProjectSession& session, std::string speakerId);

// The longest line of 6 to 25 words (of all lines when none has that many),
// the first of equally long ones.
std::optional<std::string> lineToHear(const std::vector<std::string>& lines);

}  // namespace tavro::audio
