// The four parts a unit holds: equipment, powers, conditions and action bar. Each knows the unit
// it belongs to; their insides come with the equipment, power, condition and action-bar rules.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class kv_doc_t;

class unit_t;

// Unit part: base of the four parts, pointing back at the owning unit.
class u_part_t {
public:
    u_part_t() = default;
    // A copied part belongs to no unit until its new owner's reset claims it.
    u_part_t(const u_part_t&) : owner(nullptr) {}
    // Assignment copies the contents, never the owner.
    u_part_t& operator=(const u_part_t&) { return *this; }
    virtual ~u_part_t() = default;

    unit_t* owner = nullptr;  // the unit this part belongs to
};

// The equipment part eqpts_t lives in units/record/u_eqpts.h.

// Power entry: what one unit holds of one known power.
struct pwr_ent_t {
    uint32_t flags = 0;          // entry flags (pef_*)
    int32_t uses = 0;            // uses left
    int32_t count = 0;           // times taken, at least 1
    int32_t aux = 0;             // a further number, kept and saved
    std::vector<int32_t> opts;   // options chosen for the power, in the order added
};

// Power entry flag bits.
inline constexpr uint32_t pef_linked = 0x1;        // added as a linked power
inline constexpr uint32_t pef_own = 0x2;           // also added on its own while linked
inline constexpr uint32_t pef_shape = 0x4;         // granted by the current shape
inline constexpr uint32_t pef_used_turn = 0x10000;   // used this turn
inline constexpr uint32_t pef_used_btl = 0x20000;    // used this battle
inline constexpr uint32_t pef_on = 0x80000000u;      // switched on

// Unit powers part: the powers a unit knows, each with its entry.
class u_pwrs_t : public u_part_t {
public:
    // Power kinds: action, plain power, action of kind 2.
    static constexpr int32_t n_kinds = 3;
    // Unlimited: the uses left of a power that counts no daily uses.
    static constexpr int32_t unlimited = 1000000000;

    u_pwrs_t() = default;
    u_pwrs_t(const u_pwrs_t& o) : u_part_t(o) { assign(o); }
    u_pwrs_t& operator=(const u_pwrs_t& o)
    {
        assign(o);
        return *this;
    }
    ~u_pwrs_t() override = default;

    // Adds a power or takes it again; effects run the side effects (uses, bar, linked powers).
    void add(int32_t id, bool effects, uint32_t extra = 0);
    // Add list: add for each id in order.
    void add_list(const std::vector<int32_t>& ids, bool effects, uint32_t extra = 0);
    // Removes one taking of a power.
    void remove(int32_t id);
    // Remove list: remove for each id in order.
    void remove_list(const std::vector<int32_t>& ids);
    // Remove flagged: removes every power whose entry flags share a bit with the mask.
    void remove_flagged(uint32_t mask);
    // Clear: forgets every power.
    void clear();
    // Assign: copies every entry of another part (not the owner).
    void assign(const u_pwrs_t& o);

    // Has: the power is known (420 always).
    bool has(int32_t id) const { return id == 420 || ents.count(id) != 0; }
    // Has all: every id but 420 is known (true for an empty list).
    bool has_all(const std::vector<int32_t>& ids) const;
    // Has any: some id is known or is 420 (false for an empty list).
    bool has_any(const std::vector<int32_t>& ids) const;
    // Entry: the power's entry, or a shared zero entry.
    pwr_ent_t& entry(int32_t id);
    // Entry, second look-up: the same with its own zero entry.
    pwr_ent_t& entry2(int32_t id);
    // Count: times taken, capped for the powers some house rules cap.
    int32_t count(int32_t id) const;
    // Uses left (unlimited for a power that counts no daily uses).
    int32_t uses_left(int32_t id) const;
    // Can use: the power may be used now.
    bool can_use(int32_t id) const;
    // Spend: uses up amount uses of a power.
    void spend(int32_t id, int32_t amount);
    // Add uses: uses grow by n, never below 0.
    void add_uses(int32_t id, int32_t n);
    // Is limited: the power is known and counts uses.
    bool is_limited(int32_t id) const;
    // Is on: the power is switched on.
    bool is_on(int32_t id) const;
    // Toggle: switches a known power on or off.
    void toggle(int32_t id);
    // Options of a power (empty for an unknown one).
    const std::vector<int32_t>& opts_of(int32_t id) const;
    // Options add: appends v to a known power's options.
    void opts_add(int32_t id, int32_t v);
    // Options has: the power is known and its options hold v.
    bool opts_has(int32_t id, int32_t v) const;
    // Has options: the power's options are not empty.
    bool has_opts(int32_t id) const;

