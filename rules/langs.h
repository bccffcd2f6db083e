// Languages: the language records, the language lists, and how a unit gets and learns languages.
// The ability modifier lives here as well, since the language count of a new unit rests on it.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "base/text_rec.h"

struct sel_dlg_cfg2_t;

// Language: a language record.
class lang_t : public text_t {
public:
    int32_t ti = 0;  // "ti" of the data, read and kept
};

// Language count: the table holds ids 0 to 24.
inline constexpr int32_t lang_count = 25;
// The language a built character prefers when it is among its choices.
inline constexpr int32_t lang_built_first = 14;

// Languages all: "_langs_all", read and kept.
extern std::vector<int32_t> langs_all;
// Languages normal: "_langs_norm", what a race's choice -1 stands for and what the skill teaches.
extern std::vector<int32_t> langs_norm;
// Languages rare: "_lans_rare", for quests and events.
extern std::vector<int32_t> lans_rare;

// Load languages: the three lists, then the records of "_langs_db".
void load_langs();
// Load alignments and languages: the start-up step (load_u_alns, then load_langs).
void load_alns_langs();
// Load languages and alignments: the same step under the rules' own name.
inline void load_langs_alns() { load_alns_langs(); }
// Language by id: the record of 0..24; a shared empty record otherwise.
const lang_t& lang_by_id(int32_t id);
// Languages reset: empty records and lists (tests).
void langs_reset();

// Ability modifier: floor((score - 10) / 2), rounding down below zero too.
int32_t abi_mod(int32_t score);

// Language sources: the language fields of a race or a class.
struct langs_src_t {
    std::span<const int32_t> langs_auto;  // languages given automatically
    std::span<const int32_t> langs_ex;    // extra choices (-1 in a race's: the normal languages)
    std::span<const int32_t> langs_rp;    // replacing choices (classes)
};

// Unit languages: what the language rules read and change of a unit.
struct u_langs_t {
    std::vector<int32_t> langs;  // languages spoken
    int32_t int_init = 10;       // initial intelligence score
    int32_t kind = 0;            // unit kind (2: a built character)
};

// Language skill figures: the unit's standing in the language skill (skill 35) for a class.
struct lang_skl_t {
    int32_t max_ranks = 0;  // most ranks the unit may hold
    int32_t ranks = 0;      // ranks held
    int32_t cost = 0;       // skill points per rank
    int32_t free_pts = 0;   // unspent skill points
};

// Unit language choices: the automatic languages and the choices of a race and class.
void u_lang_choices(const langs_src_t& race, const langs_src_t& cls, std::vector<int32_t>& autos,
                    std::vector<int32_t>& choices);
// Unit initial languages: gives a new unit its languages; interactive lets the player pick.
void u_init_langs(u_langs_t& u, const langs_src_t& race, const langs_src_t& cls, bool interactive);
// Unit learnable languages: the normal languages the unit does not speak yet.
std::vector<int32_t> u_learnable_langs(const std::vector<int32_t>& langs);
// Unit learn languages: languages learned with ranks of the language skill; the number learned.
int32_t u_learn_langs(std::vector<int32_t>& langs, const lang_skl_t& skl, bool automatic);
// Unit languages text: appends the language names one per line when out is given; the count.
int32_t u_langs_text(const std::vector<int32_t>& langs, Str* out);

// Languages box function: the multiple-choice box the language rules open.
using langs_box_fn = std::function<bool(sel_dlg_cfg2_t& cfg)>;
// Languages selection box: empty in the game; tests put in their own.
// seam: empty opens the toolkit's selection box, read through langs_box; replaced by LangUnitTest, LvupKit
langs_box_fn& langs_sel_box();
// Languages box: the toolkit's selection box (z_sel_box), or the seam's answer when a test set it.
bool langs_box(sel_dlg_cfg2_t& cfg);
