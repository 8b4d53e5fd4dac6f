/*
 * Converts JSON to field values and back, and keeps the table of component classes by name. The
 * loaders here report bad data by filling err and returning false, and the codecs among them write
 * their target only once the whole value is accepted. Dumping sends floats through the
 * shortest-text helpers. A lookup by name starts at findClass() and continues in the returned
 * ClassInfo with findField() or findOp().
 */
#include "engine/core/Reflection.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <unordered_map>

#include "engine/core/GameObject.h"

namespace md {

std::string jsonKindName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "a number";
        default:
            return "a value of another kind";
    }
}

// Writes out element by element, so a failure can leave it partly filled; the codecs therefore
// pass a local array. Entries beyond a shorter input keep the caller's values, which is how [1, 2]
// loads as a Vec3 with z 0.
bool loadFloats(const Json& j, float* out, int minCount, int maxCount, std::string& err) {
    auto expected = [&] {
        return minCount == maxCount
                   ? "expected an array of " + std::to_string(minCount) + " numbers"
                   : "expected an array of " + std::to_string(minCount) + " to " +
                         std::to_string(maxCount) + " numbers";
    };
    if (!j.is_array()) return err = expected() + ", got " + jsonKindName(j), false;
    if (static_cast<int>(j.size()) < minCount || static_cast<int>(j.size()) > maxCount)
        return err = expected() + ", got " + std::to_string(j.size()), false;
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return err = expected() + ", got " + jsonKindName(j[i]), false;
        if (!detail::fitsFloat(j[i]))
            return err = "[" + std::to_string(i) + "]: number " + j[i].dump() + " is out of range",
                   false;
        out[i] = j[i].get<float>();
    }
    return true;
}

namespace detail {

bool fitsFloat(const Json& number) {
    if (!number.is_number_float()) return true;  // every 64-bit whole number fits, if roughly
    const double v = number.get<double>();
    // The largest float is about 3.4e38, so 1e39 is refused although a double holds it.
    return std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max();
}

Component* firstComponentMatching(GameObject* object, bool (*match)(Component*)) {
    // Components are tried in list order, so the first match wins when several fit.
    for (const auto& c : object->components())
        if (match(c.get())) return c.get();
    return nullptr;
}

std::string describeObject(const GameObject* object) {
    if (object->isTemplate() && !object->templatePath().empty())
        return "template \"" + object->templatePath() + "\"";
    return "object \"" + object->name + "\"";
}

std::string formatFloatForJson(float v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    // to_chars writes no terminating zero, so r.ptr marks where the text ends.
    return std::string(buf, r.ptr);
}

// The shortest text that reads back as the same float, as a double, so the dump shows 0.1 and
// not 0.10000000149011612.
static double shortestDouble(float v) {
    // JSON has no infinity or NaN; 0.0 keeps the dumped value a number.
    if (!std::isfinite(v)) return 0.0;
    return std::strtod(formatFloatForJson(v).c_str(), nullptr);
}

}  // namespace detail

Json detail::floatJson(float v) {
    return detail::shortestDouble(v);
}
Json detail::doubleJson(double v) {
    return std::isfinite(v) ? Json(v) : Json(0.0);
}

Json Codec<Vec2>::dump(const Vec2& v, DumpContext&) {
    return Json::array({detail::shortestDouble(v.x), detail::shortestDouble(v.y)});
}
Json Codec<Vec3>::dump(const Vec3& v, DumpContext&) {
    return Json::array(
        {detail::shortestDouble(v.x), detail::shortestDouble(v.y), detail::shortestDouble(v.z)});
}
Json Codec<Quat>::dump(const Quat& v, DumpContext&) {
    return Json::array({detail::shortestDouble(v.x), detail::shortestDouble(v.y),
                        detail::shortestDouble(v.z), detail::shortestDouble(v.w)});
}
Json Codec<Color>::dump(const Color& v, DumpContext&) {
    return Json::array({detail::shortestDouble(v.r), detail::shortestDouble(v.g),
                        detail::shortestDouble(v.b), detail::shortestDouble(v.a)});
}

