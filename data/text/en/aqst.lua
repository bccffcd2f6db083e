-- Generated quests of the generated world: the quest templates and the texts of their window.
--   _qsts_db      templates by id: t kind (2 ordinary when missing, 3 world quest, 4 monthly),
--                 n name, d description, e end text, f flags (1 joins the guild, 2 switches world
--                 quests on), mf local map template of a world quest; be / bb / ee site-flag masks
--                 of the begin-and-end, begin and end site; pre / req quest ids that must be done,
--                 alv least guild level; rewards xp and g (percent of the level's award and cost),
--                 axp guild experience, itms an item list; objectives do_mons, do_wmons, do_ress,
--                 do_dgns, do_jobs, do_wqsts, do_traps, has_g, has_rep, has_sup (amounts), do_kill /
--                 do_grps / do_trts with their _tgts monster lists (and _ns names "a|b", _gn group
--                 name, _open and _exit texts), dd a site-flag mask, dst_pt a world cell, has_itms
--                 an item list, has_skls skill ids.
--   _aqsts_upd_n  monthly quests allowed besides the guild's feature 26.
-- A world quest's id is a multiple of 100; its 20 copies take the next 20 ids.

_aqsts_upd_n = 3

_qsts_db = {
  [101] = { n = "The Guild's Trial", be = 4, f = 1, do_mons = 3, xp = 100, g = 50, axp = 20,
            d = "The adventurers' guild takes no one on trust. Win three battles anywhere in the land and come back to be entered in its rolls.",
            e = "The guild master writes your names in the great book. Welcome, members." },
  [102] = { n = "The Warboss of the Hills", pre = 101, bb = 4, ee = 4, do_kill = 1, do_kill_tgts = { 9 },
            do_kill_ns = "Grash the Warboss|Old Tusk", do_kill_open = "The warboss bares his teeth.",
            xp = 100, axp = 40, itms = "healing_draught,2",
            d = "A goblin warboss gathers raiders in the hills. Put an end to him before the raids begin." },
  [103] = { n = "Word from the Guild", pre = 102, ee = 4, g = 100, axp = 10,
            d = "A runner brings the guild's thanks for the warboss: collect your purse at the guild." },
  [104] = { n = "Proven Hands", req = 101, alv = 1, be = 4, has_g = 500, has_skls = { 1 }, dd = 2, xp = 50,
            d = "The guild sends only the capable to the far towns. Show you have the gold and the climbing skill, and visit a banking town." },
  [105] = { n = "Deep Roads", req = 101, bb = 4, ee = 4, do_dgns = 1, do_traps = 2, do_jobs = 1, g = 100,
            d = "Walk the deep places, deal with their traps, and finish some honest work for a town." },
  [106] = { n = "The Call of the Wilds", req = 101, be = 4, f = 2, do_wqsts = 1, axp = 60, xp = 100,
            d = "Strange tidings come from the wild places. Accept, and the guild will mark them on your map; settle one of them." },
  [201] = { t = 4, n = "Roaming Bands", be = 4, do_wmons = 2, xp = 50, axp = 10,
            d = "Bands of monsters roam the roads. Break two of them this month." },
  [202] = { t = 4, n = "Reclaim the Works", be = 4, do_ress = 1, g = 75, axp = 10,
            d = "Monsters hold a resource site. Drive them out." },
  [203] = { t = 4, n = "Provisions", be = 4, has_sup = 20, g = 40,
            d = "The guild asks its members to stay provisioned. Carry twenty supplies." },
  [204] = { t = 4, n = "A Good Name", be = 4, has_rep = 10, axp = 15,
            d = "Let your good name go before you." },
  [205] = { t = 4, n = "Healer's Stock", be = 4, has_itms = "healing_draught,1", xp = 25, axp = 10,
            d = "Keep a healing draught in your packs at all times." },
  [206] = { t = 4, n = "Surveyor's Errand", be = 4, dst_pt = { 12, 12 }, xp = 25, axp = 10,
            d = "Walk to the marked place and see it with your own eyes." },
  [500] = { t = 3, mf = 1, n = "Trouble in the Wilds", xp = 100, axp = 30,
            do_kill = 1, do_kill_tgts = { 9, 6 }, do_kill_ns = "Bloodtusk|Skarn the Cruel",
            do_kill_open = "Their leader steps forward.",
            do_grps = 2, do_grps_tgts = { 8, 11 }, do_grps_gn = "Raiders",
            do_trts = 1, do_trts_tgts = { 1, 3 }, do_trts_gn = "Travellers", do_trts_ns = "Lost Pilgrims|Wandering Traders",
            do_trts_open = "The travellers hail you.", do_trts_exit = "They go their way.",
            d = "Raiders trouble this stretch of wild country, and travellers need help along the way." },
}

s_wqst = "World quest: %s"
s_acpt = "Accept"
s_view_qst = "Quest"
s_done_qst = "Quest completed"
s_rfs = "Refuse"
s_abdn_qst = "Abandon quest"
s_do_mons = "Win %d battles"
s_do_mons_1 = "Win %d battle"
s_do_wmons = "Defeat %d roaming monster bands"
s_do_wmons_1 = "Defeat %d roaming monster band"
s_do_ress = "Win %d battles at resource sites"
s_do_ress_1 = "Win %d battle at a resource site"
s_do_dgns = "Reach the bottom of %d dungeons"
s_do_dgns_1 = "Reach the bottom of %d dungeon"
s_do_jobs = "Complete %d jobs"
s_do_jobs_1 = "Complete %d job"
s_do_wqsts = "Settle %d world quests"
s_do_wqsts_1 = "Settle %d world quest"
s_do_traps = "Deal with %d traps"
s_do_traps_1 = "Deal with %d trap"
s_wmons = "bands defeated"
s_ress = "resource sites won"
s_dgns = "dungeons bottomed"
s_jobs = "jobs completed"
s_wqsts = "world quests settled"
s_traps = "traps dealt with"
s_do_kill = "Defeat %s"
s_do_grps = "Defeat %d groups of %s"
s_do_trts = "Help %d parties of %s"
-- The same for a single group or party.
s_do_grps_1 = "Defeat %d group of %s"
s_do_trts_1 = "Help %d party of %s"
s_go_site = "Go to %s"
s_go_pt = "Travel to the place at %d, %d"
s_own = "Own"
