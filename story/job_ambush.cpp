// Escort ambushes: robbers for a caravan, a hired killer for an escorted person.
#include <cstdint>

#include "base/text_rec.h"
#include "battle_ui/btl_runner.h"
#include "gui/box.h"
#include "gui/log.h"
#include "rules/enc.h"
#include "rules/mon.h"
#include "scenes/adv_scene.h"
#include "sheets/enc_txt.h"
#include "story/job_prog.h"
#include "story/jobs.h"
#include "units/party/u_pty.h"
#include "world/sites.h"
#include "world/wsite.h"

namespace job_ambush_cpp {

// Encounter description flags of the pre-battle text.
constexpr uint32_t ambush_enc_flags = 0x200000;
// Ambush battle: on the world map, from the jobs' source.
constexpr int32_t ambush_btl_src = 9;

const Str& tx(const char16_t* key) { return get_text(key).n; }

}  // namespace job_ambush_cpp

// True means the player stands and fights. A hook that is set answers in place of the box.
bool job_engage(const Str& text)
{
    using job_ambush_cpp::tx;
    if (const auto& f = job_hooks().engage)
        return f(text);
    return z_cfm2_box(text, tx(u"qst_enc_engage"), get_text(u"qst_enc_engage").d, tx(u"qst_enc_flee"),
                      get_text(u"qst_enc_flee").d, box_default, 0x430000);
}

int32_t job_fight(const enc_spec_t& spec)
{
    if (const auto& f = job_hooks().fight)
        return f(spec);
    return btl_run(spec, btl_map_world, job_ambush_cpp::ambush_btl_src, 0);
}

// A job that is unknown or not an escort returns with nothing changed. A win leaves the job held
// and may add 1 reputation and 1 relation; a loss costs both and fails the job.
void job_escort_ambush(int32_t id)
{
    using namespace job_ambush_cpp;
    const job_rec_t* j = job_find(id);
    if (!j || (j->type != jt_escort_npc && j->type != jt_escort_caravan))
        return;
    const bool killer = j->type == jt_escort_npc;
    // Copied now, like the kind above, because the battle may remove the job: j must not be read
    // after job_fight.
    const int32_t src = j->src;
    const char16_t* meet = killer ? u"meet_killer" : u"meet_robber";
    scene_notice(str_fmt(u"<c=tr>%s</c>", tx(meet)), 1000);
    const plyr_pty_t& p = plyr_pty();
    // An empty party still counts as one member, so the encounter is built for at least 1.
    const int32_t lv = p.avg_ecl(), n = std::max<int32_t>(int32_t(p.members.size()), 1);
    enc_spec_t spec;
    Str pre;
    if (killer) {
        // The empty list is tested first, since a remainder by its size of 0 would be undefined.
        const int32_t mon = killer_mobs.empty() ? 0 : killer_mobs[size_t(job_draw()) % killer_mobs.size()];
        enc_from_mon(spec, mon, lv, n, enc_diff_at_most_normal, 0, 0);
        spec.flags |= 1;
        const Str line = spec.grps.empty() ? Str() : mk_enc_grp_row(spec.grps.front());
        pre = str_fmt(u"<m><f=b8 c=tr>%s</f>\n\n<ico128='%s' uh>\n\n%s</m>", tx(meet), mon_by_id(mon).img, line);
    } else {
        enc_from_grps(spec, robber_grps, lv, n, enc_diff_at_most_normal, 0, 0);
        pre = str_fmt(u"<m><f=b8 c=tr>%s</f>\n\n%s</m>", tx(meet), mk_enc_txt(spec, ambush_enc_flags));
    }
    // Refusing the fight counts as losing it: job_fight is not run and the loss branch applies. A
    // result of 2 is the one taken as a win.
    const bool won = job_engage(pre) && job_fight(spec) == 2;
    Str text;
    if (won) {
        text = str_fmt(u"<c=tg>%s</c>", tx(killer ? u"meet_killer_win" : u"meet_robber_win"));
        const wsite_t* s = site_exact(src);
        rep_change(rep_gain_chance() ? 1 : 0, rel_gain_chance(s ? s->relation : 0) ? 1 : 0, src, text);
    } else {
        // These losses come on top of the 2 and 2 that job_fail_remove takes through fail_texts: a
        // lost killer fight asks for 12 reputation and 22 relation in all, a lost robber fight for
        // 7 and 12.
        text = str_fmt(u"<c=tr>%s</c>", tx(killer ? u"meet_killer_lose" : u"meet_robber_lose"));
        if (killer)
            rep_change(-10, -20, src, text);
        else
            rep_change(-5, -10, src, text);
        // The battle may have ended the job already (a lost game clears the store).
        if (job_exists(id))
            job_fail_remove(id);
    }
    log_add(text);
    if (job_trace_on())
        job_trace(str_fmt(u"ambush #%d %s %s", id, Str(meet), Str(won ? u"won" : u"lost")));
}
