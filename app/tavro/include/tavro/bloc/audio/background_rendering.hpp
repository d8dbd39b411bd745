#pragma once

#include "tavro/bloc/audio/audio_prerenderer.hpp"

#include <tavro_platform/async/stream.hpp>
#include <tavro_platform/async/task.hpp>

#include <optional>
#include <string>

// The background renderer as the contents screen's rendering bar shows and
// steers it.
namespace tavro::bloc {

class BackgroundRendering {
 public:
  virtual ~BackgroundRendering() = default;

  virtual const PrerenderState& renderState() const = 0;
  virtual platform::Stream<PrerenderState> renderStates() const = 0;
  // Why it cannot run, or none.
  virtual std::optional<std::string> unavailable() = 0;
  virtual bool canStartNow() const = 0;
  virtual void startNow() = 0;
  virtual void pause() = 0;
  virtual void resume() = 0;
  // Deletes every stored take and starts over.
  virtual platform::Task<void> clearAll() = 0;
};

}  // namespace tavro::bloc