static int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool Codec<Color>::load(Color& out, const Json& j, LoadContext&, std::string& err) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            float c[4] = {0, 0, 0, 1};
            bool ok = true;
            // Each pair of digits fills one channel: "#ff8000" gives 1, about 0.502 and 0, and
            // alpha keeps its initial 1. Only the nine-character form reaches c[3].
            for (std::size_t i = 1, k = 0; i + 1 < s.size() + 1 && k < (s.size() - 1) / 2;
                 i += 2, ++k) {
                int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
                // The loop carries on after a bad digit, but c is then discarded and the error
                // below is returned.
                if (hi < 0 || lo < 0) ok = false;
                c[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            if (ok) {
                out = {c[0], c[1], c[2], c[3]};
                return true;
            }
        }
        return err = "expected a colour \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a], got \"" + s +
                     "\"",
               false;
    }
    // The initial 1 in the last place makes [r, g, b] opaque.
    float c[4] = {1, 1, 1, 1};
    if (!loadFloats(j, c, 3, 4, err)) return false;
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

bool Codec<Ref<GameObject>>::load(Ref<GameObject>& out, const Json& j, LoadContext& ctx,
                                  std::string& err) {
    // Null is a valid way to clear the reference, so it is handled before the check that treats a
    // null object as failure.
    if (j.is_null()) return out = nullptr, true;
    GameObject* object = ctx.resolveObject(j, err);
    if (!object) return false;
    out = object;
    return true;
}

Json Codec<Ref<GameObject>>::dump(const Ref<GameObject>& v, DumpContext& ctx) {
    GameObject* p = v.get();
    // An empty Ref, or one whose object has been destroyed, is dumped as null.
    return p ? ctx.objectRef(p) : Json();
}

void Codec<Ref<GameObject>>::remap(Ref<GameObject>& v, const Remapper& r) {
    // Dead references are left as they are. map() returns objects outside the copied tree
    // unchanged, so only references within the tree move to the copy.
    if (GameObject* p = v.get()) v = static_cast<GameObject*>(r.map(p));
}

// ---------------------------------------------------------------------------------------------

const FieldOf<Component>* ClassInfo::findField(std::string_view field) const {
    // Inherited fields are found too, because buildClass() copies the base's list.
    // ClassBuilder::add() replaces a field of the same name, so at most one can match.
    for (const auto& f : fields)
        if (f->name == field) return f.get();
    return nullptr;
}

const OpBase* ClassInfo::findOp(std::string_view op) const {
    // The map's std::less<> comparator allows a search by string_view without building a string.
    auto it = ops.find(op);
    return it == ops.end() ? nullptr : it->second.get();
}

bool ClassInfo::isA(const ClassInfo& other) const {
    // Compares addresses, relying on staticClass() to keep one ClassInfo per class. A class counts
    // as being itself.
    for (const ClassInfo* c = this; c; c = c->base)
        if (c == &other) return true;
    return false;
}

namespace {
std::map<std::string, ClassInfo*, std::less<>>& classTable() {
    // Built on first use, because MD_REGISTER_COMPONENT registers from static initialisers in
    // separate source files, whose relative order is not fixed.
    static auto* t = new std::map<std::string, ClassInfo*, std::less<>>();
    return *t;
}
}  // namespace

void registerClass(ClassInfo* info) {
    // Only the pointer is stored, so info must outlive its use through the table. A later
    // registration under the same name replaces the earlier one.
    classTable()[info->name] = info;
}

const ClassInfo* findClass(std::string_view name) {
    auto& t = classTable();
    auto it = t.find(name);
    return it == t.end() ? nullptr : it->second;
}

std::vector<const ClassInfo*> allClasses() {
    std::vector<const ClassInfo*> out;
    // The map is sorted, so the result is in name order whatever the order of registration.
    for (auto& [name, info] : classTable()) out.push_back(info);
    return out;
}

}  // namespace md
