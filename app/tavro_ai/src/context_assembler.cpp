#include "tavro_ai/context.hpp"
#include "tavro_platform/text/utf16.hpp"

namespace tavro::ai {
namespace {

std::string joined(const std::vector<std::string>& texts, const std::string& separator) {
  std::string text;
  for (std::size_t i = 0; i < texts.size(); ++i) text += (i > 0 ? separator : "") + texts[i];
  return text;
}

}  // namespace

std::vector<std::string> NamedEntry::allNames() const {
  std::vector<std::string> names{name};
  names.insert(names.end(), aliases.begin(), aliases.end());
  return names;
}

platform::Task<std::vector<ContextBlock>> DefaultContextAssembler::assemble(std::string docId, std::string family,
                                                                             std::string paraId, int recent) {
  std::vector<ContextBlock> blocks;
  if (auto rules = co_await source_.humanisingBlock(family)) {
    blocks.push_back({ContextKind::humanising, "Writing rules", *rules});
  }
  if (auto style = co_await source_.styleReference()) {
    blocks.push_back({ContextKind::styleReference, "Style reference", *style});
  }
  if (auto premise = co_await source_.premise()) blocks.push_back({ContextKind::premise, "Premise", *premise});
  const std::vector<std::string> synopses = co_await source_.synopses(docId);
  if (!synopses.empty()) blocks.push_back({ContextKind::synopses, "Synopses", joined(synopses, "\n")});
  for (auto& [title, text] : co_await source_.planNotes()) blocks.push_back({ContextKind::planNotes, title, text});
  if (auto mindMap = co_await source_.mindMap()) blocks.push_back({ContextKind::mindMap, "Mind map", *mindMap});

  const std::vector<std::string> before = co_await source_.paragraphsBefore(docId, paraId, recent);
  const std::string target = co_await source_.paragraph(docId, paraId);
  std::vector<NamedEntry> entries;
  for (auto& entry : co_await source_.codex()) {
    if (!entry.keepOutOfAi) entries.push_back(std::move(entry));
  }
  const std::string searched = joined(synopses, "\n") + "\n" + joined(before, "\n") + "\n" + target;
  for (const NamedEntry& entry : detectNames(platform::toUtf16(searched), entries)) {
    std::string text = co_await source_.codexText(entry.id);
    blocks.push_back({ContextKind::codex, entry.name, std::move(text)});
  }
  if (!before.empty()) blocks.push_back({ContextKind::recentParagraphs, "Recent paragraphs", joined(before, "\n\n")});
  blocks.push_back({ContextKind::target, "This paragraph", target});
  co_return blocks;
}

}  // namespace tavro::ai
