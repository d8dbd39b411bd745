#include "tavro_editor_kit_view/document_view.hpp"

#include "buffer_disposal.hpp"
#include "buffer_mirror.hpp"
#include "decoration_painter.hpp"
#include "editor_text_view.hpp"
#include "keyboard_edits.hpp"

#include "tavro_text/utf.hpp"

#include <gtkmm/clipboard.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <variant>

namespace tavro::editor_kit::view {
namespace {
// A long document loads in steps of about this much text, as many as fit in
// this time before the main loop gets control back. On a machine whose
// cores are busy with other work a step takes three or four times as long
// in all, and the window answers only between steps.
constexpr std::size_t kLoadStepUnits = 8 * 1024;
constexpr std::chrono::milliseconds kLoadStepTime{4};
// The part shown at once, before the window first draws the view: a few
// screens. GTK counts lines it has not laid out yet as having no height, so
// that first drawing lays out every line the buffer holds then.
constexpr std::size_t kFirstPartUnits = 4 * 1024;
// How long the rest waits for a shown view's first drawing at most.
constexpr std::chrono::milliseconds kFirstDrawingWait{500};
// How much text a page down needs after the caret, more than a page holds.
constexpr std::size_t kPageAheadUnits = kFirstPartUnits;
// A caret this many lines from the top of the view or more is jumped to.
constexpr int kFarLines = 200;

bool isPageDown(guint keyval) { return keyval == GDK_KEY_Page_Down || keyval == GDK_KEY_KP_Page_Down; }

bool addsOrRemovesParagraphs(const std::vector<EditEvent>& changes) {
  return std::ranges::any_of(changes, [](const EditEvent& change) {
    return std::holds_alternative<NodeInsertion>(change) || std::holds_alternative<NodeRemoval>(change);
  });
}

// The paragraph a change is made in; none for a change of the selection.
const std::string* nodeOf(const EditEvent& change) {
  return std::visit(
      [](const auto& edit) -> const std::string* {
        if constexpr (requires { edit.nodeId; }) return &edit.nodeId;
        return nullptr;
      },
      change);
}

bool touchesNode(const EditEvent& change, const std::string& nodeId) {
  const std::string* changed = nodeOf(change);
  return changed != nullptr && *changed == nodeId;
}
}  // namespace

struct DocumentView::Impl {
  DocumentView& owner;
  Editor& editor;
  KeyRoutes routes;
  bool editable = true;
  EditorTextView text;
  Glib::RefPtr<Gtk::TextBuffer> buffer = text.get_buffer();
  BufferMirror mirror;
  // gtkmm 3 wraps no input method context; this one is owned here.
  GtkIMContext* inputMethod = gtk_im_multicontext_new();
  Glib::RefPtr<Gtk::TextTag> preeditTag = buffer->create_tag();
  Glib::RefPtr<Gtk::TextMark> preeditStart;
  int preeditLength = 0;
  // Set while the view changes the buffer, so its own changes are not taken
  // for the user's.
  bool syncing = false;
  std::function<void(double)> scrolled;
  std::function<void(const std::string&)> refused;
  std::optional<double> pendingScroll;
  // Set by a reopen: the caret's line is brought into sight once the text
  // has settled, unless the author acted first.
  bool revealCaret = false;
  sigc::connection scrollSettling;
  sigc::connection caretSettling;
  bool loaded = false;
  sigc::connection loading;
  sigc::connection layingOut;
  // The measure kept: the widest the lines may be and the least margin.
  std::optional<std::pair<int, int>> measure;
  // Whether the text view has had its first allocation, and whether the
  // input method still waits to learn where the caret is.
  bool allocated = false;
  bool caretForInputMethodPending = false;
  // Whether the text view has drawn since it last came to show, and whether
  // the loading waits for it to.
  bool drawnSinceShown = false;
  bool awaitingDrawing = false;
  std::optional<DisposalPause> disposalPause;
  sigc::connection drawingAwaited;
  ListenerId documentListener = 0;
  ListenerId selectionListener = 0;
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
  std::vector<sigc::connection> connections;
  std::vector<Wash> washes;
  // The text of each washed paragraph as it was when washed.
  std::map<std::string, std::u16string> washedTexts;
  WashRows washRows;
  // The attribution whose stretch is kept in view, the paragraph that
  // carries it now, and whether the author scrolled since it appeared.
  std::string followed;
  std::optional<std::string> followedNode;
  bool followLeft = false;
  Glib::RefPtr<Gtk::TextMark> followMark;
  // While the text view leaves its window (unrealizes), where it gives up
  // the X selection and so collapses its selection to the caret.
  bool leavingWindow = false;
  // While the buffer does not yet hold the caret's place (Ctrl+End while a
  // long text still goes in) the keys typed are held, in their order, until
  // it does: how much text after the caret it waits for, and the keys.
  std::optional<std::size_t> awaitedAhead;
  std::deque<GdkEvent*> heldKeys;
  bool carryingHeldKeys = false;
  // Called once no key is held any more.
  std::vector<std::function<void()>> keysCarried;

