// One concrete item or stack of like items, held by value: its fields, stack arithmetic, the two
// equality tests, the saved text forms, the compact list and the business tallies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/str.h"
#include "rules/fixed_ids.h"

class itm_t;
class unit_t;
struct itm_amr_t;

// Item flag bits.
inline constexpr uint32_t itm_f_old_mw = 0x1;      // obsolete masterwork bit of old save files
inline constexpr uint32_t itm_f_bow_cs = 0x2;      // bow kind "s_bow_cs"
inline constexpr uint32_t itm_f_bow_mg = 0x4;      // bow kind "s_bow_mg"
inline constexpr uint32_t itm_f_mw = 0x10;         // masterwork
inline constexpr uint32_t itm_f_edged = 0x100;     // edged bag
inline constexpr uint32_t itm_f_locked = 0x40000;  // locked bag
// Potion and scroll template ids.
inline constexpr int32_t itm_id_potion = fid::itm_tpl_potion;
inline constexpr int32_t itm_id_scroll = fid::itm_tpl_scroll;
// Stack places: bag, bank or storage; a single-item place; an equipment slot holding stacks.
inline constexpr int32_t itm_place_bag = 0;
inline constexpr int32_t itm_place_one = 1;
inline constexpr int32_t itm_place_eqp = 2;

// Item instance: a plain record copied whole; everything else comes from its template by id.
class itm2_t {
public:
    int32_t id = 0;             // template id; 0 = empty slot
    int32_t enh = 0;            // enhancement bonus, or a power item's strength level
    uint32_t flags = 0;         // itm_f_* bits
    int32_t mat = 0;            // material id (a bag's chest material)
    int32_t pwr = 0;            // power id of a power item
    int32_t uniq = 0;           // unique item id
    int32_t lv = 0;             // level of a bag or chest still to be filled
    int32_t seed = 0;           // contents seed of a closed bag or chest
    int32_t sub = 0;            // bag colour id, or the damage type of some power items
    int32_t uses = 0;           // charges left of one item of the stack
    int32_t res1[6] = {};       // reserved, copied, not saved
    int32_t ies[4] = {};        // item effect ids besides the template's; 127 = still to roll
    int32_t res2[9] = {};       // reserved, copied, not saved
    unit_t* owner = nullptr;    // unit carrying or wearing it (not owned, never saved)
    int32_t price = 0;          // price paid per unit; 0 = not recorded
    int32_t cnt = 0;            // stack count; a stored 0 means one item

    itm2_t() = default;
    // Construct: id and count exactly as given, everything else zero.
    itm2_t(int32_t id_, int32_t n) : id(id_), cnt(n) {}

    // Empties every field except owner.
    void clear();
    // Set: clear, then id, count (0 becomes 1 for a real id) and the template's charges.
    // Returns the template's max_uses.
    int32_t set(int32_t id_, int32_t n);
    // Copies all fields.
    void assign(const itm2_t& src) { *this = src; }
    // Assign with count: copies all fields, then count n (0 becomes 1 for a real id).
    void assign_n(const itm2_t& src, int32_t n);

    // Effective count: 0 when empty, else the stored count with 0 read as 1.
    int32_t count() const { return id == 0 ? 0 : (cnt == 0 ? 1 : cnt); }
    // Adds n to the count; empties at 0 or below. Returns n.
    int32_t add_count(int32_t n);
    // Keeps at most n items (n below 0 keeps none). Returns the number removed.
    int32_t trim_count(int32_t n);
    // Sets the count: 0 empties, above 0 sets it on a real item, below 0 changes nothing. Returns n.
    int32_t set_count(int32_t n);
    // Spends n charges of one item; the item is used up when its charges run out.
    void use_charge(int32_t n);
    // Stack maximum: how many of this item one place holds.
    int32_t stack_max(int32_t place) const;

