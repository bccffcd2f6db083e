/*
 * Turns script text into items. A list is cut at ";", and each entry is tried first as a story
 * key, which appends a fixed set, then as a spec, which is cut at "," into a template key and its
 * options. A drop entry carries the same spec before its "/" and its chance and counts after it.
 * The pieces are views into the caller's text, so that text must outlive them. An entry that fails
 * to parse is left out while the rest of the list goes on.
 */
#include "items/itm_spec.h"

#include <cstdint>
#include <cstring>

#include "items/chest.h"
#include "items/imat.h"
#include "items/ipot.h"
#include "items/itm.h"
#include "items/itm_pred.h"

namespace itm_spec {

// Splits a text at every separator, keeping empty pieces (the callers skip them).
std::vector<std::string_view> split(std::string_view text, char sep)
{
    std::vector<std::string_view> out;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(sep, start);
        // The rest of the text is always pushed, so the result is never empty: a text without
        // separators gives one piece, an empty text one empty piece.
        if (at == std::string_view::npos) {
            out.push_back(text.substr(start));
            return out;
        }
        out.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// Reads a decimal number from the start of a text (an optional sign, then digits; none reads 0),
// held to the int32 range so that a long run of digits cannot overflow.
int32_t lead_int(std::string_view s)
{
    size_t i = 0;
    bool neg = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
        neg = s[i] == '-';
        ++i;
    }
    int64_t v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        v = v * 10 + (s[i] - '0');
        // Sticks at 2147483648, one above INT32_MAX, so the next multiplication stays far inside
        // int64 and a minus sign can still reach INT32_MIN exactly.
        if (v > INT32_MAX) v = int64_t(INT32_MAX) + 1;
    }
    if (neg) v = -v;
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(v);
}

// Appends a potion of a power at a caster level.
void add_potion(std::vector<itm2_t>& items, int32_t pwr, int32_t cl, int32_t n)
{
    itm2_t it;
    itm_set_pwr_item(it, pwr, cl, n, pwr_itm_rnd_dmg_tp);
    items.push_back(it);
}

// Appends a template with an enhancement.
void add_enh(std::vector<itm2_t>& items, int32_t id, int32_t n, int32_t enh)
{
    itm2_t it;
    itm_set_with_enh(it, id, n, enh);
    items.push_back(it);
}

// Appends a unique item by key; a key that is not loaded adds nothing (an empty item is no item).
void add_unique(std::vector<itm2_t>& items, std::string_view key)
{
    itm2_t it;
    it.make_unique_by_key(key, 1);
    if (it.id > 0) items.push_back(it);
}

}  // namespace itm_spec

bool add_story_items(std::string_view key, std::vector<itm2_t>& items)
{
    using namespace itm_spec;
    // Keys are compared whole, so a story key takes no options: "spikes,2" matches nothing here
    // and is then read as a spec.
    if (key == "beach_srch") {
        add_potion(items, fid::pwr_spl_mend, 1, 2);
        add_potion(items, fid::pwr_start_potion_155, 1, 1);
        add_enh(items, fid::itm_tpl_bow_x_s, 1, 0);
        add_enh(items, fid::itm_tpl_bow_x_a, 20, 0);
    } else if (key == "spikes") {
        add_enh(items, fid::itm_tpl_belt_str, 1, 1);
        add_unique(items, "ltr_invitation_adv");
    } else if (key == itm_spec_gift_key) {
        add_unique(items, "bone_crusher");
    } else if (key == "banker_boss") {
        add_unique(items, "skeleton_ctrl");
        add_unique(items, "ltr_z");
        add_unique(items, "black_fang");
        add_enh(items, fid::itm_tpl_acc_dex, 1, 1);
    } else if (key == "banker_rewards") {
        itm2_t it;
        itm_set_ench(it, fid::itm_tpl_bow_x_s, 1, 1, 9, 0, 0, 0);
        it.flags |= itm_f_bow_mg;
        items.push_back(it);
    } else {
        return false;
    }
    // A known key gives true even when its unique items were not loaded and nothing was appended,
    // so it is not tried again as a spec.
    return true;
}

