#pragma once

#include <string_view>

// How much the AI may do, what a typed request asks for, and whether a
// suggested paragraph only corrects the old one.
namespace tavro::ai {

// In this order; code compares modes by it.
enum class AiModePolicy { off, editing, full };

enum class RequestKind { paragraph, projectWide, needsFullAi };

// The request asks the model to write prose.
bool isGenerativeRequest(std::string_view request);
bool isFuzzRequest(std::string_view request);
RequestKind classifyRequest(std::string_view request, AiModePolicy mode);

// The new text only corrects the old: spelling, punctuation, names,
// pronouns and agreement, and no more than half of the words.
bool isMechanicalEdit(std::u16string_view oldText, std::u16string_view newText);

}  // namespace tavro::ai
