#pragma once

#include "tavro/audio/audiobook/audiobook_renderer.hpp"

#include <optional>
#include <set>
#include <string>
#include <utility>

namespace tavro::bloc {

// The background renderer as the audiobook waits for it and takes its audio.
class AudiobookPrerendered : public audio::AudiobookTakes {
 public:
  using Lines = std::set<std::pair<std::string, std::optional<std::string>>>;

  // How many of the (text, voice) lines have no stored audio.
  virtual platform::Task<int> missing(Lines lines) = 0;
  // On: render everything now, for the book; off: back to normal.
  virtual void wantAll(bool on) = 0;
  virtual bool passRunning() const = 0;
  virtual std::optional<std::string> problem() const = 0;
};

}  // namespace tavro::bloc
