// The tooltip resolver: a tooltip text that is a link id names what it describes (a rule record,
// a text key, a live object, a record by key, or a text with ids inside) and is turned into
// mark-up just before the tooltip shows.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "base/str.h"
#include "sheets/tip_ids.h"

struct tip_info_t;
class unit_t;

// Tooltip resolve: the mark-up text that a link id stands for, into out. Plain text and ids of an
// unknown kind or shape leave out as it was; a '^' text clears out first.
void tip_resolve(const Str& id, Str& out);
// Tooltip resolve new: the resolution of an id (empty when nothing resolves).
Str tip_resolve_new(const Str& id);
// Tooltip resolve kind: record n of a kind in a mode at a heading level; true when the kind is
// known and gave text.
bool tip_resolve_kind(Str& out, std::u16string_view kind, int32_t n, tip_mode mode, int32_t level);
// Tooltip hook: resolves the tooltip record's text (its own text, else the window's) in place.
void tip_hook(tip_info_t& rec);
// Tooltip hook install: every tooltip passes through tip_hook, dialog help through
// tip_resolve_new and Lua texts through txt_expand_refs from now on (start-up step).
void tip_hook_install();
// Tooltip unit section by its id kind ("u_abis", "u_skls", ...): the count, the body into body
// when given; 0 for a kind of no section.
int32_t tip_u_sect(const char16_t* kind, const unit_t& u, Str* body);
// Tooltip unit figure by its id kind ("u_hp", "u_init", "u_abi"; arg the ability): the value, the
// explanation into t; 0 for another kind.
int32_t tip_u_fig(const char16_t* kind, const unit_t& u, int32_t arg, Str& t);
// Tooltip unit text by its id kind ("u_atks", "u_fav_enms", "u_anm_cmp", "u_elm_cmp", "lv", "u_nwpns"
// (the weapons, without their heading), "skl_usr", "u_atk_infos", "u_atk_info") with up to two
// integers; empty for another kind.
Str tip_u_text(const char16_t* kind, const unit_t& u, int32_t a, int32_t b);
// Text expand references: "{u=key}" becomes the unit's shown name, "{s=id}" the site link; an
// empty replacement removes the placeholder; inserted text is not expanded again.
void txt_expand_refs(Str& text);

// Party funds tooltip: gold, the bank (adventure, account open), the items and the total.
Str pty_funds_tip();
// Tooltip width request: the width an id asked for (0: none); the hook passes it to the record.
int32_t& tip_width_req();
// '&' family: the live object an id names, resolved into out; false when nothing resolves.
bool tip_resolve_obj(std::u16string_view id, Str& out);
// Tooltip unit kinds: every '&' kind that names a unit, with the integers its id carries.
std::vector<std::pair<Str, int>> tip_unit_kinds();
