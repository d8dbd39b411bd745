#pragma once

#include <tavro_platform/async/stream.hpp>
#include <tavro_platform/async/task.hpp>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// Speech to text: the contract between dictation and the engines that
// recognise speech, and the registry that holds every engine of the process
// and picks the one to use.
namespace tavro::dictation {

enum class EngineState { idle, preparing, ready, listening, error, permissionDenied, unavailable };

// "EngineState.listening" and so on.
std::string toString(EngineState state);

// One piece of recognised text. Partials of a line carry the line's id and
// are replaced by later segments of the same id; the final one settles it.
struct DictationSegment {
  std::string id;
  std::string text;
  bool isFinal = false;
  bool operator==(const DictationSegment&) const = default;
};

// "DictationSegment(m1a, final, "Hello")".
std::string toString(const DictationSegment& segment);

struct EngineCapabilities {
  bool onDevice = false;
  bool operator==(const EngineCapabilities&) const = default;
};

// The one error type of the engines; the flags steer what dictation offers.
class DictationException : public std::runtime_error {
 public:
  explicit DictationException(const std::string& message, bool permissionDenied = false, bool needsModel = false)
      : std::runtime_error("DictationException: " + message),
        message_(message),
        permissionDenied_(permissionDenied),
        needsModel_(needsModel) {}
  const std::string& message() const { return message_; }
  bool permissionDenied() const { return permissionDenied_; }
  bool needsModel() const { return needsModel_; }

 private:
  std::string message_;
  bool permissionDenied_;
  bool needsModel_;
};

// An engine that fits what it recognises to the text before the caret.
class PrecedingTextAware {
 public:
  virtual ~PrecedingTextAware() = default;
  virtual void setPrecedingText(std::string text) = 0;
};

class DictationEngine {
 public:
  virtual ~DictationEngine() = default;
  virtual std::string id() const = 0;
  virtual std::string label() const = 0;
  virtual EngineState state() const = 0;
  // One event per change of state.
  virtual platform::Stream<EngineState> states() const = 0;
  // Recognised text; failures while listening arrive as DictationException
  // error events.
  virtual platform::Stream<DictationSegment> segments() const = 0;
  virtual EngineCapabilities capabilities() const = 0;
  // Each fails with DictationException.
  virtual platform::Task<void> prepare() = 0;
  // The names recognition should favour; replaces the previous list.
  virtual platform::Task<void> setVocabulary(std::vector<std::string> words) = 0;
  // Prepares first when needed; does nothing while listening.
  virtual platform::Task<void> start() = 0;
  // Recognises what is still buffered and emits it as final first.
  virtual platform::Task<void> stop() = 0;
};

// Every engine of the process under its id. Lives as long as the process.
class DictationEngineRegistry {
 public:
  static constexpr const char* kSystemId = "system";

  // A later engine with an id already present takes the earlier one's place.
  // The engine "system" must be among them.
  explicit DictationEngineRegistry(std::vector<std::shared_ptr<DictationEngine>> engines);

  // In registration order.
  const std::vector<std::shared_ptr<DictationEngine>>& engines() const { return engines_; }
  DictationEngine& system() const;
  // None for an id nobody registered.
  std::shared_ptr<DictationEngine> find(const std::string& id) const;

  // An explicit choice that goes before the preference order.
  std::optional<std::string> chosen;
  // Engine ids, most preferred first.
  std::vector<std::string> preferred;

  // The chosen engine, else the first preferred one registered, else the
  // system engine.
  std::shared_ptr<DictationEngine> choose() const;
  // The engine to switch to after engine failed: the system engine while it
  // is usable and engine is not itself; otherwise none.
  std::shared_ptr<DictationEngine> fallbackFor(const DictationEngine& engine) const;

 private:
  std::vector<std::shared_ptr<DictationEngine>> engines_;
  std::shared_ptr<DictationEngine> system_;
};

}  // namespace tavro::dictation