  Impl(DocumentView& view, Editor& edited, StyleSheet styles, KeyRoutes keyRoutes)
      : owner(view), editor(edited), routes(std::move(keyRoutes)), mirror(buffer, std::move(styles)) {
    preeditTag->property_underline() = Pango::UNDERLINE_SINGLE;
    syncing = true;
    mirror.clear();
    syncing = false;
    if (loadStep(kFirstPartUnits, std::chrono::milliseconds::zero())) {
      // A long document goes in while the window goes on answering: input,
      // resizing and drawing go first; the text view's own layout of lines
      // nobody sees yet waits until the text is in.
      loadRestLater();
    }
    wireLoading();
    wireEditor();
    wireInput();
    wireScrolling();
    followPageSides();
    text.drawAbove = [this](const Cairo::RefPtr<Cairo::Context>& cr) {
      paintDecorations(text, mirror, cr);
      paintWashes(text, mirror, editor.document(), washes, washRows, cr);
    };
  }

  // The text view lays out the lines in sight before it draws them, and
  // counts the lines it has not laid out yet as having no height: a drawing
  // reaching past the lines laid out lays out every line after them, to the
  // buffer's end. So a view that shows draws once with the first part, whose
  // lines are laid out then, before the rest goes in; one that does not show
  // goes on loading.
  void wireLoading() {
    text.drawn = [this] {
      drawnSinceShown = true;
      if (caretForInputMethodPending) {
        Gdk::Rectangle caret;
        text.get_iter_location(buffer->get_insert()->get_iter(), caret);
        placeCaretForInputMethod(caret);
      }
      if (awaitingDrawing) loadRestLater();
    };
    connections.push_back(text.signal_map().connect([this] {
      drawnSinceShown = false;
      layOutBeforeDrawing();
    }));
    connections.push_back(text.signal_size_allocate().connect([this](Gtk::Allocation&) { allocated = true; }));
    connections.push_back(text.signal_unmap().connect([this] {
      if (awaitingDrawing) loadRestLater();
    }));
  }

  // A view that comes to show is given its size, which lays out its lines
  // in sight, in a step of the main loop of its own before the frame that
  // draws it: the window's layout and the drawing of its lines are two
  // holds of the loop instead of one twice as long. The frame then finds
  // the window laid out, as it would have laid it out. It goes ahead of the
  // text view's own first layout of the lines in sight, which would lay
  // them out at the width a text view has before it is given one (a
  // paragraph of 40,000 characters: over 100 ms), and again at its width.
  void layOutBeforeDrawing() {
    layingOut.disconnect();
    layingOut = Glib::signal_idle().connect(
        [this] {
          // Ends with this call; nothing to disconnect.
          layingOut = {};
          GtkWidget* window = gtk_widget_get_toplevel(GTK_WIDGET(text.gobj()));
          if (text.get_mapped() && !drawnSinceShown && gtk_widget_is_toplevel(window) && GTK_IS_CONTAINER(window)) {
            gtk_container_check_resize(GTK_CONTAINER(window));
          }
          return false;
        },
        GTK_PRIORITY_RESIZE - 3);
  }

  void loadRestLater() {
    awaitingDrawing = false;
    drawingAwaited.disconnect();
    disposalPause.reset();
    loading.disconnect();
    loading = Glib::signal_idle().connect(
        [this] {
          if (text.get_mapped() && !drawnSinceShown) {
            awaitingDrawing = true;
            disposalPause.emplace();
            // A view that shows but is never drawn still gets its text.
            drawingAwaited = Glib::signal_timeout().connect(
                [this] {
                  // Ends with this call; nothing to disconnect.
                  drawingAwaited = {};
                  if (awaitingDrawing) loadRestLater();
                  return false;
                },
                kFirstDrawingWait.count());
            return false;
          }
          return loadStep();
        },
        GTK_TEXT_VIEW_PRIORITY_VALIDATE - 1);
  }

  // Shows the next part of the document, pieces of about this many units for
  // about this long (one piece at least); true while there is more. The
  // caret is placed once its node is shown, without scrolling to it: a
  // document opens where its stored scroll offset says, else at its start,
  // and a scroll to a caret in lines not yet laid out would land on a guess
  // (a blank stretch) and then jump.
  bool loadStep(std::size_t units = kLoadStepUnits, std::chrono::milliseconds time = kLoadStepTime) {
    const std::size_t shownBefore = mirror.shownNodes();
    const auto started = std::chrono::steady_clock::now();
    bool complete = false;
    syncing = true;
    do {
      complete = mirror.loadMore(editor.document(), units);
    } while (!complete && std::chrono::steady_clock::now() - started < time);
    syncing = false;
    loaded = complete;
    if (complete && pendingScroll) applyPendingScroll();
    const auto& selection = editor.selection();
    const auto caretNode = selection ? editor.document().indexOf(selection->extent.nodeId) : std::nullopt;
    if (shownBefore == 0 || (caretNode && *caretNode >= shownBefore && *caretNode < mirror.shownNodes())) {
      showModelSelection(false);
    }
    if (awaitedAhead && holdsCaretsPlace(*awaitedAhead)) carryHeldKeys();
    return !complete;
  }

  ~Impl() {
    for (GdkEvent* key : heldKeys) gdk_event_free(key);
    heldKeys.clear();
    awaitedAhead.reset();
    tellKeysCarried();
    loading.disconnect();
    layingOut.disconnect();
    drawingAwaited.disconnect();
    scrollSettling.disconnect();
    caretSettling.disconnect();
    g_signal_handlers_disconnect_by_data(inputMethod, this);
    g_signal_handlers_disconnect_by_data(text.gobj(), this);
    gtk_im_context_set_client_window(inputMethod, nullptr);
    g_object_unref(inputMethod);
    editor.removeDocumentListener(documentListener);
    editor.removeSelectionListener(selectionListener);
  }

