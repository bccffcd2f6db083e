// A skill attempt: searching, disarming a trap, picking a lock. Its request, DC, tries and their
// roll, and the outcome bits, apart from the dialog that shows it (scenes/skl_op.h): a test runs
// one without a window.
#pragma once

#include <cstdint>
#include <vector>

#include "base/geom.h"
#include "base/str.h"
#include "rules/fixed_ids.h"

class itm2_t;
class skl_t;
class misc_enc_t;
class unit_t;
class skl_op_t;

// Skill attempt request.
struct skl_req_t {
    // Miscellaneous encounter id.
    int32_t enc = 0;
    // Operation id (0: the encounter's operation).
    int32_t op = 0;
    // DC (search, and picking a lock without an item).
    int32_t dc = 0;
    // Level.
    int32_t lv = 0;
    // Party size.
    int32_t pty_n = 0;
    // Reward percentage (100 = normal).
    int32_t rwd_pct = 100;
    // A value of the caller, not read here.
    int32_t user = 0;
    // The trap or locked item the attempt is about (not owned), or none.
    itm2_t* itm = nullptr;
};

// Skill attempt outcome bits.
inline constexpr int32_t skl_found = 0x1;
inline constexpr int32_t skl_srch_failed = 0x2;
inline constexpr int32_t skl_disarmed = 0x4;
inline constexpr int32_t skl_unlocked = 0x10;
inline constexpr int32_t skl_trap_off = 0x100;
inline constexpr int32_t skl_trap_done = 0x200;
inline constexpr int32_t skl_success = 0x400;
inline constexpr int32_t skl_failure = 0x800;
inline constexpr int32_t skl_rushed = 0x4000;
inline constexpr int32_t skl_closed_ok = 0x8000;

// Skill attempt operations.
inline constexpr int32_t skl_op_find_trap = fid::skl_op_op_find_trap;  // search a suspicious place
inline constexpr int32_t skl_op_search = fid::skl_op_op_srch_sup;  // search
inline constexpr int32_t skl_op_disarm = fid::skl_op_op_disarm;  // disarm a trap
inline constexpr int32_t skl_op_pick = fid::skl_op_op_pick_lock;  // pick a lock
// Skill operation flags: the roll is hidden and taken as 20; tools needed; a lockpick needed.
inline constexpr int32_t skl_opf_hidden = 0x2;
inline constexpr int32_t skl_opf_tools = 0x4;
inline constexpr int32_t skl_opf_pick = 0x8;
// Encounter of a locked container opened from the bag.
inline constexpr int32_t misc_enc_bag_chest = fid::menc_bag_chest;
// Lock picks: template of the lockpicks spent by every try at a lock.
inline constexpr int32_t itm_lockpick = fid::itm_tpl_m_lockpicks;
// Ranged hand: the power whose uses let the party disarm from afar.
inline constexpr int32_t pwr_rng_hand = fid::pwr_rng_hand;

// Skill attempt states.
inline constexpr int32_t skl_st_ready = 1;
inline constexpr int32_t skl_st_trying = 2;
inline constexpr int32_t skl_st_over = 3;
inline constexpr int32_t skl_st_failed = 4;

// Skill attempt exposure: the members a rush exposes (all living ones after a confirmation when
// all is set, else the player's pick); false when declined.
using skl_op_expose_fn = bool (*)(bool all, std::vector<unit_t*>& out);
// seam: empty asks with the confirmation box or the member picker, read through skl_op_expose; tests
// answer it
skl_op_expose_fn& skl_op_expose_hook();
// Skill attempt exposure: the seam's answer when a test set it, else the game's own question.
bool skl_op_expose(bool all, std::vector<unit_t*>& out);

// Skill attempt: one run on a request, try by try. What a window shows of it goes through the
// show_* members, which show nothing here.
class skl_attempt_t {
public:
    virtual ~skl_attempt_t() = default;

    skl_req_t req;                    // the request of the current run
    const misc_enc_t* enc = nullptr;  // its encounter
    int32_t outcome = 0;              // outcome bits so far
    int32_t op = 0;                   // current operation
    int32_t op_f = 0;                 // its flags
    int32_t skl = 0;                  // its skill
    int32_t dc = 0;                   // difficulty
    itm2_t* tool = nullptr;           // tool in use (in the bag), or none
    int32_t tool_bns = 0;             // tool bonus
    itm2_t* pick = nullptr;           // lockpick in the bag, or none
    bool ranged = false;              // ranged option (disarming from afar)
    int32_t tries = 0;                // tries made under the operation
    int32_t state = skl_st_ready;     // skl_st_*
    bool wiped = false;               // the run left nobody in the party alive
    int32_t die = 0;                  // the last try's natural die (20 taken for a hidden roll; 0
                                      // when the roll does not tell it)
    int32_t roll_margin = 0;          // the last try's total less the DC (below 0: short of it)

    // Set-up: a new run on a request (outcome 0, the encounter, its start text, the operation).
    void setup(const skl_req_t& r);
    // Set operation: state, flags, skill, DC, tools, lockpick and its log line.
    void set_op(int32_t id);
    // Compute DC: by the operation (and the ranged option for a disarm).
    int32_t calc_dc() const;
    // Try once: one try; false when it was refused.
    bool try_once();
    // Rush past the trap: false when declined or not a disarm.
    bool rush();
    // Decide: the encounter's success and failure conditions on the outcome.
    void decide();
    // Ranged uses: the uses of the ranged hand left among the skill users with ranks.
    int32_t rng_uses() const;
    // Chance text: "??" for a hidden roll, else the party's chance in percent.
    Str rate_text() const;
    // Sync: what shows the attempt follows its state (nothing without a window).
    virtual void sync() {}

protected:
    // The encounter's picture, the operation's caption and target, a trap gone off in the search.
    virtual void show_enc() {}
    virtual void show_op(const skl_op_t& rec, const Str& target) { (void)rec, (void)target; }
    virtual void show_trap_fired() {}
    // A try under way (its button off), its start (sound, effect) and its result (sound).
    virtual void show_trying(bool on) { (void)on; }
    virtual void show_try_start(const skl_t& sk) { (void)sk; }
    virtual void show_try_result(const skl_t& sk, bool ok) { (void)sk, (void)ok; }
    // Where a trap's effect is drawn (none without a window).
    virtual rect_t trap_rect() const { return {}; }

private:
    // The reason the party cannot try now (a text key), or none.
    const char16_t* refusal() const;
    // The try's lines in the log before its roll.
    void log_try_start(bool hidden);
    // The try's check: the party's roll, or a hidden roll taken as 20; true on success.
    bool roll_try(const skl_t& sk, const std::vector<unit_t*>& users, bool hidden);
    // Spends a use of the ranged hand of the first skill user who has one left.
    void spend_ranged_use();
    // Outcome bits of a successful and of a failed try of an operation.
    static int32_t success_bits(int32_t id);
    static int32_t failure_bits(int32_t id);
    // The notice of a successful try of an operation.
    Str success_text(int32_t id, const Str& op_name) const;
    // What a successful or failed try of an operation does: its bits, its notice and its effects.
    void succeeded(int32_t id, const Str& op_name);
    void failed(int32_t id, const Str& op_name, const std::vector<unit_t*>& users);
    void trap_went_off();
    void spend_pick();
};

// Trap experience: the experience of a challenge of the level for the party, halved with half,
// shared; what each member got (logged when not 0).
int32_t trap_xp(int32_t lv, bool half);
