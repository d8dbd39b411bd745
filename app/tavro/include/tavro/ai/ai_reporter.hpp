#pragma once

#include <tavro_ai/llm/tesseline.hpp>
#include <tavro_platform/async/task.hpp>

#include <string>

// Sends the author's report about an AI result.
namespace tavro::ai {

class AiReporter {
 public:
  virtual ~AiReporter() = default;
  // True when the report was accepted.
  virtual platform::Task<bool> report(std::string requestText, std::string note, ReportType type) = 0;
};

}  // namespace tavro::ai
