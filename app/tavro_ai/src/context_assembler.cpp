/*
 * Builds the context of a request about one paragraph as an ordered list of blocks, awaiting one
 * read of source_ after another. A read that gives no value or an empty list adds no block, while
 * the target is added even when empty and comes last. The synopses, the preceding paragraphs and
 * the target are read ahead of the codex, because the names found in them decide which entries'
 * texts are fetched.
 */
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

// The main name comes first, then the aliases in their stored order; an alias equal to the name is
// not dropped.
std::vector<std::string> NamedEntry::allNames() const {
  std::vector<std::string> names{name};
  names.insert(names.end(), aliases.begin(), aliases.end());
  return names;
}

platform::Task<std::vector<ContextBlock>> DefaultContextAssembler::assemble(std::string docId, std::string family,
                                                                            std::string paraId, int recent) {
  // Each read is named before it is awaited: g++ 12 mishandles the copied
  // arguments of a call inside a co_await expression.
  std::vector<ContextBlock> blocks;
  platform::Task<std::optional<std::string>> rulesRead = source_.humanisingBlock(family);
  if (auto rules = co_await rulesRead) blocks.push_back({ContextKind::humanising, "Writing rules", *rules});
  if (auto style = co_await source_.styleReference()) {
    blocks.push_back({ContextKind::styleReference, "Style reference", *style});
  }
  if (auto premise = co_await source_.premise()) blocks.push_back({ContextKind::premise, "Premise", *premise});
  platform::Task<std::vector<std::string>> synopsesRead = source_.synopses(docId);
  const std::vector<std::string> synopses = co_await synopsesRead;
  if (!synopses.empty()) blocks.push_back({ContextKind::synopses, "Synopses", joined(synopses, "\n")});
  std::vector<std::pair<std::string, std::string>> notes = co_await source_.planNotes();
  for (auto& [title, text] : notes) blocks.push_back({ContextKind::planNotes, title, text});
  if (auto mindMap = co_await source_.mindMap()) blocks.push_back({ContextKind::mindMap, "Mind map", *mindMap});

  platform::Task<std::vector<std::string>> beforeRead = source_.paragraphsBefore(docId, paraId, recent);
  const std::vector<std::string> before = co_await beforeRead;
  platform::Task<std::string> targetRead = source_.paragraph(docId, paraId);
  const std::string target = co_await targetRead;
  std::vector<NamedEntry> entries;
  // Entries kept out of AI go before names are looked for, so their texts are not read here.
  for (NamedEntry& entry : co_await source_.codex()) {
    if (!entry.keepOutOfAi) entries.push_back(std::move(entry));
  }
  // A name that occurs just in the premise, the plan notes or the mind map brings in no codex
  // block. The line breaks keep the last word of one part from running into the first of the next.
  const std::string searched = joined(synopses, "\n") + "\n" + joined(before, "\n") + "\n" + target;
  for (const NamedEntry& entry : detectNames(platform::toUtf16(searched), entries)) {
    platform::Task<std::string> textRead = source_.codexText(entry.id);
    std::string text = co_await textRead;
    blocks.push_back({ContextKind::codex, entry.name, std::move(text)});
  }
  if (!before.empty()) blocks.push_back({ContextKind::recentParagraphs, "Recent paragraphs", joined(before, "\n\n")});
  blocks.push_back({ContextKind::target, "This paragraph", target});
  co_return blocks;
}

}  // namespace tavro::ai
