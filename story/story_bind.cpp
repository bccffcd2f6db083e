#include "story/story_bind.h"

#include "app/game_mode.h"
#include "app/hooks.h"
#include "app/mtxt_layout.h"
#include "app/mtxt_text.h"
#include "app/ui_msg.h"
#include "sheets/tip_hooks.h"
#include "world/wld_clock.h"
#include "world/sites.h"
#include "world/wld_pty.h"
#include "world/wsite.h"
#include "story/adv_evt.h"
#include "story/gen_quests.h"
#include "story/guild_lv.h"
#include "story/job_prog.h"
#include "story/jobs.h"
#include "story/jobs_bind.h"
#include "story/guild_svc.h"
#include "story/npcs_town_bind.h"
#include "story/npcs_work.h"
#include "story/qst.h"
#include "story/qst_trk.h"
#include "story/story_cmds.h"
#include "story/timed_triggers.h"
#include "story/tlk.h"

void story_bind()
{
    // The scripts' game commands and the talks.
    lua_reg_game_cmds();
    // The window takes the number keys itself; the mark-up passes the clicks on answers.
    mtxt_hooks().tlk_answer_hit = [](const ui_msg_t& m, const mtxt_hot_t& h, bool over) {
        return m.code != UI_KEY_UP && tlk_on_link(m, h, over);
    };
    // Scripted quests of the fixed world.
    app_services().fqst_on_game_cmd = qst_on_game_cmd;
    app_services().fqst_tick = qst_tick;
    // Timed triggers: the clock's hours and the town check of the tick.
    app_services().tgr_tick = tgr_tick;
    clk_hooks().hourly = tgr_clock_hour;
    // A site a campaign quest asks to clear keeps its state through the month.
    site_hooks().qst_holds_site = [](const wsite_t& s) { return qst_is_clear_target(s.id); };
    // A site a campaign quest travels to: the quest takes the arrival over.
    site_hooks().qst_names_site = [](const wsite_t& s) { return qst_is_dst_target(s.id); };
    tip_hooks().qst_tip = [](int32_t n) { return world_kind == wk_generated ? gen_quest_tip(n) : qst_tip(n); };
    // Adventure events: the daily step, the town arrival check and the shared skill choices.
    adv_evt_run_bind();
    // The guild's membership rules and windows.
    guild_lv_bind();
    // The guild's menus and services.
    guild_svc_bind();
    // Generated quests of the generated world.
    gen_quests_bind();
    // Town jobs: the boards of the towns.
    jobs_bind();
    // Held jobs: arrivals, kills, layers, days, ambushes and giving up.
    job_prog_bind();
    // The quest tracker, the quest log and the jobs' texts and map targets.
    qst_trk_bind();
    // A world party of a generated quest or of a held job stays while either is under way.
    wld_pty_hooks().qst_running = [](int32_t id) {
        if (gen_quest_active(id))
            return true;
        const job_rec_t* j = job_is_taken(id) ? job_find(id) : nullptr;
        return j != nullptr && (j->flags & (jf_done | jf_failed | jf_aborted)) == 0;
    };
    // Followers: their values, work and daily step.
    npcs_bind();
    // Followers in the towns and in the party.
    npcs_town_bind();
}
