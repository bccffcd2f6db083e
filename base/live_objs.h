// Live objects: the objects that mark-up link ids name by address ("&clss:%p"). A link is text and
// may outlive its object, so an address read back from a link is looked up here before it is used.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

// Live kinds: what sort of object an address stands for.
inline constexpr int32_t live_unit = 1;  // a unit (unit_t)
inline constexpr int32_t live_itm = 2;   // an item instance

// Live add: the object at p is alive and of kind k (added again, it takes the new kind).
void live_add(const void* p, int32_t k);
// Live remove: the object at p is gone.
void live_remove(const void* p);
// Live find: the object at an address when it is alive and of kind k, else null.
const void* live_find(uintptr_t addr, int32_t k);
// Live find in link: reads the hexadecimal address that follows the prefix of a link id
// ("&clss:" then the "%p" digits) and finds it; null for any other text.
const void* live_find_link(std::u16string_view id, std::u16string_view prefix, int32_t k);
// Live each: calls fn with every object alive of kind k (fn must not add or remove objects).
void live_each(int32_t k, const std::function<void(const void* p)>& fn);
// Live count: objects alive (tests).
size_t live_count();

// Further live kinds: objects a screen registers while it shows ids naming them.
inline constexpr int32_t live_text = 3;  // a wide text (Str)
inline constexpr int32_t live_itms = 4;  // a vector of item instances
inline constexpr int32_t live_ints = 5;  // a vector of int32
inline constexpr int32_t live_bus = 6;   // a business record (its kind given by the id)
inline constexpr int32_t live_npc = 7;   // a follower record

// Live scope: registers an object for the life of the scope (a screen while it is shown).
class live_scope_t {
public:
    live_scope_t(const void* p, int32_t k) : p_(p) { live_add(p, k); }
    ~live_scope_t() { live_remove(p_); }
    live_scope_t(const live_scope_t&) = delete;
    live_scope_t& operator=(const live_scope_t&) = delete;

private:
    const void* p_;  // the registered object
};