bool parse_item_spec(const std::vector<std::string_view>& tokens, itm2_t& item, size_t first)
{
    using itm_spec::lead_int;
    if (first >= tokens.size()) return false;
    const int32_t id = itm_id_by_key(tokens[first]);
    if (id <= 0) return false;
    int32_t n = 1, enh = 0, seed = 0, mat = 0;
    uint32_t flags = 0;
    for (size_t i = first + 1; i < tokens.size(); ++i) {
        const std::string_view t = tokens[i];
        if (t.empty()) continue;
        // Options may come in any order and a repeated one replaces the earlier: "3,5" ends with n
        // = 5.
        if (t[0] >= '0' && t[0] <= '9') {
            n = lead_int(t);
        } else if (t[0] == '+') {
            enh = lead_int(t.substr(1));
        } else if (t.size() >= 2 && t[1] == '=' && t[0] == 'b') {
            // Only the type 17 branch below uses the seed; on other templates it is read and then
            // dropped.
            seed = lead_int(t.substr(2));
        } else if (t.size() >= 2 && t[1] == '=' && t[0] == 'm') {
            mat = itm_mat_id(t.substr(2));
        } else if (t == "mw") {
            flags |= itm_f_mw;
        } else if (t == "cs") {
            flags |= itm_f_bow_cs;
        } else if (t == "mg") {
            flags |= itm_f_bow_mg;
        } else if (t == "eg") {
            flags |= itm_f_edged;
        } else if (t == "lk") {
            flags |= itm_f_locked;
        } else {
            // One unknown option rejects the whole spec. Each false return comes before the first
            // write to item.
            return false;
        }
    }
    // A count past what one bag place holds would make a stack no place can keep.
    n = std::min(n, itm2_t(id, 1).stack_max(itm_place_bag));
    const int32_t type = item_template(id).t;
    if (type == 17) {
        // The bag is built at level 1 with the seed from "b=", or 0 without one. A count above 1
        // goes on afterwards, as make_chest is given none.
        make_chest(item, id, 1, seed, 0);
        if (n > 1) item.set_count(n);
    } else {
        // Worn items carry at least +1.
        if (type >= 5 && type <= 16) enh = std::max(enh, 1);
        item.set(id, n);
    }
    // An enhancement of 0 or less is skipped, so "+0" leaves a weapon plain, while types 5 to 16
    // were already raised to 1 above.
    if (enh > 0) itm_set_enh(item, enh);
    item.flags |= flags;
    if (mat != 0) item.mat = mat;
    return true;
}

bool parse_item_spec_text(std::string_view text, itm2_t& item)
{
    const std::vector<std::string_view> tokens = itm_spec::split(text, ',');
    // The key is the first token that is not empty.
    size_t first = 0;
    while (first < tokens.size() && tokens[first].empty()) ++first;
    if (first >= tokens.size()) return false;
    return parse_item_spec(tokens, item, first);
}

bool parse_item_list(const char* text, std::vector<itm2_t>& items)
{
    if (!text || !*text) return false;
    for (std::string_view e : itm_spec::split(text, ';')) {
        // The order matters: a story key has appended its items by the time the test is true, and
        // only a miss goes on to the spec parser.
        if (e.empty() || add_story_items(e, items)) continue;
        itm2_t it(0, 0);
        if (parse_item_spec_text(e, it)) items.push_back(it);
    }
    // True only means that there was text; the list may have gained nothing if no entry was valid.
    return true;
}

bool parse_item_drop(std::string_view text, itm_drop_t& drop)
{
    using itm_spec::lead_int;
    const size_t slash = text.find('/');
    // Without a slash the length is npos, which takes the whole text as the spec.
    const std::string_view spec = text.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view() : text.substr(slash + 1);
    itm2_t it(0, 0);
    if (!parse_item_spec_text(spec, it)) return false;
    // Reset only after the spec parsed, so a bad spec leaves drop as it was, and a spec without
    // numbers keeps the defaults 10, 1 and 1.
    drop = itm_drop_t();
    drop.item = it;
    if (!rest.empty()) {
        const std::vector<std::string_view> nums = itm_spec::split(rest, ',');
        // Index 0 exists because split returns at least one piece. "spec/50,2,5" gives chance 50
        // and counts 2 to 5, "spec/50,3" makes both counts 3, and "spec/50" leaves both at 1.
        drop.chance = lead_int(nums[0]);
        if (nums.size() >= 3) {
            drop.least = lead_int(nums[1]);
            drop.greatest = lead_int(nums[2]);
        } else if (nums.size() == 2) {
            drop.least = drop.greatest = lead_int(nums[1]);
        }
    }
    // Counts in the wrong order, as in "spec/50,5,2", are rejected. By now drop is already filled,
    // so a caller must check the result before using it.
    return drop.chance >= 0 && drop.least > 0 && drop.greatest >= drop.least;
}

bool parse_item_drops(const char* text, std::vector<itm_drop_t>& drops)
{
    if (!text || !*text) return false;
    for (std::string_view e : itm_spec::split(text, ';')) {
        if (e.empty()) continue;
        itm_drop_t d;
        if (parse_item_drop(e, d)) drops.push_back(d);
    }
    return true;
}
