// Power and action texts: a power's body text and an action's card, the pieces of a power's line
// in lists (icon, link, tier icons, uses counter), a unit's power lines and lists of power names.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/str.h"

class Pwr;
class act_t;
class unit_t;

// Card flags: title and description only; add the harmless note to the spell-resistance line.
inline constexpr uint32_t act_card_brief = 0x1;
inline constexpr uint32_t act_card_harmless = 0x20000;

// Card unit sources, highest first: the bar's unit for exactly one card, the unit whose battle
// action menu is open, the open character screen's unit; last comes the unit the main screen's
// unit panel shows (main_ui().last_unit).
extern const unit_t* act_card_unit;
extern const unit_t* act_menu_unit;
extern const unit_t* screen_unit;

// Power text hooks: screens of later subsystems; an empty hook gives the answer beside it.
struct pwr_text_hooks_t {
    // Help browser open.
    // seam: empty calls hlp_running, read through pwr_text_help_open; replaced by PwrText
    std::function<bool()> help_open;
    // House-rule dialog open.
    // seam: empty reads hr_dlg_open, read through pwr_text_hr_open; replaced by PwrText
    std::function<bool()> hr_dlg_open;
    // Supplies rule on: spell materials are counted (empty: false).
    // filled by world/world_bind.cpp
    std::function<bool()> supplies_on;
};
// Power text hooks: the one set.
pwr_text_hooks_t& pwr_text_hooks();
// Help browser open (hlp_running), house-rule dialog open (hr_dlg_open): or the seam's answer.
bool pwr_text_help_open();
bool pwr_text_hr_open();

// Power body text: title, requirements, description, weapon or school list, house-rule notes.
Str pwr_body_text(const Pwr& p);
// Action card: the full card of an action (flags act_card_*); a plain power gives its body text.
Str pwr_act_text(const Pwr& p, uint32_t flags);
// Card unit: the unit an action card is built for (clears act_card_unit); null for none.
const unit_t* card_unit_take();

// Power icon: "<ico%d=%s la=b>" of the icon path, 16 pixels unless the flags ask for 24 or 32.
Str mk_pwr_icon(const Pwr& p, uint32_t flags);
// Power link open: "<t=&pwr:..>" with the help key " tk=pwr_%d" for flags 8 on a help power.
void mk_pwr_link_open(Str& out, const Pwr& p, uint32_t flags);
// Power icon link: the link around the 24-pixel icon.
Str mk_pwr_icon_link(const Pwr& p, uint32_t flags);
// Power tier icons: epic, spell-like / supernatural / extraordinary and action / switch marks.
void mk_pwr_tier_icons(Str& out, const Pwr& p, uint32_t flags);
// Action uses suffix: the " [left/available]" counter of a unit's power.
void act_uses_suffix(Str& out, const unit_t& u, int32_t id);
// Uses suffix of a pair: the counter for (uses left, uses available).
void uses_pair_suffix(Str& out, int32_t left, int32_t avail);
// Unit power line flag: the name keeps the text's colour (no grey for a power without uses).
inline constexpr uint32_t upl_own_colour = 0x40000000;
// Unit power line: linked name, suffix, tier icons, uses and the cool-down in battle.
void u_pwr_line(Str& out, const unit_t& u, int32_t id, uint32_t flags);
// Unit power lines: one line per power (hidden ones only when asked), indented by tier with 0x10.
void u_pwr_lines(Str& out, const unit_t& u, const std::vector<int32_t>& ids, uint32_t flags, bool show_hidden);
// Power names lines: mk_pwr_name of each id, one per line.
void pwr_names_lines(Str& out, const std::vector<int32_t>& ids, uint32_t flags);
// Power names joined: the names, hidden powers left out, joined by the language's comma.
void pwr_names_joined(Str& out, const std::vector<int32_t>& ids);
// Spell key words text: " [mind, fear]" for the key-word bits 0x2000 and 0x4000, else empty.
void spl_kw_text(Str& out, const act_t& a);
// Action attacks number: attacks at a caster level by "add_atk_lvs", capped by "max_atks".
int32_t act_atks_num(const act_t& a, int32_t cl);
// Action default caster level: 2 x level - 1 of its spell, 1 when it casts none.
int32_t act_default_cl(const act_t& a);

// Power texts bind: fills the power records' card hooks and the spell line of unit lists.
void pwr_text_bind();
