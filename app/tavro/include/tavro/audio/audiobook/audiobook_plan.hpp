#pragma once

#include "tavro/audio/audiobook/audiobook_script.hpp"
#include "tavro/audio/voices/cast.hpp"

#include <tavro_platform/async/task.hpp>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavro::data {
class ProjectSession;
}

// The open project as the script of its audiobook: an opening section with
// the title and author, then a section per top-level folder or document of
// the front matter, the draft and the back matter, each opened by its
// heading. Documents are cut into the same segments, in the same voices, as
// reading aloud and the background renderer use, so their stored takes are
// found.
namespace tavro::audio {

// Fails with data::NoProjectOpen before reading anything when no project is
// open; failures to read a document pass unchanged. In titles-only mode a
// document with text is one placeholder line (empty text, 0.35 s) instead
// of its segments.
platform::Task<std::vector<AudiobookSection>> planAudiobook(data::ProjectSession& session, Cast cast,
                                                            bool titlesOnly = false);

// Every line of the titles-only plan that has text, in order: the book's
// title, the author line and the headings, as (text, voice) pairs the way
// the renderer will ask for them.
platform::Task<std::vector<std::pair<std::string, std::optional<std::string>>>> spokenTitles(
    data::ProjectSession& session, Cast cast);

}  // namespace tavro::audio
