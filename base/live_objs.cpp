// The live-object registry.
#include "base/live_objs.h"

#include <unordered_map>

namespace live_objs {

// Kinds by address. Built on first use; a unit made before it still outlives it in static
// destruction order because the first add finishes building the map before the caller.
std::unordered_map<uintptr_t, int32_t>& table()
{
    static std::unordered_map<uintptr_t, int32_t> t;
    return t;
}

}  // namespace live_objs

void live_add(const void* p, int32_t k)
{
    if (p) live_objs::table()[reinterpret_cast<uintptr_t>(p)] = k;
}

void live_remove(const void* p) { live_objs::table().erase(reinterpret_cast<uintptr_t>(p)); }

const void* live_find(uintptr_t addr, int32_t k)
{
    const auto& t = live_objs::table();
    auto it = t.find(addr);
    if (it == t.end() || it->second != k) return nullptr;
    return reinterpret_cast<const void*>(addr);
}

const void* live_find_link(std::u16string_view id, std::u16string_view prefix, int32_t k)
{
    if (id.size() <= prefix.size() || id.substr(0, prefix.size()) != prefix) return nullptr;
    std::u16string_view hex = id.substr(prefix.size());
    if (hex.size() > 2 && hex[0] == u'0' && (hex[1] == u'x' || hex[1] == u'X')) hex.remove_prefix(2);
    if (hex.empty() || hex.size() > sizeof(uintptr_t) * 2) return nullptr;
    uintptr_t v = 0;
    for (char16_t c : hex) {
        int d = c >= u'0' && c <= u'9' ? c - u'0' : c >= u'a' && c <= u'f' ? c - u'a' + 10
                : c >= u'A' && c <= u'F' ? c - u'A' + 10 : -1;
        if (d < 0) return nullptr;
        v = v << 4 | static_cast<uintptr_t>(d);
    }
    return live_find(v, k);
}

void live_each(int32_t k, const std::function<void(const void* p)>& fn)
{
    for (const auto& [addr, kind] : live_objs::table())
        if (kind == k) fn(reinterpret_cast<const void*>(addr));
}

size_t live_count() { return live_objs::table().size(); }
