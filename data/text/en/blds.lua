-- Unit builds by id: the recipes of player characters, ready-made characters, hirelings and monster
-- builds. "init_abis" are the starting scores of a built character and the priorities by which a
-- monster's ability array is dealt; "pwrs" are feats and spells in order of preference (an arcane
-- build gets the rest of its class's spells appended); "sel_pwrs" holds per class level the powers
-- preferred when that level offers a choice; "eqpts" empty means the class kit.

-- Skill ids and the skill group used by the priority lists below.
local skl_climb, skl_ride, skl_intim, skl_athl = 1, 3, 20, 5
local skl_hide, skl_silent, skl_traps, skl_tumble = 18, 7, 58, 10
local skl_lore, skl_arcana, skl_heal, skl_faith, skl_nature = 11, 12, 40, 14, 15
local skl_perform, skl_persuade, skl_spot, skl_listen = 39, 17, 54, 19
local skl_survival, skl_concentr, skl_bluff, skl_sense, skl_langs = 21, 44, 24, 28, 35
local skl_grp_craft = 30

-- Builds offered for new player characters (also the class lists of the creation dialog).
_pc_blds = { 1, 2, 5, 8, 11, 15, 18, 22, 41, 45, 61, 71, 81, 82, 92, 101, 110, 112, 114, 116, 118, 120 }
-- Builds of monsters and non-player characters; 15 is in both lists and counts as a player build.
_mo_blds = { 15, 122, 123, 124, 125, 126, 127, 128, 129 }
-- Class groups of the creation dialog: fighters, casters, specialists.
_bld_grp_clss = { 1, 5, 6, 8, 38, 2, 3, 12, 32, 47, 48, 4, 7, 9, 10, 11, 50, 37 }
-- Ready-made characters.
_pre_pc_blds = { 1, 5, 8, 41, 61, 71, 82, 92, 101 }
-- Feats a monster never takes when it gains levels.
_pwrs_mon_ignore = { 1509, 2080, 2081 }

