/*
 * Lets assistive tools see items that are merely painted on a drawing area as children of its
 * accessible object. setDrawnItems() builds one ATK object per item and announces the changes,
 * while the C callbacks answer queries by finding the C++ owner through a pointer stored on the
 * GtkWidget. Items hold no position or visibility themselves: they ask the drawing each time, so
 * their answers follow it. The owner pointer is set in the constructor and cleared in the
 * destructor, and the callbacks cope with its absence.
 */
#include "tavro/ui/shared/accessible_drawing_area.hpp"

#include <gtk/gtk-a11y.h>

namespace {
// The drawing area on the GtkWidget, for its accessible to find.
const char* const kDrawnItemsOwner = "tavro-drawn-items";
// Works as a flag: any non-null value under this key means selected.
const char* const kDrawnItemSelected = "tavro-drawn-item-selected";

// Null when the widget behind the accessible is gone or its owner has been destroyed. An
// accessible can outlive both while a tool holds a reference, so callers must check.
tavro::ui::AccessibleDrawingArea* drawnItemsOwnerOf(AtkObject* accessible) {
  GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(accessible));
  if (!widget) return nullptr;
  return static_cast<tavro::ui::AccessibleDrawingArea*>(g_object_get_data(G_OBJECT(widget), kDrawnItemsOwner));
}
}  // namespace

// GTK wants a widget's accessible type to extend its parent class's: a
// drawing area's is the plain widget accessible.
extern "C" {
typedef struct {
  GtkWidgetAccessible parent;
} TavroDrawnItemsAccessible;
typedef struct {
  GtkWidgetAccessibleClass parent_class;
} TavroDrawnItemsAccessibleClass;
// The macro derives names from its second argument: it expects the _class_init and _init functions
// below under exactly these names and defines the _get_type() used further down.
G_DEFINE_TYPE(TavroDrawnItemsAccessible, tavro_drawn_items_accessible, GTK_TYPE_WIDGET_ACCESSIBLE)
static gint tavro_drawn_items_count(AtkObject* accessible) {
  auto* owner = drawnItemsOwnerOf(accessible);
  return owner ? owner->drawnItemCount() : 0;
}
// ATK expects a new reference that the caller releases, which refDrawnItem() adds.
static AtkObject* tavro_drawn_items_child(AtkObject* accessible, gint index) {
  auto* owner = drawnItemsOwnerOf(accessible);
  return owner ? owner->refDrawnItem(index) : nullptr;
}
static void tavro_drawn_items_accessible_class_init(TavroDrawnItemsAccessibleClass* klass) {
  ATK_OBJECT_CLASS(klass)->get_n_children = tavro_drawn_items_count;
  ATK_OBJECT_CLASS(klass)->ref_child = tavro_drawn_items_child;
}
static void tavro_drawn_items_accessible_init(TavroDrawnItemsAccessible*) {}

// One drawn item: shown and visible whenever its drawing is, as a widget
// would be, so that assistive tools that read only what shows reach it.
typedef struct {
  AtkObject parent;
} TavroDrawnItem;
typedef struct {
  AtkObjectClass parent_class;
} TavroDrawnItemClass;
// Declared ahead because the type macro below refers to it.
static void tavro_drawn_item_component_init(AtkComponentIface* iface);
G_DEFINE_TYPE_WITH_CODE(TavroDrawnItem, tavro_drawn_item, ATK_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, tavro_drawn_item_component_init))
static gint tavro_drawn_item_index_in_parent(AtkObject* item);
// An item lies where its area places it within the drawing's own extents.
static void tavro_drawn_item_get_extents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height,
                                         AtkCoordType coordType) {
  // The answer when the item has no drawing, owner or known area: position -1, -1 and no size.
  gint left = -1;
  gint top = -1;
  gint across = 0;
  gint down = 0;
  AtkObject* item = ATK_OBJECT(component);
  AtkObject* drawing = atk_object_get_parent(item);
  auto* owner = drawing ? drawnItemsOwnerOf(drawing) : nullptr;
  const auto area = owner ? owner->drawnItemArea(tavro_drawn_item_index_in_parent(item)) : std::nullopt;
  if (area && ATK_IS_COMPONENT(drawing)) {
    gint drawingX = 0;
    gint drawingY = 0;
    // The drawing's origin comes in the coordinate system the caller asked for, so adding the
    // area's offset is enough. A drawing at 100, 50 with an item at 10, 20 puts that item at 110,
    // 70.
    atk_component_get_extents(ATK_COMPONENT(drawing), &drawingX, &drawingY, nullptr, nullptr, coordType);
    left = drawingX + area->get_x();
    top = drawingY + area->get_y();
    across = area->get_width();
    down = area->get_height();
  }
  // Callers may pass null for values they do not want.
  if (x) *x = left;
  if (y) *y = top;
  if (width) *width = across;
  if (height) *height = down;
}
static void tavro_drawn_item_component_init(AtkComponentIface* iface) {
  iface->get_extents = tavro_drawn_item_get_extents;
}
static AtkStateSet* tavro_drawn_item_ref_state_set(AtkObject* item) {
  // Starts from the parent class's set, a new reference that passes to the caller; the drawing's
  // own set is released here after copying.
  AtkStateSet* states = ATK_OBJECT_CLASS(tavro_drawn_item_parent_class)->ref_state_set(item);
  if (AtkObject* drawing = atk_object_get_parent(item)) {
    AtkStateSet* drawingStates = atk_object_ref_state_set(drawing);
    for (AtkStateType state : {ATK_STATE_VISIBLE, ATK_STATE_SHOWING, ATK_STATE_SENSITIVE, ATK_STATE_ENABLED}) {
      if (atk_state_set_contains_state(drawingStates, state)) atk_state_set_add_state(states, state);
    }
    g_object_unref(drawingStates);
  }
  atk_state_set_add_state(states, ATK_STATE_SELECTABLE);
  if (g_object_get_data(G_OBJECT(item), kDrawnItemSelected)) atk_state_set_add_state(states, ATK_STATE_SELECTED);
  return states;
}
// Searches the drawing's current children instead of storing an index that setDrawnItems() would
// make stale. An item already removed still has its parent but is not found, and gives -1.
static gint tavro_drawn_item_index_in_parent(AtkObject* item) {
  AtkObject* drawing = atk_object_get_parent(item);
  if (!drawing) return -1;
  const gint count = atk_object_get_n_accessible_children(drawing);
  for (gint index = 0; index < count; ++index) {
    AtkObject* child = atk_object_ref_accessible_child(drawing, index);
    // Compared before the reference is dropped, so the pointer is still valid at that point.
    const bool found = child == item;
    if (child) g_object_unref(child);
    if (found) return index;
  }
  return -1;
}
static void tavro_drawn_item_class_init(TavroDrawnItemClass* klass) {
  ATK_OBJECT_CLASS(klass)->ref_state_set = tavro_drawn_item_ref_state_set;
  ATK_OBJECT_CLASS(klass)->get_index_in_parent = tavro_drawn_item_index_in_parent;
}
static void tavro_drawn_item_init(TavroDrawnItem*) {}
}

