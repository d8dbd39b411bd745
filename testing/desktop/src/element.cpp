// One object of a program's accessibility tree, read afresh each time
// through the AT-SPI interfaces on the accessibility bus.
#include <atspi/atspi-constants.h>
#include <atspi/atspi-enum-types.h>

#include <functional>
#include <sstream>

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

std::string stringProperty(const Element& element, const char* interface, const char* name) {
  Reply reply = property(element, interface, name);
  if (!reply) return "";
  GVariant* inner = nullptr;
  g_variant_get(reply.value, "(v)", &inner);
  std::string value = g_variant_is_of_type(inner, G_VARIANT_TYPE_STRING) ? g_variant_get_string(inner, nullptr) : "";
  g_variant_unref(inner);
  return value;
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

bool matches(const Element& element, const Query& query) {
  if (!query.id.empty() && element.id() != query.id) return false;
  if (!query.idPrefix.empty() && !element.id().starts_with(query.idPrefix)) return false;
  if (!query.name.empty() && element.name() != query.name) return false;
  if (!query.role.empty() && element.role() != query.role) return false;
  if (query.focused && !element.focused()) return false;
  return true;
}

// Objects that are not on screen hold nothing on screen below them, so a
// search for shown objects leaves their subtrees out; the application
// object itself carries no "showing".
void collect(const Element& element, const Query& query, bool top, std::vector<Element>& found) {
  if (query.showing && !top && !element.showing()) return;
  if (matches(element, query)) found.push_back(element);
  for (const Element& child : element.children()) collect(child, query, false, found);
}

bool hasBit(std::uint64_t bits, AtspiStateType state) { return (bits >> static_cast<unsigned>(state)) & 1U; }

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

std::string Element::role() const {
  Reply reply = call(*this, kAccessible, "GetRoleName", nullptr, "(s)");
  if (!reply) return "";
  const gchar* name = nullptr;
  g_variant_get(reply.value, "(&s)", &name);
  return name;
}

std::uint64_t Element::stateBits() const {
  Reply reply = call(*this, kAccessible, "GetState", nullptr, "(au)");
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

bool Element::showing() const { return hasBit(stateBits(), ATSPI_STATE_SHOWING); }
bool Element::focused() const { return hasBit(stateBits(), ATSPI_STATE_FOCUSED); }
bool Element::editable() const { return hasBit(stateBits(), ATSPI_STATE_EDITABLE); }
bool Element::sensitive() const { return hasBit(stateBits(), ATSPI_STATE_SENSITIVE); }
bool Element::checked() const { return hasBit(stateBits(), ATSPI_STATE_CHECKED); }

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

std::vector<Element> Element::children() const {
  std::vector<Element> found;
  Reply reply = call(*this, kAccessible, "GetChildren", nullptr, "(a(so))");
  if (!reply) return found;
  GVariantIter* items = nullptr;
  g_variant_get(reply.value, "(a(so))", &items);
  const gchar* bus = nullptr;
  const gchar* path = nullptr;
  while (g_variant_iter_next(items, "(&s&o)", &bus, &path)) found.emplace_back(bus, path);
  g_variant_iter_free(items);
  return found;
}

std::vector<Element> Element::findAll(const Query& query) const {
  std::vector<Element> found;
  collect(*this, query, true, found);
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
