#pragma once

#include <tavro_platform/async/stream.hpp>
#include <tavro_platform/async/task.hpp>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// Speech to text: the engines dictation listens with and the registry that
// chooses one. Only the placeholder engine exists so far; on-device engines
// join the registry when their models can be installed.
namespace tavro::services {

enum class DictationEngineState { idle, starting, listening, unavailable };

struct DictationSegment {
  std::string id;
  std::string text;
  bool isFinal = false;
  bool operator==(const DictationSegment&) const = default;
};

class DictationException : public std::runtime_error {
 public:
  DictationException(const std::string& message, bool permissionDenied, bool needsModel)
      : std::runtime_error(message), permissionDenied_(permissionDenied), needsModel_(needsModel) {}
  bool permissionDenied() const { return permissionDenied_; }
  bool needsModel() const { return needsModel_; }

 private:
  bool permissionDenied_;
  bool needsModel_;
};

class DictationEngine {
 public:
  virtual ~DictationEngine() = default;
  virtual std::string id() const = 0;
  virtual std::string label() const = 0;
  virtual DictationEngineState state() const = 0;
  virtual platform::Stream<DictationEngineState> states() const = 0;
  virtual platform::Stream<DictationSegment> segments() const = 0;
  virtual platform::Task<void> prepare() = 0;
  virtual void setVocabulary(std::vector<std::string> words) = 0;
  virtual platform::Task<void> start() = 0;
  virtual platform::Task<void> stop() = 0;
  virtual void setPrecedingText(std::string text) = 0;
};

class DictationEngineRegistry {
 public:
  static constexpr const char* kDefaultId = "system";

  explicit DictationEngineRegistry(std::vector<std::shared_ptr<DictationEngine>> engines);

  // Engine ids, most preferred first.
  std::vector<std::string> preferenceOrder;

  // The chosen id when it names a registered engine, else the first
  // preferred one that does, else "system".
  std::string choose(const std::string& chosenId) const;
  // None for an id nobody registered.
  std::shared_ptr<DictationEngine> engine(const std::string& id) const;
  // Every registered engine, in the order of their ids.
  std::vector<std::shared_ptr<DictationEngine>> engines() const;

 private:
  std::map<std::string, std::shared_ptr<DictationEngine>> engines_;
};

}  // namespace tavro::services
