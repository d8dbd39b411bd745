#pragma once

#include "tavro/editor/editor_ops.hpp"
#include "tavro/editor/speaker_marks.hpp"
#include "tavro/editor/spoken_marks.hpp"

#include <tavro_format/document_text.hpp>
#include <tavro_format/structure.hpp>
#include <tavro_platform/async/task.hpp>

#include <memory>
#include <string>
#include <vector>

namespace tavro::data {
class ProjectSession;
}

namespace tavro::audio {

// Editor operations over a stored document with its speaker and spoken
// marks applied, for reading it without opening it in the editor. Every
// speaker in the spans counts as known, so all of them apply.
std::unique_ptr<editor::EditorOps> pageOps(const format::DocumentText& text, const std::u16string& sceneSeparator,
                                           const std::vector<editor::SpeakerSpan>& speakers,
                                           const std::vector<editor::SpokenSpan>& spoken);

// A binder document of the open project as pageOps gives it, read with its
// marks from the project folder; none for a node without a file. Fails with
// format::StateException "No project open" without a project.
platform::Task<std::unique_ptr<editor::EditorOps>> storedPageOps(data::ProjectSession& session,
                                                                 format::BinderNode node);

}  // namespace tavro::audio