  void wireEditor() {
    documentListener = editor.addDocumentListener([this](const std::vector<EditEvent>& changes) {
      clearPreedit();
      syncing = true;
      mirror.update(editor.document(), changes);
      syncing = false;
      dropStaleWashes(changes);
      // Only a change of the caret's paragraph brings the caret back into
      // view (a moved caret is the selection listener's); marks a task puts
      // on another paragraph must leave the author where they scrolled to.
      const auto& selection = editor.selection();
      const bool caretParagraphChanged = selection && std::ranges::any_of(changes, [&](const EditEvent& change) {
                                           return touchesNode(change, selection->extent.nodeId);
                                         });
      // Paragraphs an edit adds have no height until the text view lays them
      // out, so where the caret lands is known only then.
      const bool structural = addsOrRemovesParagraphs(changes);
      showModelSelection(caretParagraphChanged && !structural);
      if (caretParagraphChanged && structural) followCaretOnceLaidOut();
      if (!followed.empty()) followStretch(changes);
    });
    selectionListener = editor.addSelectionListener([this](const SelectionNotice&) { showModelSelection(true); });
    connections.push_back(
        buffer->signal_mark_set().connect([this](const Gtk::TextIter&, const Glib::RefPtr<Gtk::TextMark>& mark) {
          if (!syncing && !leavingWindow && (mark == buffer->get_insert() || mark == buffer->get_selection_bound())) {
            takeUserSelection();
          }
        }));
    // The selection a text collapses as it leaves its window is not the
    // author's: the editor keeps theirs, and nothing scrolls to the caret in
    // a view on its way out. GTK's overlay scroll bar has let go of the view
    // by then, and a scroll would start its fade again, on a timer that
    // outlives the view and reads it once freed.
    text.signal_unrealize().connect([this] { leavingWindow = true; }, false);
    text.signal_unrealize().connect([this] { leavingWindow = false; });
  }

  void setWashes(std::vector<Wash> next) {
    washes = std::move(next);
    washRows.reset(washes);
    washedTexts.clear();
    const Document& document = editor.document();
    for (const Wash& wash : washes) {
      if (const auto index = document.indexOf(wash.nodeId))
        washedTexts[wash.nodeId] = document.nodeAt(*index).text.text();
    }
    text.queue_draw();
  }

  // A paragraph whose text changed loses its washes at once: they were
  // measured on the old text. One changed otherwise (a mark added) keeps
  // them, to be measured again.
  void dropStaleWashes(const std::vector<EditEvent>& changes) {
    if (washes.empty()) return;
    const Document& document = editor.document();
    std::set<std::string> touched;
    std::set<std::string> stale;
    for (const EditEvent& change : changes) {
      const std::string* nodeId = nodeOf(change);
      const auto washed = nodeId ? washedTexts.find(*nodeId) : washedTexts.end();
      if (washed == washedTexts.end()) continue;
      touched.insert(*nodeId);
      const auto index = document.indexOf(*nodeId);
      if (!index || document.nodeAt(*index).text.text() != washed->second) stale.insert(*nodeId);
    }
    if (touched.empty()) return;
    std::vector<Wash> kept;
    std::vector<std::optional<std::vector<Gdk::Rectangle>>> keptRows;
    for (std::size_t i = 0; i < washes.size(); ++i) {
      if (stale.contains(washes[i].nodeId)) continue;
      kept.push_back(std::move(washes[i]));
      const bool measured = i < washRows.rows.size() && !touched.contains(kept.back().nodeId);
      keptRows.push_back(measured ? std::move(washRows.rows[i]) : std::nullopt);
    }
    for (const std::string& nodeId : stale) washedTexts.erase(nodeId);
    washes = std::move(kept);
    washRows.rows = std::move(keptRows);
    washRows.index(washes);
    text.queue_draw();
  }

  void wireInput() {
    text.keyPressed = [this](GdkEventKey* event) { return onKey(event); };
    text.keyReleased = [this](GdkEventKey* event) { return gtk_im_context_filter_keypress(inputMethod, event) != 0; };
    text.selectionMovedAway = [this] {
      if (editable) refusingPastTheBound([this] { edits::deleteSelection(editor); });
    };
    g_signal_connect(inputMethod, "commit", G_CALLBACK(+[](GtkIMContext*, const char* committed, Impl* self) {
                       self->clearPreedit();
                       if (!self->editable) return;
                       const std::u16string typed = text::utf8ToUtf16(committed);
                       self->refusingPastTheBound([&] {
                         if (self->text.get_overwrite()) {
                           edits::overwriteText(self->editor, typed);
                         } else {
                           edits::typeText(self->editor, typed);
                         }
                       });
                     }),
                     this);
    g_signal_connect(inputMethod, "preedit-changed",
                     G_CALLBACK(+[](GtkIMContext*, Impl* self) { self->showPreedit(); }), this);
    text.signal_realize().connect([this] {
      gtk_im_context_set_client_window(inputMethod, gtk_text_view_get_window(text.gobj(), GTK_TEXT_WINDOW_TEXT));
    });
    text.signal_unrealize().connect([this] { gtk_im_context_set_client_window(inputMethod, nullptr); });
    text.signal_focus_in_event().connect(
        [this](GdkEventFocus*) {
          gtk_im_context_focus_in(inputMethod);
          return false;
        },
        false);
    text.signal_focus_out_event().connect(
        [this](GdkEventFocus*) {
          gtk_im_context_focus_out(inputMethod);
          return false;
        },
        false);
  }

