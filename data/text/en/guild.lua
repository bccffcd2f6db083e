-- The adventurers' guild of the generated world.
--   _feas_db   features by id: o icon under "ico/", n name, d description, v parameter,
--              f use counting (1 counted, 2 unlimited, 4 reset monthly, 8 added monthly up to
--              _fea_max_stk), er_mod least best reward modifier to take it as a replacement
--   _elt_rwds  elite reward rules in key order: t what is counted (1 dungeons bottomed, 2 jobs,
--              3 world quests), num the count that meets the rule, mod the reward modifier
--   _alvs_db   membership levels from 0: n name, feas pairs (feature id, amount) given on reaching it
-- Every feature id 1 to 29 has a fixed meaning in the program; v is the grade of an item stock
-- (3-8), the material put on items (9-12), the enhancement added (13-15), the skills taught (16)
-- and the followers hired (17) per use.

_feas_db = {
  [1]  = { o = "fea_1", n = "Honour Ledger", f = 2, er_mod = 0,
           d = "Your deeds are entered in the guild's ledger: feats worth noting earn elite rewards." },
  [2]  = { o = "fea_2", n = "Stipend", v = 150, f = 9, er_mod = 1,
           d = "The guild pays its members a monthly stipend in gold." },
  [3]  = { o = "fea_3", n = "Quartermaster's Rack", v = 1, f = 8, er_mod = 1,
           d = "Each use buys one masterwork weapon or piece of armour from the guild's stores, at half its value." },
  [4]  = { o = "fea_4", n = "Armoury Chit", v = 2, f = 8, er_mod = 2,
           d = "Each use buys one enhanced weapon or piece of armour from the guild's armoury, at half its value." },
  [5]  = { o = "fea_5", n = "Armoury Seal", v = 3, f = 8, er_mod = 3,
           d = "Each use buys one fine enchanted weapon or piece of armour; the armoury's stock changes every month." },
  [6]  = { o = "fea_6", n = "Vault Chit", v = 4, f = 8, er_mod = 4,
           d = "Each use buys one rare enchanted weapon or piece of armour; the vault's stock changes every month." },
  [7]  = { o = "fea_7", n = "Vault Seal", v = 5, f = 8, er_mod = 5,
           d = "Each use buys one very rare weapon or piece of armour; the vault's stock changes every month." },
  [8]  = { o = "fea_8", n = "Treasury Seal", v = 6, f = 8, er_mod = 6,
           d = "Each use buys one legendary weapon or piece of armour; the treasury's stock changes every month." },
  [9]  = { o = "fea_9", n = "Moonsilver Forging", v = 8, f = 8, er_mod = 2,
           d = "Each use has one chosen item reforged in moonsilver, at half its new value." },
  [10] = { o = "fea_10", n = "Skysteel Forging", v = 9, f = 8, er_mod = 3,
           d = "Each use has one chosen item reforged in skysteel, at half its new value." },
  [11] = { o = "fea_11", n = "Deepsteel Forging", v = 10, f = 8, er_mod = 4,
           d = "Each use has one chosen item reforged in deepsteel, at half its new value." },
  [12] = { o = "fea_12", n = "Ironbark Shaping", v = 11, f = 8, er_mod = 3,
           d = "Each use has one chosen item remade of ironbark, at half its new value." },
  [13] = { o = "fea_13", n = "Enchanter's Favour", v = 1, f = 8, er_mod = 2,
           d = "Each use raises the enhancement of one chosen item by one, at half its new value." },
  [14] = { o = "fea_14", n = "Champion's Refit", v = 1, f = 8, er_mod = 4,
           d = "Each use raises the enhancement of everything one chosen character wears by one, at half the new value." },
  [15] = { o = "fea_15", n = "Company Refit", v = 1, f = 4, er_mod = 5,
           d = "Raises the enhancement of everything the whole party wears by one, at half the new value." },
  [16] = { o = "fea_16", n = "Guild Tutors", v = 2, f = 4, er_mod = 2,
           d = "A character of your choice learns up to two life skills it lacks, for 200 gold each at full price." },
  [17] = { o = "fea_17", n = "Hiring Hall", v = 2, f = 4, er_mod = 3,
           d = "Hire up to two followers with the skills you choose; they wait in your reserve." },
  [18] = { o = "fea_18", n = "Waystone", f = 4, er_mod = 3,
           d = "Set a guild hall as your return point, and step back to it from anywhere in the world." },
  [19] = { o = "fea_19", n = "Escape Scroll", f = 8, er_mod = 2,
           d = "Leaves a dungeon or the levels below a site at once, back to the world map." },
  [20] = { o = "fea_20", n = "Bank Courier", f = 8, er_mod = 2,
           d = "Sends items from the party's bag to your bank's storage, wherever you are." },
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
  [1] = { n = "Wayfarer",    feas = { 1, 1, 2, 2, 26, 1, 3, 2, 16, 1, 18, 1, 20, 2 } },
  [2] = { n = "Pathwarden",  feas = { 2, 3, 21, 1, 22, 1, 23, 1, 4, 2, 9, 2, 13, 2, 17, 1, 19, 2 } },
  [3] = { n = "Trailmaster", feas = { 24, 2, 25, 2, 26, 1, 29, 1, 5, 1, 10, 2, 12, 2, 14, 1, 16, 1 } },
  [4] = { n = "Guild Elder", feas = { 1, 1, 2, 4, 21, 2, 23, 2, 6, 1, 7, 1, 8, 1, 11, 2, 15, 1 } },
}

-- The town's guild menu offers the services of a guild hall; the kit menu those that work anywhere.
-- A separator goes before features 9 and 13 in both.
_feas_ag_menu = { 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 20, 21, 22, 29 }
_feas_kit = { 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21 }
_feas_er = { 2, 3, 9, 13, 16, 19, 20, 21, 22 }
_feas_er2 = { 4, 5, 10, 12, 14, 17, 18, 29 }
_fea_max_stk = 6
