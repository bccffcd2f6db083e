// Rule records of a loaded save: each one a saved character or item names must be in the data.
#include "units/save/u_rec_check.h"

#include <vector>

#include "base/str_fmt.h"
#include "items/itm2.h"
#include "rules/cls.h"
#include "rules/rec_walk.h"
#include "rules/skl.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"

namespace u_rec_check_cpp {

// The first problem of a list of items, each named by where it lies ("the bag's slot %d").
Str items_problem(std::span<const itm2_t> items, const char16_t* where)
{
    for (size_t i = 0; i < items.size(); ++i)
        if (const Str why = itm_tpl_problem(items[i].id); !why.empty())
            return str_fmt(u"%s %d holds item %d with %s", where, static_cast<int32_t>(i), items[i].id, why);
    return Str();
}

}  // namespace u_rec_check_cpp

Str itm_tpl_problem(int32_t id)
{
    if (id == 0 || (id >= 1 && id <= 249)) return Str();
    return lua_rec_problem("itms", id);
}

Str cls_rec_problem(int32_t c)
{
    // 0 is no class; the any-class record is the program's own.
    if (c == 0 || c == cls_any) return Str();
    return c > cls_id_max ? lua_rec_problem("u_tps", c - cls_u_tp_base) : lua_rec_problem("clss2", c);
}

Str u_rec_problem(const unit_t& u, const Str& file)
{
    namespace rc = u_rec_check_cpp;
    const Str who = file.empty() ? str_fmt(u"the character %s (id %d)", u.name_or_unnamed(), u.id)
                                 : str_fmt(u"the character %s (id %d, file %s)", u.name_or_unnamed(), u.id, file);
    if (u.race != 0)
        if (const Str why = lua_rec_problem("races", u.race); !why.empty())
            return str_fmt(u"%s is of race %d with %s", who, u.race, why);
    const std::vector<int32_t> clss = u.cls_ids();
    // A character without any class would be rebuilt classless, far lower, by the next save; only a
    // later class of a pair may be empty.
    if (!clss.empty() && clss.front() == 0) {
        Str why = lua_rec_problem("clss2", 0);
        return str_fmt(u"%s has class 0 with %s", who, why.empty() ? Str(u"no class record") : why);
    }
    for (int32_t c : clss)
        if (const Str why = cls_rec_problem(c); !why.empty()) return str_fmt(u"%s has class %d with %s", who, c, why);
    for (const auto& [id, e] : u.skls) {
        // Unranked entries are the rules' defaults, not the save's; attack is the program's own.
        if (e.rks == 0 || id == skl_atk) continue;
        if (const Str why = lua_rec_problem("skls", id); !why.empty())
            return str_fmt(u"%s has %d ranks of skill %d with %s", who, e.rks, id, why);
    }
    if (Str why = rc::items_problem(u.eqpts.eqps, u"equipment slot"); !why.empty())
        return str_fmt(u"%s: its %s", who, why);
    if (Str why = rc::items_problem(u.eqpts.bk_wpns, u"spare weapon place"); !why.empty())
        return str_fmt(u"%s: its %s", who, why);
    return Str();
}

Str units_rec_problem(std::span<unit_t* const> units, const u_file_name_fn& file_of)
{
    for (const unit_t* u : units)
        if (u)
            if (Str why = u_rec_problem(*u, file_of ? file_of(*u) : Str()); !why.empty()) return why;
    return Str();
}

Str pty_rec_problem(const pty_t& p, std::span<const itm2_t> bank, const u_file_name_fn& file_of)
{
    namespace rc = u_rec_check_cpp;
    if (Str why = units_rec_problem(p.members, file_of); !why.empty()) return why;
    if (Str why = rc::items_problem(p.bag, u"the bag's slot"); !why.empty()) return why;
    return rc::items_problem(bank, u"the bank's slot");
}