  void wireScrolling() {
    // The author's own scrolling or clicking wins over following the caret.
    connections.push_back(text.signal_scroll_event().connect(
        [this](GdkEventScroll*) {
          followLeft = true;
          return leaveCaret();
        },
        false));
    const auto leaveOnPress = [this](GdkEventButton*) { return leaveCaret(); };
    connections.push_back(text.signal_button_press_event().connect(leaveOnPress, false));
    connections.push_back(owner.get_vscrollbar()->signal_button_press_event().connect(
        [this](GdkEventButton*) {
          followLeft = true;
          return leaveCaret();
        },
        false));
    // Every caret move brings the caret into sight, also one that leaves it
    // where it was (Ctrl+End with the caret at the end, scrolled away).
    g_signal_connect_after(text.gobj(), "move-cursor",
                           G_CALLBACK(+[](GtkTextView*, GtkMovementStep, gint, gboolean, Impl* self) {
                             if (!self->caretInSight()) self->followCaretOnceLaidOut();
                           }),
                           this);
    auto adjustment = owner.get_vadjustment();
    connections.push_back(adjustment->signal_value_changed().connect([this] {
      if (scrolled) scrolled(owner.get_vadjustment()->get_value());
    }));
    connections.push_back(adjustment->signal_changed().connect([this] { applyPendingScroll(); }));
  }

  void followPageSides() {
    const auto follow = [this] { mirror.setPageSides(text.get_left_margin(), text.get_right_margin()); };
    follow();
    connections.push_back(text.property_left_margin().signal_changed().connect(follow));
    connections.push_back(text.property_right_margin().signal_changed().connect(follow));
  }

  // A key whose edit the editor refuses is taken all the same: the text
  // view must not make it its own way.
  bool onKey(GdkEventKey* event) {
    if (awaitedAhead || (!heldKeys.empty() && !carryingHeldKeys)) return holdKey(event);
    // The text view's own moves would start from a stand-in for the caret.
    const bool control = (event->state & GDK_CONTROL_MASK) != 0;
    const std::size_t ahead = isPageDown(event->keyval) && !control ? kPageAheadUnits : 0;
    if (movesCaretInView(event->keyval) && !movesToDocumentEdge(*event) && !holdsCaretsPlace(ahead)) {
      awaitedAhead = ahead;
      return holdKey(event);
    }
    bool taken = true;
    refusingPastTheBound([&] { taken = takeKey(event); });
    if (!holdsCaretsPlace(0)) awaitedAhead = 0;
    return taken;
  }

  // One that comes back to be held while the held keys are carried out
  // goes first again.
  bool holdKey(GdkEventKey* event) {
    GdkEvent* copy = gdk_event_copy(reinterpret_cast<GdkEvent*>(event));
    if (carryingHeldKeys) {
      heldKeys.push_front(copy);
    } else {
      heldKeys.push_back(copy);
    }
    return true;
  }

  // Whether the buffer shows the selection's both ends and this much text
  // after its caret (or all there is).
  bool holdsCaretsPlace(std::size_t unitsAhead) const {
    if (loaded) return true;
    const auto& selection = editor.selection();
    if (!selection) return true;
    const Document& document = editor.document();
    const auto extent = document.indexOf(selection->extent.nodeId);
    const auto base = document.indexOf(selection->base.nodeId);
    const std::size_t shown = mirror.shownNodes();
    if (!extent || !base || *extent >= shown || *base >= shown) return false;
    std::size_t after = document.nodeAt(*extent).text.length() - static_cast<std::size_t>(selection->extent.offset);
    for (std::size_t i = *extent + 1; i < shown && after < unitsAhead; ++i) after += document.nodeAt(i).text.length();
    return after >= unitsAhead;
  }

  // The caret shown where it now is, then the held keys in their order,
  // until one of them moves the caret out of what the buffer holds again.
  void carryHeldKeys() {
    awaitedAhead.reset();
    showModelSelection(true);
    carryingHeldKeys = true;
    while (!heldKeys.empty() && !awaitedAhead) {
      GdkEvent* key = heldKeys.front();
      heldKeys.pop_front();
      text.carryOutKey(&key->key);
      gdk_event_free(key);
    }
    carryingHeldKeys = false;
    tellKeysCarried();
  }

  void tellKeysCarried() {
    if (!heldKeys.empty() || awaitedAhead) return;
    for (const std::function<void()>& done : std::exchange(keysCarried, {})) done();
  }

  static bool movesToDocumentEdge(const GdkEventKey& event) {
    if ((event.state & GDK_CONTROL_MASK) == 0) return false;
    switch (event.keyval) {
      case GDK_KEY_Home:
      case GDK_KEY_KP_Home:
      case GDK_KEY_End:
      case GDK_KEY_KP_End: return true;
      default: return false;
    }
  }