    // Same kind: may share one stack (count, charges, price, owner and reserved words aside).
    bool same_kind(const itm2_t& o) const;
    // Covers: same id and power, and enhancement, level and flags each at least the other's.
    bool covers(const itm2_t& o) const;

    // Reads any of the four saved forms; false (and an empty item) when the text is not one.
    bool from_text(const Str& text);
    // Reset legacy: zeroes the fields that the oldest records did not have.
    void reset_legacy();

    // Power caster level: the caster level of a potion's or scroll's power, from its strength.
    int32_t pwr_cl() const;
    // Power price: a potion's price by its power and strength; a scroll costs 1125.
    int32_t pwr_price() const;
    // Power note: appends the item card's note of a potion or scroll (nothing for other items).
    void pwr_note(Str& out) const;

    // Item-effect list: the effect ids of the template's bes (mask 1), the slots (2, a 127 included)
    // and the material (4), in that order.
    std::vector<int32_t> ie_list(int32_t mask) const;
    // Has item effect: e is in ie_list(7).
    bool has_ie(int32_t e) const;
    // Item-effect value: the magnitude of effect e on this item (plain: without the battle round).
    int32_t ie_val(int32_t e, bool plain = false) const;
    // Roll item effects: up to n random effects into the slots from slot 0, then sorts the slots.
    void roll_ies(int32_t n);
    // Fill item effects: re-rolls the slots holding 127 and keeps the others; the number filled.
    int32_t fill_ies();
    // Keep item effects: every non-zero slot not listed becomes 127.
    void keep_ies(const std::vector<int32_t>& slots);
    // Mark item effects: the first min(n, 4) slots become 127.
    void mark_ies(int32_t n);
    // Clear item effects: zeroes the four slots.
    void clear_ies();
    // Item-effect slots used: the non-zero slots.
    int32_t ies_used() const;
    // Has item effects: any slot non-zero.
    bool has_ies() const;
    // Has an item effect to roll: any slot holding 127.
    bool has_ie_to_roll() const;
    // Rarity: the item's rarity level 1..6.
    int32_t rarity() const;

    // Value: the price of one item.
    double value() const;
    // Sell value: what a shop pays for one item.
    double sell_value() const;
    // Weight: the weight of one item.
    double weight() const;
    // Item-effect slots price: the price of the template's and the slots' effects.
    double ies_price() const;

    // Template: the item template of id.
    const itm_t& tmpl() const;
    // Maximum uses: the template's charges.
    int32_t max_uses() const;
    // Is enhanced: an enhancement, the masterwork flag, or material 9..11 on a non-bag.
    bool is_enh() const;
    // Enhancement bonus that attacks and defences count; kind (when asked) 1 enhancement,
    // 2 masterwork or special material, 0 none.
    int32_t enh_bns(int32_t* kind = nullptr) const;
    // Is power item: a potion or a scroll.
    bool is_pwr_itm() const;
    // Has armour item effect: one of the item's effects gives an armour bonus (kind 10).
    bool has_amr_ie() const;
    // Fixed wearable: the template is a wearable whose built-in effects all have a fixed magnitude.
    bool fixed_wearable() const;

    // Fit slots: the equipment slots 0..19, in order, that the template fits.
    std::vector<int32_t> fit_slots() const;
    // Is thrown weapon: a weapon with a thrown flag.
    bool is_thrown_wpn() const;
    // Is kind: 1 a bow, 2 a crossbow, 4 plain arms or armour; false otherwise.
    bool is_kind(int32_t k) const;
    // Weapon range by kind: the template's reach; kind 2 lengthened by "dist".
    int32_t wpn_rng(int32_t kind) const;
    // Armour category: the template's, one lighter (at least 1) for material 9.
    int32_t amr_cat() const;
    // Class list: the classes allowed to use the item (empty: any).
    const std::vector<int32_t>& class_list() const;