    // List: known powers whose power flags share a bit with the mask, filtered (lf_*).
    std::vector<int32_t> list(uint32_t mask, uint32_t filter) const;
    // Count flagged: known powers whose power flags share a bit with the mask.
    int32_t count_flagged(uint32_t mask) const;
    // Action ids: known non-plain powers ascending, optionally without power flag 0x80.
    std::vector<int32_t> act_ids(bool skip_flagged) const;
    // Action list: 2 and 3, then the actions in the order added; filter 0x2 only usable ones.
    std::vector<int32_t> act_list(uint32_t filter) const;

    // Refresh: new daily uses; a day number refreshes weekly powers only every seventh day;
    // rnd_uses rolls the uses (generation), spl_only refreshes spells only (reading, editing).
    void refresh(std::optional<int32_t> day = std::nullopt, bool rnd_uses = false, bool spl_only = false);
    // Turn reset: clears the per-turn marks.
    void turn_reset();
    // Battle reset: clears the per-battle marks.
    void btl_reset();

    // Write: the "pwrs" line into the unit's document.
    void write(kv_doc_t& doc) const;
    // Read: the "pwrs" line from the unit's document.
    void read(const kv_doc_t& doc);

    std::map<int32_t, std::unique_ptr<pwr_ent_t>> ents;            // known powers by id, owning
    std::array<std::map<int32_t, pwr_ent_t*>, n_kinds> kind_ents;  // the same by power kind
    std::array<std::vector<int32_t>, n_kinds> kind_ids;             // ids of each kind as added

private:
    // Enters a fresh entry for id; an entry already there is replaced.
    pwr_ent_t& enter(int32_t id);
    // Drops the entry of id from every map and list.
    void drop(int32_t id);
    // Add linked: adds a power marked as linked.
    void add_linked(int32_t id);

    int32_t linking_ = 0;  // depth of linked-power adding
};

// List filter bits.
inline constexpr uint32_t lf_no_hidden = 0x1;   // leave out hidden powers
inline constexpr uint32_t lf_usable = 0x2;      // leave out actions the unit cannot use now
inline constexpr uint32_t lf_area = 0x4;        // only plain actions with an area
inline constexpr uint32_t lf_sorted = 0x8;      // (in the mask) sort by the feat order

// The conditions part u_conds_t lives in units/combat/u_conds.h.

// Action entry: a power or action id with its value; id 0 is empty, -4 an action group.
struct act_ent_t {
    int32_t id = 0;     // power/action id, -4 for a group, 0 empty
    int32_t value = 0;  // group id, or 0 for a plain power
    friend bool operator==(const act_ent_t&, const act_ent_t&) = default;
};

// Unit action-bar part: 80 entries and the page shown.
class u_actbar_t : public u_part_t {
public:
    static constexpr int32_t n_ents = 80;  // number of entries

    u_actbar_t() = default;
    u_actbar_t(const u_actbar_t& o) : u_part_t(o) { assign(o); }
    u_actbar_t& operator=(const u_actbar_t& o)
    {
        assign(o);
        return *this;
    }

    // Assign: copies the entries and the page (not the owner).
    void assign(const u_actbar_t& o);
    // Clear all: empties every entry; the page stays.
    void clear_all();
    // Add: puts (id, value) into the free entry; nothing when full.
    void add(int32_t id, int32_t value);
    // Remove: empties every entry equal to (id, value).
    void remove(int32_t id, int32_t value);
    // Clear at: empties an entry; 80 or more means entry 0, negative is ignored.
    void clear_at(int32_t i);
    // Set at: entry i becomes e; 80 or more means entry 0, negative is ignored.
    void set_at(int32_t i, const act_ent_t& e);
    // Clear rest of page: empties from i to the end of i's page; page sizes below 1 are ignored.
    void clear_rest_of_page(int32_t i, int32_t pg_size);
    // Find free from: the lowest empty entry at i or after, -1 when none.
    int32_t find_free_from(int32_t i) const;
    // Has: an entry equals (id, value).
    bool has(int32_t id, int32_t value) const;
    // Add list: each pair not yet on the bar goes into the free entry.
    void add_list(const std::vector<act_ent_t>& pairs);
    // Add ids: each id without an (id, 0) entry goes in as (id, 0).
    void add_ids(const std::vector<int32_t>& ids);
    // Compact: non-empty entries to the front, in order.
    void compact();
    // Drop lost spells: empties spells the owner has neither level nor uses of; how many.
    int32_t drop_lost_spells();
    // Add prepared spells: the owner's prepared spells onto the bar (when the options allow).
    void add_prep_spls();
    // Fill default: the default actions, groups and the owner's actions.
    void fill_default();

    std::array<act_ent_t, n_ents> ents{};  // the bar, index 0..79
    int32_t page = 0;                      // page the bar shows

private:
    // Free entry: the lowest empty entry, -1 when full.
    int32_t free_ent() const { return find_free_from(0); }
};