u_blds = {
  [1] = { k = "bld_warrior", n = "Shieldbearer", d = "A steady front-line fighter with sword and shield.",
          race = 10, cls = 1, key_abi = 0, aln = 4, init_abis = { 16, 13, 14, 10, 12, 8 },
          pwrs = { 600, 601, 602, 603, 604, 605 }, eqpts = { 33, 75, 70 }, pri_skls = { skl_athl, skl_intim, skl_ride },
          sel_pwrs = { [2] = { 606, 607 }, [4] = 608 } },
  [2] = { k = "bld_warrior_axe", n = "Axe Warrior", d = "A dwarf who trusts a heavy axe and thick armour.",
          race = 5, cls = 1, key_abi = 0, aln = 4, init_abis = { 16, 10, 16, 10, 12, 8 },
          pwrs = { 601, 603, 609, 639 }, pri_skls = { skl_athl, skl_climb } },
  [5] = { k = "bld_priest", n = "Hearth Priest", d = "A healer who keeps the party on its feet.",
          race = 5, cls = 2, key_abi = 4, aln = 1, init_abis = { 12, 8, 14, 10, 16, 13 },
          pwrs = { 611, 612, 703, 704, 126, 707 }, eqpts = { 51, 75, 70 }, pri_skls = { skl_concentr, skl_heal, skl_faith } },
  [8] = { k = "bld_mage", n = "Evoker", d = "A mage of fire and force who keeps well back.",
          race = 3, cls = 3, key_abi = 3, aln = 2, fami = 1, flags = 0x1, init_abis = { 8, 14, 12, 17, 12, 10 },
          pwrs = { 13, 700, 705, 701, 710 }, eqpts = { 49, 63 }, pri_skls = { skl_arcana, skl_concentr, skl_lore } },
  [11] = { k = "bld_cutpurse", n = "Alley Cat", d = "A light-fingered scout who strikes from the shadows.",
           race = 27, cls = 4, key_abi = 1, aln = 6, init_abis = { 10, 17, 12, 13, 10, 12 },
           pwrs = { 613, 614, 615 }, pri_skls = { skl_hide, skl_silent, skl_traps, skl_tumble } },
  [15] = { k = "bld_berserker", n = "Raging Brute", d = "A berserker who charges the nearest foe.",
           race = 40, cls = 5, key_abi = 0, aln = 6, init_abis = { 17, 12, 15, 8, 11, 9 },
           pwrs = { 616, 617, 618 }, pri_skls = { skl_athl, skl_intim } },
  [18] = { k = "bld_ascetic", n = "Open Hand", d = "An ascetic who fights with fists and feet.",
           race = 10, cls = 6, key_abi = 4, aln = 4, init_abis = { 14, 15, 12, 10, 15, 8 },
           pwrs = { 619, 620 }, pri_skls = { skl_tumble, skl_listen, skl_spot } },
  [22] = { k = "bld_mystic", n = "Mind Ward", d = "A mystic whose will turns aside curses.",
           race = 20, cls = 7, key_abi = 4, aln = 5, init_abis = { 10, 12, 12, 13, 16, 11 },
           pwrs = { 621, 622 }, pri_skls = { skl_concentr, skl_sense, skl_lore } },
  [41] = { k = "bld_templar", n = "Oathsworn", d = "A templar in heavy armour who guards the weak.",
           race = 10, cls = 8, key_abi = 0, aln = 1, init_abis = { 15, 10, 14, 8, 12, 15 },
           pwrs = { 600, 623, 624, 703 }, eqpts = { 33, 75, 72 }, pri_skls = { skl_faith, skl_ride, skl_heal } },
  [45] = { k = "bld_pathfinder", n = "Longshot", d = "A pathfinder who hunts with the bow.",
           race = 12, cls = 9, key_abi = 1, aln = 2, fami = 0, flags = 0x1, anm_cmp = 11,
           init_abis = { 12, 17, 13, 10, 14, 8 }, pwrs = { 625, 626, 627 }, eqpts = { 61, 29, 68 },
           sel_pwrs = { [1] = { 626, 625 }, [3] = 627 }, sel_fav_enms = { 14, 100, 3 }, fav_enms_ex_n = 1,
           pri_skls = { skl_survival, skl_spot, skl_listen, skl_nature } },
  [61] = { k = "bld_wildspeaker", n = "Grove Keeper", d = "A wildspeaker who calls beasts and thorns.",
           race = 2, cls = 10, key_abi = 4, aln = 5, anm_cmp = 11, init_abis = { 11, 13, 13, 10, 16, 11 },
           pwrs = { 628, 709, 703 }, eqpts = { 32, 75, 68, 65 }, pri_skls = { skl_nature, skl_concentr, skl_heal } },
  [71] = { k = "bld_minstrel", n = "Wandering Voice", d = "A minstrel whose songs lift the party.",
           race = 2, cls = 11, key_abi = 5, aln = 3, init_abis = { 10, 14, 12, 12, 10, 16 },
           pwrs = { 629, 630 }, eqpts = { 29, 63 }, pri_skls = { skl_perform, skl_persuade, skl_bluff, skl_langs } },
  [81] = { k = "bld_sorcerer_kit", n = "Ember Blood", d = "A sorcerer who starts with the class kit.",
           race = 150, cls = 12, key_abi = 5, aln = 6, init_abis = { 8, 14, 14, 10, 10, 17 },
           pwrs = { 710, 700 }, pri_skls = { skl_concentr, skl_arcana } },
  [82] = { k = "bld_cutpurse_ready", n = "Mira of the Docks", d = "A quick-tongued cutpurse from the harbour.",
           race = 27, cls = 4, key_abi = 1, aln = 6, init_abis = { 10, 16, 12, 14, 10, 14 },
           pwrs = { 635, 613 }, eqpts = { 28, 68, 63 }, pri_skls = { skl_traps, skl_bluff, skl_hide, skl_silent } },
  [92] = { k = "bld_ascetic_ready", n = "Brother Tam", d = "A soft-spoken ascetic of the mountain cloister.",
           race = 10, cls = 6, key_abi = 7, aln = 1, init_abis = { 13, 16, 12, 10, 15, 8 },
           pwrs = { 620, 619 }, pri_skls = { skl_tumble, skl_grp_craft } },
  [101] = { k = "bld_sorcerer_ready", n = "Kesh the Scaled", d = "A drakeling sorcerer proud of his ancestry.",
            race = 170, cls = 12, key_abi = 5, aln = 5, fami = 2, init_abis = { 10, 12, 14, 10, 10, 16 },
            pwrs = { 701, 705 }, eqpts = { 49, 63 }, pri_skls = { skl_concentr, skl_intim } },
  [110] = { k = "bld_spellblade", n = "Edge Weaver", d = "A warrior-mage who casts between strokes.",
            race = 3, cls = 50, key_abi = 0, aln = 3, init_abis = { 15, 13, 13, 14, 10, 8 },
            pwrs = { 600, 631 }, pri_skls = { skl_arcana, skl_concentr } },
  [112] = { k = "bld_hierophant", n = "High Voice", d = "A hierophant who heartens allies.",
            race = 10, cls = 32, key_abi = 4, aln = 1, init_abis = { 10, 10, 13, 12, 16, 14 },
            pwrs = { 632 }, pri_skls = { skl_faith, skl_heal } },
  [114] = { k = "bld_dragon_heir", n = "Wyrm-Blooded", d = "A dragon heir who wakes the blood of the ancestor.",
            race = 10, cls = 37, key_abi = 5, aln = 5, init_abis = { 14, 10, 14, 10, 10, 15 },
            pwrs = { 633 }, pri_skls = { skl_intim, skl_persuade } },
  [116] = { k = "bld_blade_dancer", n = "Silver Step", d = "A blade dancer with one light blade.",
            race = 3, cls = 38, key_abi = 1, aln = 6, init_abis = { 12, 17, 12, 12, 10, 10 },
            pwrs = { 634, 635 }, pri_skls = { skl_tumble, skl_perform } },
  [118] = { k = "bld_theurge", n = "Twofold Seer", d = "A theurge who joins two kinds of magic.",
            race = 2, cls = 47, key_abi = 3, aln = 2, init_abis = { 8, 12, 12, 15, 15, 10 },
            pwrs = { 636 }, pri_skls = { skl_arcana, skl_faith, skl_concentr } },
  [120] = { k = "bld_elementalist", n = "Stormcaller", d = "An elementalist bound to the winds.",
            race = 20, cls = 48, key_abi = 3, aln = 6, init_abis = { 8, 14, 12, 16, 12, 10 },
            pwrs = { 637, 711 }, pri_skls = { skl_arcana, skl_concentr } },

  -- Monster builds: init_abis are priorities of the ability array.
  [122] = { k = "bld_mon_fighter", n = "Monster Fighter", d = "The default build of a monster: strength first.",
            cls = 1, key_abi = 0, init_abis = { 6, 4, 5, 1, 3, 2 }, pwrs = { 600, 601, 602, 603, 1509 } },
  [123] = { k = "bld_mon_captain", n = "Bandit Captain", d = "A leader of outlaws.",
            cls = 4, key_abi = 1, init_abis = { 5, 6, 4, 3, 1, 2 }, pwrs = { 613, 614 }, pri_skls = { skl_intim } },
  [124] = { k = "bld_mon_archer", n = "Outrider", d = "A mounted archer of the elves.",
            cls = 9, key_abi = 1, init_abis = { 3, 6, 4, 2, 5, 1 }, pwrs = { 625, 626 }, sel_fav_enms = { 14 } },
  [125] = { k = "bld_mon_zealot", n = "Zealot", d = "A fanatic with a little divine magic.",
            cls = 2, key_abi = 4, init_abis = { 5, 2, 4, 1, 6, 3 }, pwrs = { 611, 703 } },
  [126] = { k = "bld_mon_fiend", n = "Fiendish Caster", d = "A fiend that grows by its own kind.",
            cls = 3, key_abi = 3, init_abis = { 4, 3, 5, 6, 1, 2 }, pwrs = { 13 } },
  [127] = { k = "bld_mon_brute", n = "Giant Brute", d = "A giant that keeps its rage.",
            cls = 5, key_abi = 0, init_abis = { 6, 1, 5, 2, 3, 4 }, pwrs = { 616, 617 } },
  [128] = { k = "bld_mon_lich", n = "Lich", d = "An undead sorcerer with the whole arcane list.",
            cls = 3, key_abi = 3, flags = 0x1, init_abis = { 1, 3, 2, 6, 4, 5 }, pwrs = { 705 } },
  [129] = { k = "bld_mon_boss", n = "Warboss", d = "A commoner who climbed to the top by cunning.",
            cls = 25, key_abi = 9, init_abis = { 5, 4, 6, 3, 2, 1 }, pwrs = { 601 } },
}

