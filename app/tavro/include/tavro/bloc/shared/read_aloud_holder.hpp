#pragma once

#include <tavro/editor/editor_ops.hpp>
#include <tavro_platform/async/stream.hpp>
#include <tavro_platform/async/task.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The read-aloud state holder as the write, contents and plan screens use
// it; the screens code against this interface, so their tests drive a
// double of it.
namespace tavro::bloc {

struct ReadAloudState {
  bool playing = false;
  std::optional<std::string> speaking;  // the codex id of who speaks now
  bool waiting = false;
  int index = 0;
  int total = 0;
  double rate = 1.0;  // 1.0 to 3.0
  std::string title;

  bool operator==(const ReadAloudState&) const = default;
};

// One page of a long reading: its document and the binder id that names it
// for the stored audio and the narration.
struct ReadAloudPage {
  std::shared_ptr<editor::EditorOps> ops;
  std::string docId;
};

// One page of a long reading, loaded only when reached; none skips it.
using PageLoader = std::function<platform::Task<std::optional<ReadAloudPage>>()>;

class ReadAloudHolder {
 public:
  virtual ~ReadAloudHolder() = default;
  virtual const ReadAloudState& readAloudState() const = 0;
  // Each new state, for views that follow it.
  virtual platform::Stream<ReadAloudState> readAloudStates() const = 0;

  // From the caret's paragraph, or from the start when nothing follows it.
  virtual void playDocument(std::shared_ptr<editor::EditorOps> ops, std::string docId, std::string title,
                            bool fromCaret = true) = 0;
  virtual void playPages(std::vector<PageLoader> pages, std::string title) = 0;
  // Speaks a text that is not blank with the narrator's voice.
  virtual void say(std::string text) = 0;
  // Held between 1.0 and 3.0.
  virtual void setRate(double rate) = 0;
  virtual void stop(std::shared_ptr<editor::EditorOps> ops) = 0;
};

}  // namespace tavro::bloc