namespace tavro::ui {

namespace {
// Runs while the class is being set up, so the accessible type is in place before an instance is
// asked for its accessible.
void useDrawnItemsAccessible(void* klass, void*) {
  gtk_widget_class_set_accessible_type(GTK_WIDGET_CLASS(klass), tavro_drawn_items_accessible_get_type());
}
}  // namespace

// The type name gives this class a GType of its own, which keeps the changed accessible type away
// from plain drawing areas.
AccessibleDrawingArea::AccessibleDrawingArea()
    : Glib::ObjectBase(kTypeName), Glib::ExtraClassInit(&useDrawnItemsAccessible) {
  g_object_set_data(G_OBJECT(gobj()), kDrawnItemsOwner, this);
}

AccessibleDrawingArea::~AccessibleDrawingArea() {
  // Cleared first, so that an accessible still held elsewhere finds no owner instead of a
  // destroyed one.
  g_object_set_data(G_OBJECT(gobj()), kDrawnItemsOwner, nullptr);
  for (AtkObject* child : children_) g_object_unref(child);
}

// Replaces the whole list, with new objects even for items that stay the same. children_ owns one
// reference to each object.
void AccessibleDrawingArea::setDrawnItems(const std::vector<DrawnItem>& items) {
  AtkObject* parent = gtk_widget_get_accessible(GTK_WIDGET(gobj()));
  // Going from the back keeps the reported indexes true: three items are announced as removed at
  // 2, 1 and 0. The list is shortened before the signal, so a listener that asks for the count
  // gets the new one, and the object is released after it.
  for (int index = static_cast<int>(children_.size()) - 1; index >= 0; --index) {
    AtkObject* gone = children_[static_cast<std::size_t>(index)];
    children_.pop_back();
    g_signal_emit_by_name(parent, "children-changed::remove", index, gone);
    g_object_unref(gone);
  }
  for (const DrawnItem& item : items) {
    auto* child = ATK_OBJECT(g_object_new(tavro_drawn_item_get_type(), nullptr));
    atk_object_set_role(child, ATK_ROLE_TREE_ITEM);
    atk_object_set_name(child, item.text.c_str());
    atk_object_set_accessible_id(child, item.key.c_str());
    if (item.selected) g_object_set_data(G_OBJECT(child), kDrawnItemSelected, GINT_TO_POINTER(1));
    atk_object_set_parent(child, parent);
    children_.push_back(child);
    // Sent once the child is named, has its parent and is in the list, so a listener can query it
    // at once.
    g_signal_emit_by_name(parent, "children-changed::add", static_cast<gint>(children_.size() - 1), child);
  }
}

// With no area known, an item's extents fall back to -1, -1 and no size. The index passed in can
// be -1, for an item no longer in the list.
std::optional<Gdk::Rectangle> AccessibleDrawingArea::drawnItemArea(int) const { return std::nullopt; }

// An index outside the list, such as -1 or the count itself, gives null. Otherwise the caller owns
// the added reference.
AtkObject* AccessibleDrawingArea::refDrawnItem(int index) const {
  if (index < 0 || index >= drawnItemCount()) return nullptr;
  return ATK_OBJECT(g_object_ref(children_[static_cast<std::size_t>(index)]));
}

}  // namespace tavro::ui