  bool takeKey(GdkEventKey* event) {
    authorActed();
    if (gtk_im_context_filter_keypress(inputMethod, event)) return true;
    const bool control = (event->state & GDK_CONTROL_MASK) != 0;
    const bool shift = (event->state & GDK_SHIFT_MASK) != 0;
    const guint key = gdk_keyval_to_lower(event->keyval);
    if (selectsAll(*event)) {
      edits::selectAll(editor);
      return true;
    }
    if (control) return onControlKey(key, shift);
    if (!editable) return editingKey(event->keyval) || (shift && isInsert(event->keyval));
    if (shift && isDelete(event->keyval)) {
      copy();
      edits::deleteSelection(editor);
      return true;
    }
    if (isInsert(event->keyval)) {
      if (shift) {
        paste();
      } else {
        text.set_overwrite(!text.get_overwrite());  // the caret shows it as a block
      }
      return true;
    }
    switch (event->keyval) {
      case GDK_KEY_Return:
      case GDK_KEY_KP_Enter: edits::splitAtCaret(editor); return true;
      case GDK_KEY_BackSpace: edits::deleteBackward(editor); return true;
      case GDK_KEY_Delete:
      case GDK_KEY_KP_Delete: edits::deleteForward(editor); return true;
      default: return false;
    }
  }

  // The keys that would change the text, swallowed where it cannot change.
  static bool editingKey(guint keyval) {
    switch (keyval) {
      case GDK_KEY_Return:
      case GDK_KEY_KP_Enter:
      case GDK_KEY_BackSpace:
      case GDK_KEY_Delete:
      case GDK_KEY_KP_Delete:
      case GDK_KEY_Insert:
      case GDK_KEY_KP_Insert: return true;
      default: return false;
    }
  }
  static bool isDelete(guint keyval) { return keyval == GDK_KEY_Delete || keyval == GDK_KEY_KP_Delete; }
  static bool isInsert(guint keyval) { return keyval == GDK_KEY_Insert || keyval == GDK_KEY_KP_Insert; }

  // Where Ctrl+Backspace and Ctrl+Delete delete to: the word boundary the
  // text view's own keys would, by the buffer's rules for words.
  std::optional<DocumentPosition> wordEdge(bool forward) {
    const auto& selection = editor.selection();
    if (!selection) return std::nullopt;
    Gtk::TextIter at = mirror.iterAt(editor.document(), selection->extent);
    if (forward) {
      at.forward_word_end();
    } else {
      at.backward_word_start();
    }
    return mirror.positionAt(editor.document(), at);
  }

  // Ctrl+Backspace and Ctrl+Delete delete a word, with Shift to the
  // paragraph's edge; either deletes the selection when there is one.
  void deleteWordOrParagraph(bool forward, bool wholeParagraph) {
    const auto to = wholeParagraph ? edits::paragraphEdge(editor, forward) : wordEdge(forward);
    if (to) edits::deleteToward(editor, *to);
  }

  bool onControlKey(guint key, bool shift) {
    auto route = [](const std::function<void()>& handler) {
      if (handler) handler();
      return true;
    };
    // Shift+Ctrl+A and Ctrl+backslash give the selection up.
    switch (key) {
      case GDK_KEY_a:
      case GDK_KEY_backslash: edits::selectNone(editor); return true;
      case GDK_KEY_c:
      case GDK_KEY_Insert:
      case GDK_KEY_KP_Insert: copy(); return true;
      default: break;
    }
    if (!editable) {
      switch (key) {
        case GDK_KEY_b:
        case GDK_KEY_i:
        case GDK_KEY_x:
        case GDK_KEY_v:
        case GDK_KEY_z:
        case GDK_KEY_y:
        case GDK_KEY_BackSpace:
        case GDK_KEY_Delete:
        case GDK_KEY_KP_Delete: return true;
        default: break;
      }
    }
    switch (key) {
      case GDK_KEY_b: edits::toggleStyle(editor, styles::bold()); return true;
      case GDK_KEY_i: edits::toggleStyle(editor, styles::italics()); return true;
      case GDK_KEY_BackSpace: deleteWordOrParagraph(false, shift); return true;
      case GDK_KEY_Delete:
      case GDK_KEY_KP_Delete: deleteWordOrParagraph(true, shift); return true;
      case GDK_KEY_x:
        copy();
        edits::deleteSelection(editor);
        return true;
      case GDK_KEY_v: paste(); return true;
      case GDK_KEY_z: return route(shift ? routes.redo : routes.undo);
      // On the whole document, also where the buffer does not hold it all yet.
      // The caret already there is scrolled to all the same.
      case GDK_KEY_End:
      case GDK_KEY_KP_End:
        edits::moveToDocumentEdge(editor, true, shift);
        showModelSelection(true);
        return true;
      case GDK_KEY_Home:
      case GDK_KEY_KP_Home:
        edits::moveToDocumentEdge(editor, false, shift);
        showModelSelection(true);
        return true;
      case GDK_KEY_y: return route(routes.redo);
      // The text view's own paragraph moves overshoot by one paragraph.
      case GDK_KEY_Down:
      case GDK_KEY_KP_Down: edits::moveByParagraph(editor, true, shift); return true;
      case GDK_KEY_Up:
      case GDK_KEY_KP_Up: edits::moveByParagraph(editor, false, shift); return true;
      default: return false;
    }
  }

  // What this program put on the clipboard last, with its styles: while
  // the clipboard still holds that text, a paste brings the styles too.
  struct Copied {
    std::u16string text;
    std::vector<edits::CopiedLine> lines;
  };
  static std::optional<Copied>& lastCopied() {
    static std::optional<Copied> copied;
    return copied;
  }

  void copy() {
    std::vector<edits::CopiedLine> lines = edits::selectedLines(editor);
    const std::u16string selected = edits::textOf(lines);
    if (selected.empty()) return;
    lastCopied() = Copied{selected, std::move(lines)};
    Gtk::Clipboard::get()->set_text(text::utf16ToUtf8(selected));
  }

