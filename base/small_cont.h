#pragma once
// Owning pointer containers, routines on vectors of pointers and integers,
// and map look-ups that never fail.

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "base/geom.h"

// Pointer vector type: a vector of pointers that owns (deletes) its non-null elements.
template <class T>
class ptr_vec_t : public std::vector<T*> {
public:
    ptr_vec_t() = default;
    ptr_vec_t(const ptr_vec_t&) = delete;
    ptr_vec_t& operator=(const ptr_vec_t&) = delete;
    ptr_vec_t(ptr_vec_t&& o) noexcept : std::vector<T*>(std::move(o)) { o.clear(); }
    ptr_vec_t& operator=(ptr_vec_t&& o) noexcept
    {
        if (this != &o) {
            free_all();
            std::vector<T*>::swap(o);
        }
        return *this;
    }
    virtual ~ptr_vec_t() { free_all(); }

private:
    // Deletes every element and empties the vector.
    void free_all()
    {
        for (T* p : *this)
            delete p;
        this->clear();
    }
};

// Pointer map type: an ordered map to pointers that owns (deletes) its values.
template <class K, class V>
class ptr_map_t : public std::map<K, V*> {
public:
    ptr_map_t() = default;
    ptr_map_t(const ptr_map_t&) = delete;
    ptr_map_t& operator=(const ptr_map_t&) = delete;
    ptr_map_t(ptr_map_t&& o) noexcept : std::map<K, V*>(std::move(o)) { o.clear(); }
    ptr_map_t& operator=(ptr_map_t&& o) noexcept
    {
        if (this != &o) {
            free_all();
            std::map<K, V*>::swap(o);
        }
        return *this;
    }
    virtual ~ptr_map_t() { free_all(); }

private:
    // Deletes every value in key order and empties the map.
    void free_all()
    {
        for (auto& kv : *this)
            delete kv.second;
        this->clear();
    }
};

// Vector delete objects: deletes every non-null element, then empties the vector (capacity kept).
template <class T>
void vec_delete_objs(std::vector<T*>& v)
{
    for (T*& p : v) {
        delete p;
        p = nullptr;
    }
    v.clear();
}

// Pointer vector erase: removes every element equal to the value, keeping order; returns the new end.
template <class T, class U>
typename std::vector<T>::iterator ptr_vec_erase(std::vector<T>& v, const U& value)
{
    v.erase(std::remove(v.begin(), v.end(), value), v.end());
    return v.end();
}

// Pointer vector unique: removes repeated elements, keeping the first of each in order.
template <class T>
void ptr_vec_uniq(std::vector<T>& v)
{
    std::set<T> seen;
    v.erase(std::remove_if(v.begin(), v.end(), [&](const T& x) { return !seen.insert(x).second; }), v.end());
}

// Vector of 32-bit values remove listed: moves down the elements not in the list; returns the new end.
template <class It, class List>
It vec32_remove_listed(It first, It last, const List& list)
{
    return std::remove_if(first, last, [&](const auto& x) {
        return std::find(std::begin(list), std::end(list), x) != std::end(list);
    });
}

// Integer vector without: a copy without the elements equal to the value.
std::vector<int32_t> int_vec_without(const std::vector<int32_t>& v, int value);
// Integer vector pop front: removes and returns the first element; 0 for an empty vector.
int int_vec_pop_front(std::vector<int32_t>& v);
// Integer vector push three: appends a, b and c in this order.
void int_vec_push3(std::vector<int32_t>& v, int a, int b, int c);
// Integer vector of one value.
std::vector<int32_t> int_vec_of1(int value);
// Rectangle copy to: copies r into out and returns out.
rect_t& rect_copy_to(const rect_t& r, rect_t& out);

// Set if greater: when target < value, target = value and true.
template <class T>
bool set_if_greater(T& target, const T& value)
{
    if (!(target < value))
        return false;
    target = value;
    return true;
}

// Text records to pointers: a pointer to each record of the vector, in order.
template <class T>
std::vector<T*> text2_ptrs(std::vector<T>& v)
{
    std::vector<T*> out;
    out.reserve(v.size());
    for (T& x : v)
        out.push_back(&x);
    return out;
}

// Item instance vector emplace: appends one value-initialised record and returns it.
template <class T>
T& itm2_vec_emplace(std::vector<T>& v)
{
    return v.emplace_back();
}

// Strings valid index: true when 0 <= index < the number of elements.
template <class T>
bool strs_valid_index(const std::vector<T>& v, int64_t index)
{
    return index >= 0 && uint64_t(index) < v.size();
}

// --- look-ups in ordered maps keyed by int ---

// Shared empty value: one per type; read-only, so no caller can change what others see.
template <class V>
const V& shared_empty()
{
    static const V empty{};
    return empty;
}

// Integer to string map get: the stored string, or a shared empty one (nothing inserted).
template <class M>
const typename M::mapped_type& int_str_map_get(const M& m, int key)
{
    auto it = m.find(key);
    return it != m.end() ? it->second : shared_empty<typename M::mapped_type>();
}

// Integer to vector map find: the stored vector, or a shared empty one (nothing inserted).
template <class M>
const typename M::mapped_type& int_vec_map_find(const M& m, int key)
{
    return int_str_map_get(m, key);
}

// Integer to vector map at: the stored vector, inserting an empty one first when missing.
template <class M>
typename M::mapped_type& int_vec_map_at(M& m, int key)
{
    return m[key];
}

// Integer to pointer map at: the pointer slot, inserting a null entry first when missing.
template <class M>
typename M::mapped_type& int_ptr_map_at(M& m, int key)
{
    return m[key];
}

// Integer map find pointer: the stored pointer, or null.
template <class M>
typename M::mapped_type int_map_find_ptr(const M& m, int key)
{
    auto it = m.find(key);
    return it != m.end() ? it->second : nullptr;
}

// Integer map find or default: a pointer to the stored value, or def.
template <class M, class V>
V* int_map_find_or(M& m, int key, V* def)
{
    auto it = m.find(key);
    return it != m.end() ? &it->second : def;
}

// Integer map find value: a pointer to the stored value, or null when missing.
template <class M>
auto int_map_find_val(M& m, int key) -> decltype(&m.begin()->second)
{
    auto it = m.find(key);
    return it != m.end() ? &it->second : nullptr;
}
