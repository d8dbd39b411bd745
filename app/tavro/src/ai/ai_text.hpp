#pragma once

#include <tavro_format/document_text.hpp>

#include <string>
#include <string_view>
#include <vector>

// Text helpers shared by the AI service's readers of the project.
namespace tavro::ai::detail {

// Leading and trailing white space removed.
std::string trimmed(std::string_view text);
// Trailing white space removed.
std::string trimmedEnd(std::string_view text);
bool isBlank(std::string_view text);
std::string lowerTrimmed(std::string_view text);
// A document's plain text in UTF-8, paragraphs joined with "\n".
std::string plainText(const format::DocumentText& document);
std::string paragraphText(const format::Paragraph& paragraph);
std::string joined(const std::vector<std::string>& texts, std::string_view separator);

}  // namespace tavro::ai::detail
