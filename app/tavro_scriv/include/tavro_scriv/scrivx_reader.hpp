#pragma once

#include "tavro_scriv/model.hpp"
#include "tavro_scriv/text_decoding.hpp"
#include "tavro_scriv/xml_tree.hpp"

#include <optional>
#include <stdexcept>
#include <string>

// Reads the Scrivener vocabulary of a binder file (.scrivx, or
// Mobile/binder.mob) into a project model. Both binder formats, Scrivener
// 1/2 (numeric IDs) and 3 (UUIDs), follow the same rules.
namespace tavro::scriv {

enum class ScrivxProblem { malformedXml, noBinder, notAScrivenerProject };
const char* toString(ScrivxProblem problem);

class ScrivxException : public std::runtime_error {
 public:
  ScrivxException(ScrivxProblem problem, std::string message);
  ScrivxProblem problem() const { return problem_; }
  const std::string& message() const { return message_; }

 private:
  ScrivxProblem problem_;
  std::string message_;
};

class ScrivxParser {
 public:
  // Fails with malformedXml, whose message is the tree's own error text.
  static SpanDocument parseDocument(const std::string& text);
  // The desktop stub of a project made on iOS.
  static bool isMobileStub(const SpanDocument& document);
  // Fails with notAScrivenerProject or noBinder; malformed values inside a
  // well-formed binder never fail, they are absent or skipped. Items come
  // without files; the package opener attaches them.
  static ScrivProject parse(const SpanDocument& document, const std::string& binderPath, ScrivLayout layout,
                            const std::optional<SpanDocument>& stubDocument,
                            const std::optional<std::string>& versionText);
};

}  // namespace tavro::scriv