-- Level development: builds whose feat lists last a character to level 20.
u_blds[130] = { k = "bld_veteran", n = "Old Campaigner", d = "A sellsword of twenty campaigns who has learned every trick of the field.",
                race = 10, cls = 1, key_abi = 0, aln = 5, init_abis = { 16, 13, 14, 10, 12, 8 },
                pwrs = { 13, 600, 601, 604, 605, 639, 628, 606, 607, 602, 630, 631, 632, 633, 872, 2080, 2081,
                         603, 1509, 634, 626, 629 },
                eqpts = { 33, 75, 70 }, pri_skls = { skl_athl, skl_intim, skl_ride }, sel_pwrs = { [1] = { 606 } } }
u_blds[131] = { k = "bld_marchwarden", n = "Marchwarden", d = "A border guard of the marches, quick to learn whatever keeps the line.",
                race = 11, cls = 1, key_abi = 0, aln = 4, init_abis = { 15, 14, 14, 10, 12, 8 },
                pwrs = { 600, 13, 601, 606, 604, 605, 607, 639, 628, 629, 602, 630, 631, 632, 633, 872, 626,
                         2080, 2081, 603, 1509, 634 },
                pri_skls = { skl_athl, skl_spot, skl_ride } }
_pc_blds[#_pc_blds + 1] = 130
_pc_blds[#_pc_blds + 1] = 131

-- Ready-made characters: builds that only the ready-made table uses.
u_blds[3] = { k = "bld_hedge_knight", n = "Hedge Knight", d = "A landless knight who keeps an old oath on the roads.",
              race = 10, cls = 8, key_abi = 0, aln = 1, init_abis = { 15, 10, 14, 10, 12, 14 },
              pwrs = { 600, 624, 623, 703 }, eqpts = { 33, 75, 72 }, pri_skls = { skl_ride, skl_faith, skl_heal } }
u_blds[4] = { k = "bld_still_water", n = "Still Water", d = "An ascetic who waits for the foe to overreach.",
              race = 10, cls = 6, key_abi = 1, aln = 4, init_abis = { 13, 16, 12, 10, 15, 8 },
              pwrs = { 619, 620 }, pri_skls = { skl_tumble, skl_spot, skl_listen } }
u_blds[6] = { k = "bld_lamp_bearer", n = "Lamp Bearer", d = "A priest of the road who carries light into dark places.",
              race = 10, cls = 2, key_abi = 4, aln = 2, init_abis = { 12, 10, 14, 10, 16, 12 },
              pwrs = { 611, 703, 704, 707 }, eqpts = { 51, 75, 70 }, pri_skls = { skl_heal, skl_concentr, skl_lore } }
u_blds[7] = { k = "bld_scale_seer", n = "Scale Seer", d = "A drakeling mystic who reads omens in smoke.",
              race = 170, cls = 7, key_abi = 4, aln = 5, init_abis = { 12, 10, 12, 12, 16, 12 },
              pwrs = { 622, 621 }, pri_skls = { skl_sense, skl_concentr, skl_lore } }
u_blds[9] = { k = "bld_thorn_warden", n = "Thorn Warden", d = "A wildspeaker who guards the hedges of a village.",
              race = 10, cls = 10, key_abi = 4, aln = 5, anm_cmp = 11, init_abis = { 12, 12, 14, 10, 16, 10 },
              pwrs = { 709, 628, 703 }, eqpts = { 32, 75, 68, 65 }, pri_skls = { skl_nature, skl_survival, skl_heal } }
u_blds[10] = { k = "bld_tavern_singer", n = "Tavern Singer", d = "A minstrel who knows a song for every crowd.",
               race = 10, cls = 11, key_abi = 5, aln = 3, init_abis = { 10, 14, 12, 13, 10, 16 },
               pwrs = { 630, 629 }, eqpts = { 29, 68, 63 }, pri_skls = { skl_perform, skl_bluff, skl_persuade } }
u_blds[42] = { k = "bld_tracker", n = "Tracker", d = "A pathfinder who closes in with spear and knife.",
               race = 10, cls = 9, key_abi = 0, aln = 4, fami = 0, init_abis = { 15, 14, 13, 10, 14, 8 },
               pwrs = { 626, 625, 627 }, sel_pwrs = { [1] = { 625, 626 } }, sel_fav_enms = { 100, 14 },
               pri_skls = { skl_survival, skl_spot, skl_listen } }
u_blds[51] = { k = "bld_iron_jaw", n = "Iron Jaw", d = "A half-orc berserker who laughs as he charges.",
               race = 40, cls = 5, key_abi = 0, aln = 6, init_abis = { 17, 12, 15, 8, 11, 9 },
               pwrs = { 617, 616, 618 }, pri_skls = { skl_intim, skl_athl } }
u_blds[91] = { k = "bld_quickfingers", n = "Quickfingers", d = "A cutpurse who opens any lock and most purses.",
               race = 10, cls = 4, key_abi = 1, aln = 6, init_abis = { 10, 17, 12, 14, 10, 12 },
               pwrs = { 615, 613, 614 }, pri_skls = { skl_traps, skl_hide, skl_silent, skl_tumble } }
u_blds[111] = { k = "bld_marr_blade", n = "Marr Blade", d = "A spellblade of the Marr school, sword in one hand, spark in the other.",
                race = 10, cls = 50, key_abi = 0, aln = 3, init_abis = { 15, 13, 13, 14, 10, 8 },
                pwrs = { 631, 600 }, pri_skls = { skl_arcana, skl_concentr } }
for _, b in ipairs({ 2, 3, 4, 6, 7, 9, 10, 42, 51, 81, 91, 111 }) do
  _pre_pc_blds[#_pre_pc_blds + 1] = b
end
