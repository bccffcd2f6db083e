-- The adventurers' guild of the generated world.
--   _feas_db   features by id: o icon under "ico/", n name, d description, v parameter,
--              f use counting (1 counted, 2 unlimited, 4 reset monthly, 8 added monthly up to
--              _fea_max_stk), er_mod least best reward modifier to take it as a replacement
--   _elt_rwds  elite reward rules in key order: t what is counted (1 dungeons bottomed, 2 jobs,
--              3 world quests), num the count that meets the rule, mod the reward modifier
--   _alvs_db   membership levels from 0: n name, feas pairs (feature id, amount) given on reaching it
-- Features 1, 2, 21 to 26 and 29 have a fixed meaning in the program.

_feas_db = {
  [1]  = { o = "fea_1", n = "Honour Ledger", f = 2, er_mod = 0,
           d = "Your deeds are entered in the guild's ledger: feats worth noting earn elite rewards." },
  [2]  = { o = "fea_2", n = "Stipend", v = 150, f = 9, er_mod = 1,
           d = "The guild pays its members a monthly stipend in gold." },
  [21] = { o = "fea_21", n = "Caravan Contract", v = 10, f = 8, er_mod = 1,
           d = "Guild caravans carry goods to your warehouse, and your own pack animals are better loaded." },
  [22] = { o = "fea_22", n = "Reserve Quarters", f = 2, er_mod = 2,
           d = "Your reserve companions may also be called on in cities and capitals." },
  [23] = { o = "fea_23", n = "Heralds", f = 4, er_mod = 3,
           d = "Guild heralds sing of your deeds: your reputation rises every month." },
  [24] = { o = "fea_24", n = "Envoys", f = 4, er_mod = 3,
           d = "Guild envoys speak for you: every settlement thinks a little better of you each month." },
  [25] = { o = "fea_25", n = "Trade Charter", f = 4, er_mod = 3,
           d = "Each month the guild obtains trade licences for you in cities that have not granted one." },
  [26] = { o = "fea_26", n = "Notice Board", f = 4, er_mod = 2,
           d = "The guild posts more commissions for you: more generated quests each month." },
  [29] = { o = "fea_29", n = "Warehouse Charter", f = 2, er_mod = 3,
           d = "The right to buy a warehouse in a town." },
}

_elt_rwds = {
  [1] = { t = 1, num = 3, mod = 1 },
  [2] = { t = 2, num = 10, mod = 2 },
  [3] = { t = 3, num = 2, mod = 2 },
}

-- Joining grants nothing: level 0's pairs are never given.
_alvs_db = {
  [0] = { n = "Initiate",    feas = {} },
  [1] = { n = "Wayfarer",    feas = { 1, 1, 2, 2, 26, 1 } },
  [2] = { n = "Pathwarden",  feas = { 2, 3, 21, 1, 22, 1, 23, 1 } },
  [3] = { n = "Trailmaster", feas = { 24, 2, 25, 2, 26, 1, 29, 1 } },
  [4] = { n = "Guild Elder", feas = { 1, 1, 2, 4, 21, 2, 23, 2 } },
}

_feas_ag_menu = { 2, 21, 22, 29 }
_feas_kit = { 2 }
_feas_er = { 2, 21, 22 }
_feas_er2 = { 29 }
_fea_max_stk = 6
