#pragma once
// A list of integers held by reference, so that several components work on one list object: the
// profile owns its lists and each manager that works on one takes the very same object, so a
// change made by the manager is already in the profile. A null handle is a list that is absent.
//
// In scene and template data such a field is an array of whole numbers (a list whose capacity is
// its count, as a freshly restored list has) or null; the state dump prints it as
// {"capacity", "size", "version", "items"} with the items in use.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/List.h"
#include "engine/core/Reflection.h"

namespace md {

using IntList = List<std::int32_t>;
using SharedIntList = std::shared_ptr<IntList>;

// A copy that shares nothing with the original (null stays null).
inline SharedIntList cloneList(const SharedIntList& list) {
    return list ? std::make_shared<IntList>(*list) : nullptr;
}

template <>
struct Codec<SharedIntList> {
    static bool load(SharedIntList& out, const Json& j, LoadContext& ctx, std::string& err) {
        if (j.is_null()) return out = nullptr, true;
        if (!j.is_array()) return err = "expected an array or null, got " + jsonKindName(j), false;
        std::vector<std::int32_t> items(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (!Codec<std::int32_t>::load(items[i], j[i], ctx, err)) {
                err = "[" + std::to_string(i) + "]: " + err;
                return false;
            }
        }
        out = std::make_shared<IntList>(IntList::fromItems(std::move(items)));
        return true;
    }
    static Json dump(const SharedIntList& v, DumpContext&) {
        if (!v) return Json();
        Json items = Json::array();
        for (std::int32_t x : *v) items.push_back(x);
        return Json{{"capacity", v->capacity()},
                    {"size", v->size()},
                    {"version", v->version()},
                    {"items", std::move(items)}};
    }
};

}  // namespace md
