/*
 * Lays the proposal panel and the paragraph marks over the editor area, and offers the marks'
 * actions to the overflow menu. The panel stays through changes of document, while the marks layer
 * is made for one view, so detach must run before that view is destroyed. Editor and settings
 * changes both lead to refreshMarks, which hands the layer a whole new list.
 */
#include "tavro/ui/write/write_ai_overlay.hpp"

namespace tavro::ui::write {

namespace {
constexpr int kPanelInset = 8;
}

WriteAiOverlay::WriteAiOverlay(WriteAiLinks links, Gtk::Overlay& editorArea)
    : links_(links), area_(editorArea), marks_(links.editor, links.settings, links.messenger) {
  panel_ = Gtk::make_managed<AiProposalPanel>(links_.requests, links_.editor);
  panel_->set_valign(Gtk::ALIGN_END);
  panel_->set_halign(Gtk::ALIGN_FILL);
  panel_->set_margin_start(kPanelInset);
  panel_->set_margin_end(kPanelInset);
  panel_->set_margin_bottom(kPanelInset);
  area_.add_overlay(*panel_);
  editorStates_ = links_.editor.stream().listen([this](const bloc::EditorState&) { refreshMarks(); });
  settingsStates_ = links_.settings.stream().listen([this](const services::AppSettings&) { refreshMarks(); });
}

WriteAiOverlay::~WriteAiOverlay() { detach(); }

void WriteAiOverlay::attach(editor_kit::view::DocumentView& view) {
  // Attaching twice must not leave two layers in the area.
  detach();
  layer_ = std::make_unique<AiMarksLayer>(view);
  area_.add_overlay(*layer_);
  area_.set_overlay_pass_through(*layer_, true);
  // Under the proposal panel.
  area_.reorder_overlay(*layer_, 0);
  layer_->show();
  refreshMarks();
}

void WriteAiOverlay::detach() {
  if (!layer_) return;
  // Gtk::Bin's remove() without arguments hides the container's remove that takes a widget; the
  // cast reaches it.
  static_cast<Gtk::Container&>(area_).remove(*layer_);
  layer_.reset();
}

std::vector<MenuEntry> WriteAiOverlay::overflowEntries() const {
  std::vector<MenuEntry> entries;
  for (const AiMarkEntry& mark : marks_.entries(links_.editor.state())) {
    entries.push_back({"write.menu." + mark.key, mark.text, "", true, entries.empty()});
  }
  return entries;
}

bool WriteAiOverlay::takeOverflowChoice(const std::string& key, Gtk::Widget* focus) {
  // The marks are listed afresh, as they may have changed while the menu was open; a key that no
  // longer matches gives false.
  for (const AiMarkEntry& mark : marks_.entries(links_.editor.state())) {
    if (key == "write.menu." + mark.key) return marks_.handle(mark.value, focus);
  }
  return false;
}

void WriteAiOverlay::refreshMarks() {
  if (!layer_) return;
  std::vector<AiMarksLayer::MarkedNode> marked;
  const bloc::EditorState& state = links_.editor.state();
  if (marks_.visible() && state.ops && !state.aiMarks.empty()) {
    const auto& nodes = state.ops->document().nodes();
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      if (AiMarkActions::markedParagraph(state, nodes[i]->id)) marked.emplace_back(nodes[i]->id, i);
    }
  }
  // An empty list is handed over too, which clears marks shown before.
  layer_->setMarks(std::move(marked));
}

}  // namespace tavro::ui::write
