// One object of a program's accessibility tree, read afresh each time
// through the AT-SPI interfaces on the accessibility bus.
#include <atspi/atspi-constants.h>
#include <atspi/atspi-enum-types.h>

#include <functional>
#include <sstream>
#include <utility>

#include "session.hpp"
#include "tavro_desktop/desktop_driver.hpp"

namespace tavro::desktop {

namespace {

constexpr const char* kAccessible = "org.a11y.atspi.Accessible";
constexpr const char* kText = "org.a11y.atspi.Text";
constexpr const char* kComponent = "org.a11y.atspi.Component";

// A reply, dropped at the end of its scope.
struct Reply {
  GVariant* value;
  explicit Reply(GVariant* reply) : value(reply) {}
  Reply(Reply&& other) noexcept : value(std::exchange(other.value, nullptr)) {}
  ~Reply() {
    if (value != nullptr) g_variant_unref(value);
  }
  Reply(const Reply&) = delete;
  Reply& operator=(const Reply&) = delete;
  explicit operator bool() const { return value != nullptr; }
};

Reply call(const Element& element, const char* interface, const char* method, GVariant* parameters,
           const char* type) {
  return Reply(callObject(element.bus(), element.path(), interface, method, parameters, type));
}

// A property of the object, or null when it has gone.
Reply property(const Element& element, const char* interface, const char* name) {
  return Reply(callObject(element.bus(), element.path(), "org.freedesktop.DBus.Properties", "Get",
                          g_variant_new("(ss)", interface, name), "(v)"));
}

// A property's call, to send in a batch.
ObjectCall propertyCall(const Element& element, const char* interface, const char* name) {
  return {element.bus(), element.path(), "org.freedesktop.DBus.Properties", "Get",
          g_variant_new("(ss)", interface, name), "(v)"};
}

std::string stringOf(const Reply& reply) {
  if (!reply) return "";
  GVariant* inner = nullptr;
  g_variant_get(reply.value, "(v)", &inner);
  std::string value = g_variant_is_of_type(inner, G_VARIANT_TYPE_STRING) ? g_variant_get_string(inner, nullptr) : "";
  g_variant_unref(inner);
  return value;
}

std::string stringProperty(const Element& element, const char* interface, const char* name) {
  return stringOf(property(element, interface, name));
}

int intProperty(const Element& element, const char* interface, const char* name) {
  Reply reply = property(element, interface, name);
  if (!reply) return -1;
  GVariant* inner = nullptr;
  g_variant_get(reply.value, "(v)", &inner);
  const int value = g_variant_is_of_type(inner, G_VARIANT_TYPE_INT32) ? g_variant_get_int32(inner) : -1;
  g_variant_unref(inner);
  return value;
}

std::optional<double> doubleProperty(const Element& element, const char* interface, const char* name) {
  Reply reply = property(element, interface, name);
  if (!reply) return std::nullopt;
  GVariant* inner = nullptr;
  g_variant_get(reply.value, "(v)", &inner);
  std::optional<double> value;
  if (g_variant_is_of_type(inner, G_VARIANT_TYPE_DOUBLE)) value = g_variant_get_double(inner);
  g_variant_unref(inner);
  return value;
}

Box boxFrom(const Reply& reply) {
  Box box;
  if (reply) g_variant_get(reply.value, "((iiii))", &box.x, &box.y, &box.width, &box.height);
  return box;
}

Box boxFromFlat(const Reply& reply) {
  Box box;
  if (reply) g_variant_get(reply.value, "(iiii)", &box.x, &box.y, &box.width, &box.height);
  return box;
}

bool hasBit(std::uint64_t bits, AtspiStateType state) { return (bits >> static_cast<unsigned>(state)) & 1U; }

std::string roleOf(const Reply& reply) {
  if (!reply) return "";
  const gchar* name = nullptr;
  g_variant_get(reply.value, "(&s)", &name);
  return name;
}

std::uint64_t stateBitsOf(const Reply& reply) {
  if (!reply) return 0;
  GVariantIter* words = nullptr;
  g_variant_get(reply.value, "(au)", &words);
  std::uint64_t bits = 0;
  guint32 word = 0;
  for (unsigned shift = 0; shift < 64 && g_variant_iter_next(words, "u", &word); shift += 32) {
    bits |= static_cast<std::uint64_t>(word) << shift;
  }
  g_variant_iter_free(words);
  return bits;
}

std::vector<Element> childrenOf(const Reply& reply) {
  std::vector<Element> found;
  if (!reply) return found;
  GVariantIter* items = nullptr;
  g_variant_get(reply.value, "(a(so))", &items);
  const gchar* bus = nullptr;
  const gchar* path = nullptr;
  while (g_variant_iter_next(items, "(&s&o)", &bus, &path)) found.emplace_back(bus, path);
  g_variant_iter_free(items);
  return found;
}

// One object as a search reads it, with the indices of its children's
// records; `shown` is false for an object a search for shown objects
// leaves out, with everything below it.
struct Visited {
  Element element;
  bool shown = true;
  bool matched = false;
  std::vector<std::size_t> children = {};
};

// The objects at and below `top`, read a level at a time with every object
// of a level asked at once: one round trip to the program per level of the
// tree instead of several per object. Each object is asked only what the
// query needs (its state, id, name, role) and its children.
std::vector<Visited> visit(const Element& top, const Query& query) {
  std::vector<Visited> visited{{top}};
  std::vector<std::size_t> level{0};
  const bool byId = !query.id.empty() || !query.idPrefix.empty();
  for (bool atTop = true; !level.empty(); atTop = false) {
    // The application object itself carries no "showing".
    const bool pruneUnshown = query.showing && !atTop;
    const bool readState = pruneUnshown || query.focused;
    std::vector<ObjectCall> calls;
    for (std::size_t index : level) {
      const Element& element = visited[index].element;
      if (readState) calls.push_back({element.bus(), element.path(), kAccessible, "GetState", nullptr, "(au)"});
      if (byId) calls.push_back(propertyCall(element, kAccessible, "AccessibleId"));
      if (!query.name.empty()) calls.push_back(propertyCall(element, kAccessible, "Name"));
      if (!query.role.empty()) calls.push_back({element.bus(), element.path(), kAccessible, "GetRoleName", nullptr, "(s)"});
      calls.push_back({element.bus(), element.path(), kAccessible, "GetChildren", nullptr, "(a(so))"});
    }
    std::vector<Reply> replies;
    for (GVariant* reply : callObjects(calls)) replies.emplace_back(reply);
    auto reply = replies.begin();
    std::vector<std::size_t> next;
    for (std::size_t index : level) {
      const std::uint64_t state = readState ? stateBitsOf(*reply++) : 0;
      const std::string id = byId ? stringOf(*reply++) : "";
      const std::string name = query.name.empty() ? "" : stringOf(*reply++);
      const std::string role = query.role.empty() ? "" : roleOf(*reply++);
      const std::vector<Element> children = childrenOf(*reply++);
      if (pruneUnshown && !hasBit(state, ATSPI_STATE_SHOWING)) {
        visited[index].shown = false;
        continue;
      }
      visited[index].matched = (query.id.empty() || id == query.id) && id.starts_with(query.idPrefix) &&
                               (query.name.empty() || name == query.name) &&
                               (query.role.empty() || role == query.role) &&
                               (!query.focused || hasBit(state, ATSPI_STATE_FOCUSED));
      for (const Element& child : children) {
        visited[index].children.push_back(visited.size());
        next.push_back(visited.size());
        visited.push_back({child});
      }
    }
    level = std::move(next);
  }
  return visited;
}

// The matched objects below a record, depth first.
void collectMatched(const std::vector<Visited>& visited, std::size_t index, std::vector<Element>& found) {
  if (!visited[index].shown) return;
  if (visited[index].matched) found.push_back(visited[index].element);
  for (std::size_t child : visited[index].children) collectMatched(visited, child, found);
}

}  // namespace

std::string Query::describe() const {
  std::ostringstream text;
  const char* separator = "";
  auto field = [&](const char* label, const std::string& value) {
    if (value.empty()) return;
    text << separator << label << " \"" << value << "\"";
    separator = ", ";
  };
  field("id", id);
  field("id starting", idPrefix);
  field("name", name);
  field("role", role);
  if (focused) text << separator << "focused";
  if (showing) text << " (showing)";
  return text.str();
}

std::string Element::id() const { return stringProperty(*this, kAccessible, "AccessibleId"); }
std::string Element::name() const { return stringProperty(*this, kAccessible, "Name"); }

std::string Element::role() const { return roleOf(call(*this, kAccessible, "GetRoleName", nullptr, "(s)")); }

std::uint64_t Element::stateBits() const { return stateBitsOf(call(*this, kAccessible, "GetState", nullptr, "(au)")); }

bool Element::showing() const { return hasBit(stateBits(), ATSPI_STATE_SHOWING); }
bool Element::focused() const { return hasBit(stateBits(), ATSPI_STATE_FOCUSED); }
bool Element::editable() const { return hasBit(stateBits(), ATSPI_STATE_EDITABLE); }
bool Element::sensitive() const { return hasBit(stateBits(), ATSPI_STATE_SENSITIVE); }
bool Element::checked() const { return hasBit(stateBits(), ATSPI_STATE_CHECKED); }
bool Element::active() const { return hasBit(stateBits(), ATSPI_STATE_ACTIVE); }

std::vector<std::string> Element::states() const {
  std::vector<std::string> names;
  const std::uint64_t bits = stateBits();
  auto* type = static_cast<GEnumClass*>(g_type_class_ref(atspi_state_type_get_type()));
  for (unsigned state = 0; state < 64; ++state) {
    if (!((bits >> state) & 1U)) continue;
    GEnumValue* value = g_enum_get_value(type, static_cast<gint>(state));
    if (value != nullptr) names.emplace_back(value->value_nick);
  }
  g_type_class_unref(type);
  return names;
}

Box Element::box() const {
  return boxFrom(call(*this, kComponent, "GetExtents", g_variant_new("(u)", ATSPI_COORD_TYPE_SCREEN), "((iiii))"));
}

std::string Element::text() const {
  Reply reply = call(*this, kText, "GetText", g_variant_new("(ii)", 0, -1), "(s)");
  if (!reply) return "";
  const gchar* text = nullptr;
  g_variant_get(reply.value, "(&s)", &text);
  return text;
}

std::optional<Value> Element::value() const {
  constexpr const char* kValue = "org.a11y.atspi.Value";
  const std::optional<double> current = doubleProperty(*this, kValue, "CurrentValue");
  const std::optional<double> minimum = doubleProperty(*this, kValue, "MinimumValue");
  const std::optional<double> maximum = doubleProperty(*this, kValue, "MaximumValue");
  if (!current || !minimum || !maximum) return std::nullopt;
  return Value{*current, *minimum, *maximum};
}

int Element::caret() const { return intProperty(*this, kText, "CaretOffset"); }

Range Element::selection() const {
  const int at = caret();
  Range range{at, at};
  Reply count = call(*this, kText, "GetNSelections", nullptr, "(i)");
  gint selections = 0;
  if (count) g_variant_get(count.value, "(i)", &selections);
  if (selections > 0) {
    Reply selected = call(*this, kText, "GetSelection", g_variant_new("(i)", 0), "(ii)");
    if (selected) g_variant_get(selected.value, "(ii)", &range.start, &range.end);
  }
  return range;
}

Box Element::characterBox(int offset) const {
  return boxFromFlat(call(*this, kText, "GetCharacterExtents", g_variant_new("(iu)", offset, ATSPI_COORD_TYPE_SCREEN),
                          "(iiii)"));
}

std::string Element::attribute(int offset, const std::string& name) const {
  Reply reply = call(*this, kText, "GetAttributes", g_variant_new("(i)", offset), "(a{ss}ii)");
  if (!reply) return "";
  GVariant* attributes = g_variant_get_child_value(reply.value, 0);
  const gchar* value = nullptr;
  std::string found;
  if (g_variant_lookup(attributes, name.c_str(), "&s", &value)) found = value;
  g_variant_unref(attributes);
  return found;
}

void Element::doAction(const std::string& action) const {
  constexpr const char* kAction = "org.a11y.atspi.Action";
  // Asked by the names that do not change with the program's language.
  const int count = intProperty(*this, kAction, "NActions");
  int index = -1;
  std::string offered;
  for (int at = 0; index < 0 && at < count; ++at) {
    Reply named = call(*this, kAction, "GetName", g_variant_new("(i)", at), "(s)");
    const gchar* name = "";
    if (named) g_variant_get(named.value, "(&s)", &name);
    if (action == name) index = at;
    offered += std::string(offered.empty() ? "" : ", ") + "\"" + name + "\"";
  }
  if (index < 0) {
    throw DesktopError("The object " + path_ + " has no accessible action \"" + action + "\", only " +
                       (offered.empty() ? "none" : offered));
  }
  Reply done = call(*this, kAction, "DoAction", g_variant_new("(i)", index), "(b)");
  gboolean accepted = FALSE;
  if (done) g_variant_get(done.value, "(b)", &accepted);
  if (!accepted) throw DesktopError("The program refused the accessible action \"" + action + "\" of " + path_);
}

std::vector<Element> Element::children() const {
  return childrenOf(call(*this, kAccessible, "GetChildren", nullptr, "(a(so))"));
}

std::vector<Element> Element::findAll(const Query& query) const {
  std::vector<Element> found;
  collectMatched(visit(*this, query), 0, found);
  return found;
}

std::optional<Element> Element::find(const Query& query) const {
  std::vector<Element> found = findAll(query);
  if (found.empty()) return std::nullopt;
  return found.front();
}

std::string Element::dump(int depth) const {
  std::ostringstream text;
  std::function<void(const Element&, int)> line = [&](const Element& element, int level) {
    if (level > 0 && !element.showing()) return;
    text << std::string(static_cast<std::size_t>(level) * 2, ' ') << element.role();
    if (const std::string key = element.id(); !key.empty()) text << " " << key;
    if (const std::string label = element.name(); !label.empty()) text << " '" << label << "'";
    if (element.focused()) text << " [focused]";
    text << "\n";
    if (level < depth) {
      for (const Element& child : element.children()) line(child, level + 1);
    }
  };
  line(*this, 0);
  return text.str();
}

}  // namespace tavro::desktop