  // The clipboard's UTF-8 as it came, where it is offered so: a line the
  // editor would refuse is measured on those bytes and refused before
  // anything copies, converts or lays out the text (a line of 8 MB once
  // held the window a tenth of a second for that). Other text comes as GTK
  // converts it.
  void paste() {
    std::weak_ptr<bool> stillHere = alive;
    Gtk::Clipboard::get()->request_contents("UTF8_STRING", [this, stillHere](const Gtk::SelectionData& data) {
      if (stillHere.expired()) return;
      if (data.get_length() < 0) {
        pasteConverted();
        return;
      }
      pasteUtf8(std::string_view(reinterpret_cast<const char*>(data.get_data()), data.get_length()));
    });
  }

  void pasteConverted() {
    std::weak_ptr<bool> stillHere = alive;
    Gtk::Clipboard::get()->request_text([this, stillHere](const Glib::ustring& pasted) {
      if (!stillHere.expired()) pasteUtf8(pasted.raw());
    });
  }

  void pasteUtf8(std::string_view pasted) {
    if (pasted.empty()) return;
    if (text::hasLineLongerThan(pasted, editor.maxParagraphLength())) {
      if (refused) refused(ParagraphTooLong(editor.maxParagraphLength()).what());
      return;
    }
    const std::u16string text = text::utf8ToUtf16(pasted);
    refusingPastTheBound([&] {
      if (lastCopied() && lastCopied()->text == text) {
        edits::pasteLines(editor, lastCopied()->lines);
      } else {
        edits::pasteText(editor, text);
      }
    });
  }

  // Runs an edit; one the editor refuses for its bounds is told, and the
  // document stays as it was.
  template <typename Edit>
  void refusingPastTheBound(Edit edit) {
    try {
      edit();
    } catch (const EditRefused& refusal) {
      if (refused) refused(refusal.what());
    }
  }

  void takeUserSelection() {
    const auto base = mirror.positionAt(editor.document(), buffer->get_selection_bound()->get_iter());
    const auto extent = mirror.positionAt(editor.document(), buffer->get_insert()->get_iter());
    if (!base || !extent) return;
    const DocumentSelection selection{*base, *extent};
    if (editor.selection() == selection) return;
    editor.execute(std::make_shared<ChangeSelectionRequest>(selection, SelectionReason::userInteraction));
  }

  void showModelSelection(bool scrollToCaret) {
    const auto& selection = editor.selection();
    if (!selection) return;
    const Gtk::TextIter extent = mirror.iterAt(editor.document(), selection->extent);
    const Gtk::TextIter base = mirror.iterAt(editor.document(), selection->base);
    if (buffer->get_insert()->get_iter() != extent || buffer->get_selection_bound()->get_iter() != base) {
      syncing = true;
      buffer->select_range(extent, base);
      syncing = false;
    }
    // A caret the buffer does not hold yet stands at its end for now; the
    // view goes to it once it holds it.
    scrollToCaret = scrollToCaret && holdsCaretsPlace(0);
    // A view not given its width yet would lay the caret's line out at no
    // width, to lay it out again at its own: the input method learns where
    // the caret is once the view has drawn it, and a scroll to it waits for
    // the view's first layout, as the text view's own scrolls do.
    if (!allocated) {
      caretForInputMethodPending = true;
      if (scrollToCaret) text.scroll_to(buffer->get_insert());
      return;
    }
    Gdk::Rectangle caret;
    text.get_iter_location(extent, caret);
    if (scrollToCaret) {
      // Scrolling asks the text view to lay out around the caret again, which
      // is not needed while the caret is in sight.
      if (!inSight(caret.get_y(), caret.get_height())) {
        scrollToInsert();
        text.get_iter_location(extent, caret);
      }
    }
    placeCaretForInputMethod(caret);
  }

  // Tells the input method where the caret is drawn, for its candidate
  // window.
  void placeCaretForInputMethod(const Gdk::Rectangle& caret) {
    caretForInputMethodPending = false;
    int x = 0, y = 0;
    text.buffer_to_window_coords(Gtk::TEXT_WINDOW_TEXT, caret.get_x(), caret.get_y(), x, y);
    const GdkRectangle area{x, y, caret.get_width(), caret.get_height()};
    gtk_im_context_set_cursor_location(inputMethod, &area);
  }

  // The text view scrolls to the caret once it has laid out the lines around
  // it. An animated scroll stops where it is when line heights change under
  // it, as they do while the rest of a long paste is laid out, so the caret
  // is looked for again once that is done, unless the author scrolled or
  // clicked meanwhile.
  void followCaretOnceLaidOut() {
    scrollToInsert();
    caretSettling.disconnect();
    caretSettling = Glib::signal_idle().connect(
        [this] {
          if (!caretInSight()) text.scroll_to(buffer->get_insert());
          return false;
        },
        GTK_TEXT_VIEW_PRIORITY_VALIDATE + 1);
  }