    // May take material: no material yet and the template accepts m.
    bool may_take_mat(int32_t m) const;
    // Can change material: m differs from the item's and the template accepts m.
    bool can_change_mat(int32_t m) const;
    // Set material: material m; 9..11 replace the masterwork flag.
    void set_mat(int32_t m);
    // Try set material: 0 removes it; otherwise only onto an item without one whose template takes m.
    bool try_set_mat(int32_t m);
    // Roll material: a random material of the random list, or none.
    void roll_mat();
    // Is metal: by material, else by the template's material kinds.
    bool is_metal() const;
    // Armour info: the template's armour figures changed by enhancement and material.
    itm_amr_t amr_info() const;

    // Make unique: the base template of unique item uid with its enhancement and first four
    // effects; returns the effects copied (0, and an empty item, for an id not loaded).
    int32_t make_unique(int32_t uid, int32_t n);
    // Make unique by key: make_unique of the id of a narrow key.
    int32_t make_unique_by_key(std::string_view key, int32_t n);
    // Description text: the unique item's description when it has one, else the template's.
    const Str& desc_text() const;

    // Display name: the name shown in lists, cards and the log, in its rarity colour.
    Str disp_name() const;
    // Enhancement text: the "+N" label ("+0" only when always is set).
    Str enh_text(bool always) const;
    // Make tag: the compact tag of the tag flags (itm_tag_*).
    Str mk_tag(uint32_t tag_flags) const;
    // Power name: the display name of a potion or scroll.
    Str pwr_name() const;
    // Icon path: the icon picture of the item at a size.
    Str icon_path(int32_t size) const;
    // Item-effect block: appends the effect block of the item card (detail asks the long layout).
    void ie_block(Str& out, bool detail) const;
    // Weapon block: appends the weapon and material lines of the item card; u, when set, is the unit
    // the card is shown for.
    void wpn_block(Str& out, bool detail, const unit_t* u = nullptr) const;
    // Condition block: the conditions that the item's effects bring, with their descriptions.
    Str cond_block() const;
};

// Item text: appends the 15-value form of an item.
void item_text(const itm2_t& item, Str& out);
// Item vector resize: new entries are empty items.
void itm2_vec_resize(std::vector<itm2_t>& v, size_t n);

// Item list text: the compact list form ("_" for none).
Str itm_list_text(const std::vector<itm2_t>& v);
// Item list parse: replaces the vector's items by those of a compact list (owners stay in place).
void itm_list_parse(const Str& text, std::vector<itm2_t>& v);

// Legacy record images (little-endian 32-bit words) of the oldest party files.
inline constexpr size_t itm_image_words = 32;       // full record: the fields in order
inline constexpr size_t itm_image_old_words = 8;    // oldest: id, enh, ies[0..3], flags, cnt
// Item from image: reads a 32-word record field by field (the owner word is ignored).
itm2_t itm2_from_image(const uint8_t (&bytes)[itm_image_words * 4]);
// Item from old image: reads an 8-word record.
itm2_t itm2_from_old_image(const uint8_t (&bytes)[itm_image_old_words * 4]);

// Item vector to pairs: the flat list id, cnt, ... of the non-empty items (stored counts).
void itm_vec_to_pairs(const std::vector<itm2_t>& v, std::vector<int32_t>& ints);
// Item vector from pairs: one item per (id, count) pair, made by itm2_t::set.
void itm_vec_from_pairs(const std::vector<int32_t>& ints, std::vector<itm2_t>& v);
// Item vector from triples: one item per (key, count, enh); a negative key is a potion of power -key.
void itm_vec_from_triples(const std::vector<int32_t>& ints, std::vector<itm2_t>& v);
// Item tally add: adds an item's count to its (key, count, enh) triple, appending one when new.
void itm_tally_add(std::vector<int32_t>& tally, const itm2_t& item);
// Item tally add, pairs: the same over (key, count) pairs.
void itm_tally_add_pair(std::vector<int32_t>& tally, const itm2_t& item);
// Set item enhancement: masterwork cleared, the enhancement set.
void set_item_enhancement(itm2_t& it, int32_t value);
