// How units get and learn languages.
#include "rules/langs.h"

#include <algorithm>

#include "base/rnd.h"
#include "gui/sel_box.h"

namespace langs_unit {

bool has(const std::vector<int32_t>& v, int32_t id) { return std::find(v.begin(), v.end(), id) != v.end(); }

// Appends id unless the list holds it.
void add_unique(std::vector<int32_t>& v, int32_t id)
{
    if (!has(v, id)) v.push_back(id);
}

// The box of the language rules: names of the languages with their ids as values.
sel_dlg_cfg2_t box_cfg(const std::vector<int32_t>& ids, int32_t flags)
{
    sel_dlg_cfg2_t cfg;
    cfg.title = get_text(u"s_langs").n;
    cfg.flags = flags;
    cfg.h = -15;
    cfg.font = 17;
    for (int32_t id : ids) {
        // Names and ids are pushed in pairs, so a row's text and value share an index.
        cfg.texts.push_back(lang_by_id(id).n);
        cfg.values.push_back(id);
    }
    return cfg;
}

}  // namespace langs_unit

langs_box_fn& langs_sel_box()
{
    static langs_box_fn fn;
    return fn;
}

bool langs_box(sel_dlg_cfg2_t& cfg)
{
    const auto& seam = langs_sel_box();
    return seam ? seam(cfg) : z_sel_box(cfg);
}

void u_lang_choices(const langs_src_t& race, const langs_src_t& cls, std::vector<int32_t>& autos,
                    std::vector<int32_t>& choices)
{
    using langs_unit::add_unique;
    using langs_unit::has;
    autos.clear();
    choices.clear();
    for (int32_t id : race.langs_auto) add_unique(autos, id);
    for (int32_t id : cls.langs_auto) add_unique(autos, id);
    // A -1 anywhere in the race's list brings in langs_norm instead, and the other ids of that
    // list are ignored.
    if (std::find(race.langs_ex.begin(), race.langs_ex.end(), -1) != race.langs_ex.end())
        for (int32_t id : langs_norm) add_unique(choices, id);
    else
        for (int32_t id : race.langs_ex) add_unique(choices, id);
    for (int32_t id : cls.langs_ex) add_unique(choices, id);
    std::erase_if(choices, [&](int32_t id) { return has(autos, id); });
    std::vector<int32_t> rp;
    for (int32_t id : cls.langs_rp)
        if (!has(autos, id) && !has(choices, id)) add_unique(rp, id);
    // Replacements go in all or none: with fewer choices than replacements the choices stay as
    // they are. Otherwise they go in front and the last choices drop out, keeping the length:
    // {1,2,3,4} with {8,9} becomes {8,9,1,2}.
    if (rp.empty() || choices.size() < rp.size()) return;
    choices.resize(choices.size() - rp.size());
    choices.insert(choices.begin(), rp.begin(), rp.end());
}

void u_init_langs(u_langs_t& u, const langs_src_t& race, const langs_src_t& cls, bool interactive)
{
    std::vector<int32_t> autos, choices;
    u_lang_choices(race, cls, autos, choices);
    for (int32_t id : autos) langs_unit::add_unique(u.langs, id);
    // Intelligence 15 gives 2 picks, or fewer if the choices run short; 8 gives -1 and so no pick.
    // The signed type keeps a negative modifier from comparing as a huge size.
    int32_t b = static_cast<int32_t>(std::min<int64_t>(abi_mod(u.int_init), static_cast<int64_t>(choices.size())));
    if (b <= 0) return;
    // Only a copy is shuffled, since the box below lists the choices in their own order.
    std::vector<int32_t> picks = choices;
    vec_shuffle(picks);
    if (u.kind == 2) {
        auto it = std::find(picks.begin(), picks.end(), lang_built_first);
        // Moves the preferred language to the front and those before it back by one: {3,7,14,9}
        // becomes {14,3,7,9}. As b is at least 1, it is then certain to be picked.
        if (it != picks.end()) std::rotate(picks.begin(), it, it + 1);
    }
    for (int32_t i = 0; i < b; ++i) langs_unit::add_unique(u.langs, picks[static_cast<size_t>(i)]);
    if (!interactive) return;
    std::vector<int32_t> items = autos;
    items.insert(items.end(), choices.begin(), choices.end());
    sel_dlg_cfg2_t cfg = langs_unit::box_cfg(items, 0x420000);
    // The random picks are preset in the box and stay in force if it returns false.
    cfg.checked = u.langs;
    cfg.excluded = autos;
    // Automatic languages count as checked, so the limit makes room for them: 2 picks and 3
    // automatic languages give 5.
    cfg.max_n = b + static_cast<int32_t>(autos.size());
    if (!langs_box(cfg)) return;
    // The automatic languages are locked: whatever the box answers, the unit keeps them.
    std::vector<int32_t> langs = autos;
    for (int32_t id : cfg.checked) langs_unit::add_unique(langs, id);
    u.langs = std::move(langs);
}

std::vector<int32_t> u_learnable_langs(const std::vector<int32_t>& langs)
{
    std::vector<int32_t> out;
    for (int32_t id : langs_norm)
        if (!langs_unit::has(langs, id)) langs_unit::add_unique(out, id);
    return out;
}

int32_t u_learn_langs(std::vector<int32_t>& langs, const lang_skl_t& skl, bool automatic)
{
    std::vector<int32_t> learnable = u_learnable_langs(langs);
    // A rank that costs nothing (or less) cannot be bought: nothing is affordable then.
    int64_t affordable = skl.cost > 0 ? skl.free_pts / skl.cost : 0;
    // The smallest limit wins: 4 learnable, 1 open rank and 7 points at cost 2 (3 affordable) give
    // 1. Ranks above the maximum make n negative, which the next test catches.
    int64_t n = std::min({static_cast<int64_t>(learnable.size()), static_cast<int64_t>(skl.max_ranks) - skl.ranks,
                          affordable});
    if (n <= 0) return 0;
    if (automatic) {
        for (int64_t i = 0; i < n; ++i) langs.push_back(learnable[static_cast<size_t>(i)]);
        return static_cast<int32_t>(n);
    }
    sel_dlg_cfg2_t cfg = langs_unit::box_cfg(learnable, 0x20000);
    cfg.max_n = static_cast<int32_t>(n);
    if (!langs_box(cfg)) return 0;
    int32_t added = 0;
    // The answer is filtered again: at most n ids, each learnable, and a repeated id is skipped
    // because langs already holds it. Ranks and points are not charged here.
    for (int32_t id : cfg.checked) {
        if (added == n) break;
        if (!langs_unit::has(learnable, id) || langs_unit::has(langs, id)) continue;
        langs.push_back(id);
        ++added;
    }
    return added;
}

int32_t u_langs_text(const std::vector<int32_t>& langs, Str* out)
{
    // An empty list must not reach drop_back, which would cut the caller's earlier text.
    if (out && !langs.empty()) {
        for (int32_t id : langs) {
            out->append(lang_by_id(id).n);
            out->append(u"\n");
        }
        out->drop_back(1);
    }
    return static_cast<int32_t>(langs.size());
}