  // GTK lays out the lines about a scroll's target before it scrolls there,
  // and an animated scroll draws the lines it passes on its way: a far one,
  // over lines not laid out yet, found them all in one frame at the height
  // GTK gives such lines, none, and laid out every one (seconds at 40,000
  // paragraphs). So a caret many lines away is jumped to, once the lines
  // about it are laid out.
  void scrollToInsert() {
    const Gtk::TextIter caret = buffer->get_insert()->get_iter();
    Gdk::Rectangle visible;
    text.get_visible_rect(visible);
    Gtk::TextIter top;
    int topLine = 0;
    text.get_line_at_y(top, visible.get_y(), topLine);
    text.scroll_to(buffer->get_insert());
    if (std::abs(caret.get_line() - top.get_line()) < kFarLines) return;
    // The text view's scroll to the caret, with its layout about it, done
    // now; the jump then stands in for its animation.
    text.layOutLinesInSight();
    Gdk::Rectangle location;
    text.get_iter_location(caret, location);
    auto adjustment = owner.get_vadjustment();
    const double value = location.get_y() < visible.get_y()
                             ? location.get_y()
                             : location.get_y() + location.get_height() - adjustment->get_page_size();
    adjustment->set_value(std::clamp(value, adjustment->get_lower(),
                                     std::max(adjustment->get_lower(), adjustment->get_upper() - adjustment->get_page_size())));
  }

  // The author's own scroll, click or key ends a reopen's wait for the text
  // to settle: nothing moves the view under them afterwards.
  bool leaveCaret() {
    caretSettling.disconnect();
    authorActed();
    return false;
  }

  void authorActed() {
    revealCaret = false;
    forgetPendingScroll();
  }

  const AttributionSpan* followedSpan(const Node& node) const {
    for (const AttributionSpan& span : node.text.spans()) {
      if (span.attribution->id() == followed) return &span;
    }
    return nullptr;
  }

  // Finds where the followed stretch went among the changed paragraphs and,
  // unless the author has scrolled away since it appeared, brings it into
  // sight: near the top, so that what is read next shows below it.
  void followStretch(const std::vector<EditEvent>& changes) {
    const Document& document = editor.document();
    const bool wasShown = followedNode.has_value();
    const Node* carrier = nullptr;
    const AttributionSpan* span = nullptr;
    for (const EditEvent& change : changes) {
      const std::string* nodeId = nodeOf(change);
      if (nodeId == nullptr) continue;
      const auto index = document.indexOf(*nodeId);
      const AttributionSpan* found = index ? followedSpan(document.nodeAt(*index)) : nullptr;
      if (found != nullptr) {
        carrier = &document.nodeAt(*index);
        span = found;
        followedNode = *nodeId;
      } else if (followedNode == *nodeId) {
        followedNode.reset();
      }
    }
    if (!followedNode) return;
    if (!wasShown) followLeft = false;
    if (followLeft || span == nullptr) return;
    const Gtk::TextIter start = mirror.iterAt(document, DocumentPosition{carrier->id, span->start});
    const Gtk::TextIter end = mirror.iterAt(document, DocumentPosition{carrier->id, span->end + 1});
    Gdk::Rectangle first, last;
    text.get_iter_location(start, first);
    text.get_iter_location(end, last);
    if (inSight(first.get_y(), last.get_y() + last.get_height() - first.get_y())) return;
    if (!followMark) followMark = buffer->create_mark(start, true);
    buffer->move_mark(followMark, start);
    text.scroll_to(followMark, 0.0, 0.0, 0.2);
  }

  // Whether the caret's line, or else the caret, lies wholly within sight.
  // The line's place is known without laying it out.
  bool caretInSight() {
    const Gtk::TextIter caret = buffer->get_insert()->get_iter();
    int lineTop = 0, lineHeight = 0;
    text.get_line_yrange(caret, lineTop, lineHeight);
    if (inSight(lineTop, lineHeight)) return true;
    Gdk::Rectangle location;
    text.get_iter_location(caret, location);
    return inSight(location.get_y(), location.get_height());
  }

  // Whether the stretch of the text's height lies wholly within sight.
  bool inSight(int top, int height) {
    Gdk::Rectangle visible;
    text.get_visible_rect(visible);
    return top >= visible.get_y() && top + height <= visible.get_y() + visible.get_height();
  }

  // The text being composed is shown in the buffer only; the document gets
  // it when the input method commits it.
  void showPreedit() {
    clearPreedit();
    gchar* composed = nullptr;
    gtk_im_context_get_preedit_string(inputMethod, &composed, nullptr, nullptr);
    const Glib::ustring preedit = composed != nullptr ? composed : "";
    g_free(composed);
    if (preedit.empty()) return;
    syncing = true;
    Gtk::TextIter at = buffer->get_insert()->get_iter();
    preeditStart = buffer->create_mark(at, true);
    buffer->insert_with_tag(at, preedit, preeditTag);
    preeditLength = static_cast<int>(preedit.size());
    syncing = false;
  }

  void clearPreedit() {
    if (!preeditStart) return;
    syncing = true;
    Gtk::TextIter start = preeditStart->get_iter();
    Gtk::TextIter end = start;
    end.forward_chars(preeditLength);
    buffer->erase(start, end);
    buffer->delete_mark(preeditStart);
    preeditStart.reset();
    preeditLength = 0;
    syncing = false;
  }

