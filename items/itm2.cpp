// Item instances: stack arithmetic, equality tests, text forms, compact lists and tallies.
#include "items/itm2.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "base/str_fmt.h"
#include "items/itm.h"

namespace itm2_impl {

// Sum of a count and a change, held inside int32 (a huge stack saturates instead of wrapping).
int32_t sat_add(int32_t a, int32_t b)
{
    // The 64-bit sum of two int32 values cannot overflow, so the clamp sees the true result:
    // 2147483647 + 1 stays 2147483647.
    const int64_t s = int64_t(a) + int64_t(b);
    return static_cast<int32_t>(std::clamp<int64_t>(s, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// Little-endian word i of a record image.
int32_t word_at(const uint8_t* p, size_t i)
{
    // Building the word from single bytes works for unaligned data and on hosts of either byte
    // order. The shifts are done unsigned, and four bytes of 0xFF give -1.
    const uint8_t* w = p + 4 * i;
    return static_cast<int32_t>(uint32_t(w[0]) | uint32_t(w[1]) << 8 | uint32_t(w[2]) << 16 | uint32_t(w[3]) << 24);
}

}  // namespace itm2_impl

void itm2_t::clear()
{
    // The owner outlives the contents, so emptying an item does not detach it from its unit. The
    // methods that call clear() rely on this.
    unit_t* keep = owner;
    *this = itm2_t();
    owner = keep;
}

int32_t itm2_t::set(int32_t id_, int32_t n)
{
    clear();
    id = id_;
    // A real item is at least one: set(7, 0) makes one item 7, while set(0, 0) stays empty. Other
    // counts, negative ones too, are stored as given.
    cnt = (n == 0 && id_ > 0) ? 1 : n;
    const int32_t mu = item_template(id_).max_uses;
    if (mu > 0) uses = mu;
    return mu;
}

void itm2_t::assign_n(const itm2_t& src, int32_t n)
{
    *this = src;
    cnt = (n == 0 && id > 0) ? 1 : n;
}

int32_t itm2_t::add_count(int32_t n)
{
    // Returns the change asked for, not the one made: adding -5 to a stack of 3 clears the item
    // and still returns -5. A stored 0 on a real item counts as one, so adding 2 to it gives 3.
    if (n == 0) return 0;
    if (id > 0 && cnt == 0) cnt = 1;
    cnt = itm2_impl::sat_add(cnt, n);
    if (cnt <= 0) clear();
    return n;
}

int32_t itm2_t::trim_count(int32_t n)
{
    // Keeping fewer than none is keeping none: a negative n must not report more than was there.
    n = std::max(n, 0);
    const int32_t c = count();
    // The result is the number removed: trimming 10 to 4 leaves 4 and returns 6, and a stack
    // already small enough returns 0 untouched.
    if (c - n <= 0) return 0;
    if (id > 0 && cnt == 0) cnt = 1;
    cnt -= c - n;
    if (cnt <= 0) clear();
    return c - n;
}

int32_t itm2_t::set_count(int32_t n)
{
    // A negative n, or a positive n on an empty item, changes nothing, yet n is returned all the
    // same.
    if (n == 0)
        clear();
    else if (n > 0 && id != 0)
        cnt = n;
    return n;
}

void itm2_t::use_charge(int32_t n)
{
    // Charges belong to the top item of the stack. With 1 charge left in a stack of 3, using 1
    // leaves 2 items and refills the charges from the template. An excess is not carried over:
    // using 4 there also costs just one item.
    uses = itm2_impl::sat_add(uses, -n);
    if (uses > 0) return;
    if (id > 0 && cnt == 0) cnt = 1;
    --cnt;
    if (cnt <= 0) {
        clear();
        return;
    }
    uses = item_template(id).max_uses;
}

int32_t itm2_t::stack_max(int32_t place) const
{
    if (place == itm_place_bag) return 1000000000;
    if (place == itm_place_one) return 1;
    const itm_t& tp = item_template(id);
    // An enhanced thrown weapon is limited to one per place, but the bag case above returns first,
    // so the limit does not apply in a bag.
    if (tp.t == 1 && (tp.wpn.wflags & wf_throw_any) != 0 && enh > 0) return 1;
    return tp.slot_stack_max();
}

bool itm2_t::same_kind(const itm2_t& o) const
{
    // Count, remaining charges and price are left out, so stacks that differ in these alone are
    // the same kind. The effects are compared slot by slot: the same ids in another order do not
    // match.
    return id == o.id && enh == o.enh && flags == o.flags && mat == o.mat && pwr == o.pwr && uniq == o.uniq &&
           lv == o.lv && seed == o.seed && sub == o.sub && std::equal(ies, ies + 4, o.ies);
}

bool itm2_t::covers(const itm2_t& o) const
{
    // This is an "at least as good" test and not symmetric: enh 2 covers enh 1, but not the
    // reverse. Material, effects, seed and uniq play no part, and flags are compared as signed
    // numbers.
    return id == o.id && pwr == o.pwr && enh >= o.enh && lv >= o.lv &&
           static_cast<int32_t>(flags) >= static_cast<int32_t>(o.flags);
}

void itm2_t::reset_legacy()
{
    mat = uniq = lv = seed = sub = uses = 0;
    std::fill(std::begin(res1), std::end(res1), 0);
    std::fill(std::begin(res2), std::end(res2), 0);
}

void item_text(const itm2_t& it, Str& out)
{
    if (it.id == 0) {
        out += u"0";
        return;
    }
    // The field order must match the 15-field form in from_text. Price is not part of the text,
    // and flags are written signed, so a set top bit gives a negative number that reads back to
    // the same bits.
    out += str_fmt(u"%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d", it.id, it.cnt, it.enh, it.pwr, it.ies[0],
                   it.ies[1], it.ies[2], it.ies[3], static_cast<int32_t>(it.flags), it.mat, it.lv, it.seed, it.sub,
                   it.uses, it.uniq);
}

bool itm2_t::from_text(const Str& text)
{
    clear();
    const char16_t* s = text.c_str();
    if (s[0] == u'0') return true;
    int32_t commas = 0;
    for (const char16_t* p = s; *p; ++p) commas += *p == u',';
    // The number of fields tells the forms apart. The shorter ones lack later fields: 13 has no
    // sub or uses, 11 also no lv or seed, and 10 also no uniq. These keep their cleared values.
    const int32_t want = commas + 1;
    int32_t fl = 0;
    int got = -1;
    switch (want) {
    case 15:
        got = text.scan(u"%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d", &id, &cnt, &enh, &pwr, &ies[0], &ies[1],
                        &ies[2], &ies[3], &fl, &mat, &lv, &seed, &sub, &uses, &uniq);
        break;
    case 13:
        got = text.scan(u"%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d", &id, &cnt, &enh, &pwr, &ies[0], &ies[1], &ies[2],
                        &ies[3], &fl, &mat, &lv, &seed, &uniq);
        break;
    case 11:
        got = text.scan(u"%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d", &id, &cnt, &enh, &pwr, &ies[0], &ies[1], &ies[2],
                        &ies[3], &fl, &mat, &uniq);
        break;
    case 10:
        got = text.scan(u"%d,%d,%d,%d,%d,%d,%d,%d,%d,%d", &id, &cnt, &enh, &pwr, &ies[0], &ies[1], &ies[2], &ies[3],
                        &fl, &mat);
        break;
    default: return false;
    }
    if (got != want) {
        // Half-read fields would make a different item than the one saved: keep none of them.
        clear();
        return false;
    }
    flags = static_cast<uint32_t>(fl);
    // Moves the old bit to itm_f_mw, so an item read from text never carries itm_f_old_mw.
    if (flags & itm_f_old_mw) flags = (flags & ~itm_f_old_mw) | itm_f_mw;
    return true;
}

void itm2_vec_resize(std::vector<itm2_t>& v, size_t n) { v.resize(n); }

Str itm_list_text(const std::vector<itm2_t>& v)
{
    if (v.empty()) return Str(u"_");
    Str out;
    for (size_t i = 0; i < v.size(); ++i) {
        if (i > 0) out += u';';
        out += str_fmt(u"%d,%d", v[i].id, v[i].cnt);
        // The price is written only when set: two of item 5 and one of item 9 at price 30 give
        // "5,2;9,1,30".
        if (v[i].price != 0) out += str_fmt(u",%d", v[i].price);
    }
    return out;
}

void itm_list_parse(const Str& text, std::vector<itm2_t>& v)
{
    struct triple_t {
        int32_t id = 0, n = 0, price = 0;
    };
    std::vector<triple_t> read;
    const std::u16string_view all = text.view();
    if (!all.empty() && all != u"_") {
        size_t at = 0;
        for (;;) {
            const size_t semi = all.find(u';', at);
            const size_t end = semi == std::u16string_view::npos ? all.size() : semi;
            const Str piece(all.substr(at, end - at));
            triple_t t;
            const int got = piece.scan(u"%d,%d,%d", &t.id, &t.n, &t.price);
            // A piece without both id and count ends the reading but still adds an entry: "5,2;9"
            // ends with one item 9, since set turns count 0 into 1, and "5,2;" ends with an empty
            // item.
            if (got < 2) {
                read.push_back({got >= 1 ? t.id : 0, 0, 0});
                break;
            }
            read.push_back(t);
            if (semi == std::u16string_view::npos) break;
            at = semi + 1;
        }
    }
    v.resize(read.size());
    for (size_t i = 0; i < read.size(); ++i) {
        itm2_t& it = v[i];
        // set() must come before the price, because it clears the item first. Elements already in
        // the vector keep their owner through it.
        it.set(read[i].id, read[i].n);
        it.price = read[i].price;
    }
}

itm2_t itm2_from_image(const uint8_t (&bytes)[itm_image_words * 4])
{
    using itm2_impl::word_at;
    itm2_t it;
    // The position in this table is the word number in the image. The null entry holds the place
    // of word 2, the flags, which are unsigned and read separately.
    int32_t* head[] = {&it.id, &it.enh, nullptr, &it.mat, &it.pwr, &it.uniq, &it.lv, &it.seed, &it.sub, &it.uses};
    for (size_t i = 0; i < 10; ++i)
        if (head[i]) *head[i] = word_at(bytes, i);
    it.flags = static_cast<uint32_t>(word_at(bytes, 2));
    for (size_t i = 0; i < 6; ++i) it.res1[i] = word_at(bytes, 10 + i);
    for (size_t i = 0; i < 4; ++i) it.ies[i] = word_at(bytes, 16 + i);
    for (size_t i = 0; i < 9; ++i) it.res2[i] = word_at(bytes, 20 + i);
    // Word 29 held a 32-bit pointer: meaningless now, and never followed.
    it.price = word_at(bytes, 30);
    it.cnt = word_at(bytes, 31);
    return it;
}

itm2_t itm2_from_old_image(const uint8_t (&bytes)[itm_image_old_words * 4])
{
    using itm2_impl::word_at;
    itm2_t it;
    it.id = word_at(bytes, 0);
    it.enh = word_at(bytes, 1);
    // Here the effects come before the flags, unlike in the newer image. Fields without a word in
    // this layout keep their defaults.
    for (size_t i = 0; i < 4; ++i) it.ies[i] = word_at(bytes, 2 + i);
    it.flags = static_cast<uint32_t>(word_at(bytes, 6));
    it.cnt = word_at(bytes, 7);
    return it;
}

void itm_vec_to_pairs(const std::vector<itm2_t>& v, std::vector<int32_t>& ints)
{
    ints.clear();
    for (const itm2_t& it : v) {
        // Empty items are skipped, so positions in the vector are not preserved by a round trip
        // through pairs.
        if (it.id == 0) continue;
        ints.push_back(it.id);
        ints.push_back(it.cnt);
    }
}

void itm_vec_from_pairs(const std::vector<int32_t>& ints, std::vector<itm2_t>& v)
{
    v.clear();
    // An odd last number is ignored. Going through set() fills the charges and turns a count of 0
    // into 1.
    for (size_t i = 0; i + 1 < ints.size(); i += 2) v.emplace_back().set(ints[i], ints[i + 1]);
}

void itm_vec_from_triples(const std::vector<int32_t>& ints, std::vector<itm2_t>& v)
{
    v.clear();
    for (size_t i = 0; i + 2 < ints.size(); i += 3) {
        itm2_t& it = v.emplace_back();
        // A negative first number is a potion's power, the same key that tally_key makes: -12, 3,
        // 0 becomes three potions of power 12. The smallest int32 is excluded because negating it
        // would overflow.
        if (ints[i] < 0 && ints[i] != std::numeric_limits<int32_t>::min()) {
            it.id = itm_id_potion;
            it.pwr = -ints[i];
        } else {
            it.id = ints[i];
        }
        it.cnt = ints[i + 1];
        it.enh = ints[i + 2];
    }
}

namespace itm2_impl {

// Tally key of an item: its id, or minus the power of a potion.
int32_t tally_key(const itm2_t& it) { return it.id == itm_id_potion ? -it.pwr : it.id; }

// Adds an item's effective count to the row of its key (and enh when width is 3), appending a row.
// The effective count, not the stored one: a stored 0 is one item here as in every other count of
// an item (count(), add_count, set, the list reader), so growing by the raw 0 would lose that item.
void tally_add(std::vector<int32_t>& tally, const itm2_t& it, size_t width)
{
    if (it.id == 0) return;
    const int32_t key = tally_key(it);
    for (size_t i = 0; i + width <= tally.size(); i += width) {
        // With width 3, the same id at enh 1 and enh 2 gets two rows; with width 2 both fall into
        // one. A tally must therefore be built with one width throughout.
        if (tally[i] == key && (width == 2 || tally[i + 2] == it.enh)) {
            tally[i + 1] = sat_add(tally[i + 1], it.count());
            return;
        }
    }
    tally.resize(tally.size() - tally.size() % width);  // a broken last row would shift every later one
    tally.push_back(key);
    tally.push_back(it.count());
    if (width == 3) tally.push_back(it.enh);
}

}  // namespace itm2_impl

void itm_tally_add(std::vector<int32_t>& tally, const itm2_t& item) { itm2_impl::tally_add(tally, item, 3); }

void itm_tally_add_pair(std::vector<int32_t>& tally, const itm2_t& item) { itm2_impl::tally_add(tally, item, 2); }

void set_item_enhancement(itm2_t& it, int32_t value)
{
    // The flag is dropped for every value, 0 included.
    it.flags &= ~itm_f_mw;
    it.enh = value;
}