  // A stored offset within what can be scrolled now is reached at once. One
  // past it goes to the end for now, as the text may still grow while it
  // loads and is laid out; once both are done it lands at the end and is
  // forgotten, so that the document's later growth leaves the view alone.
  void applyPendingScroll() {
    if (!pendingScroll) return;
    auto adjustment = owner.get_vadjustment();
    const double reachable = std::max(adjustment->get_upper() - adjustment->get_page_size(), 0.0);
    adjustment->set_value(std::min(*pendingScroll, reachable));
    if (reachable >= *pendingScroll && !revealCaret) {
      forgetPendingScroll();
    } else if (!scrollSettling.connected()) {
      // Below the loading and the text view's layout of lines, so it runs
      // once neither has work left.
      scrollSettling = Glib::signal_idle().connect(
          [this] {
            if (loaded && text.get_mapped()) settlePendingScroll();
            return false;
          },
          GTK_TEXT_VIEW_PRIORITY_VALIDATE + 1);
    }
  }

  void settlePendingScroll() {
    auto adjustment = owner.get_vadjustment();
    const double reachable = std::max(adjustment->get_upper() - adjustment->get_page_size(), 0.0);
    adjustment->set_value(std::min(*pendingScroll, reachable));
    pendingScroll.reset();
    if (revealCaret && !caretInSight()) text.scroll_to(buffer->get_insert(), 0.0, 0.0, 0.5);
    revealCaret = false;
  }

  void forgetPendingScroll() {
    pendingScroll.reset();
    scrollSettling.disconnect();
  }
};

DocumentView::DocumentView(Editor& editor, StyleSheet styles, KeyRoutes routes)
    : impl_(std::make_unique<Impl>(*this, editor, std::move(styles), std::move(routes))) {
  set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  add(impl_->text);
}

DocumentView::~DocumentView() {
  // Taking the text view out moves the scroll bars; nothing may call back
  // into the view while it goes.
  for (auto& connection : impl_->connections) connection.disconnect();
  impl_->loading.disconnect();
  impl_->layingOut.disconnect();
  impl_->drawingAwaited.disconnect();
  impl_->text.drawn = nullptr;
  remove();
  // The text it showed is the editor's still; the buffer's copy goes bit by bit.
  disposeInSteps(impl_->buffer);
}

void DocumentView::onScrolled(std::function<void(double)> listener) { impl_->scrolled = std::move(listener); }

void DocumentView::onRefused(std::function<void(const std::string&)> listener) { impl_->refused = std::move(listener); }

void DocumentView::whenKeysCarried(std::function<void()> done) {
  impl_->keysCarried.push_back(std::move(done));
  impl_->tellKeysCarried();
}

double DocumentView::scrollOffset() const { return impl_->owner.get_vadjustment()->get_value(); }

void DocumentView::restoreScroll(double offset) {
  impl_->pendingScroll = offset;
  impl_->applyPendingScroll();
}

void DocumentView::reopenAt(double offset) {
  impl_->revealCaret = true;
  restoreScroll(offset);
}

void DocumentView::follow(std::string attributionId) { impl_->followed = std::move(attributionId); }

void DocumentView::setWashes(std::vector<Wash> washes) { impl_->setWashes(std::move(washes)); }

void DocumentView::setEditable(bool editable) {
  impl_->editable = editable;
  // Also what assistive tools read, and no middle-click paste or drop.
  impl_->text.set_editable(editable);
  impl_->text.set_cursor_visible(true);
}

const std::vector<Wash>& DocumentView::washes() const { return impl_->washes; }

void DocumentView::keepMeasure(int lineWidth, int side) {
  impl_->measure = {lineWidth, side};
  if (get_allocated_width() > 1) queue_resize();
}

void DocumentView::on_size_allocate(Gtk::Allocation& allocation) {
  // Before the text view is given the width, which lays out its lines.
  if (impl_->measure) {
    const auto [lineWidth, least] = *impl_->measure;
    const int side = least + std::max(0, allocation.get_width() - lineWidth - 2 * least) / 2;
    Gtk::TextView& text = impl_->text;
    if (text.get_left_margin() != side) text.set_left_margin(side);
    if (text.get_right_margin() != side) text.set_right_margin(side);
  }
  Gtk::ScrolledWindow::on_size_allocate(allocation);
}

Gtk::TextView& DocumentView::textView() { return impl_->text; }

bool selectsAll(const GdkEventKey& event) {
  if ((event.state & GDK_CONTROL_MASK) == 0) return false;
  const guint key = gdk_keyval_to_lower(event.keyval);
  return (key == GDK_KEY_a && (event.state & GDK_SHIFT_MASK) == 0) || key == GDK_KEY_slash;
}

ViewPreparation::ViewPreparation(std::vector<TextStyle> looks) : looks_(std::move(looks)) {}

bool ViewPreparation::step() {
  if (!probe_) {
    probe_ = std::make_unique<EditorTextView>();
    return !looks_.empty();
  }
  if (done_ < looks_.size()) {
    const TextStyle& look = looks_[done_++];
    Pango::FontDescription font = probe_->get_pango_context()->get_font_description();
    if (look.family) font.set_family(*look.family);
    if (look.sizePoints) font.set_size(static_cast<int>(*look.sizePoints * PANGO_SCALE));
    if (look.bold) font.set_weight(Pango::WEIGHT_BOLD);
    if (look.italic) font.set_style(Pango::STYLE_ITALIC);
    auto line = probe_->create_pango_layout("Harbour lights, \u201Cshe said\u201D \u2014 and then?");
    line->set_font_description(font);
    int width = 0, height = 0;
    line->get_pixel_size(width, height);
  }
  if (done_ < looks_.size()) return true;
  probe_.reset();
  return false;
}

GtkIMContext* DocumentView::inputMethod() { return impl_->inputMethod; }

}  // namespace tavro::editor_kit::view
