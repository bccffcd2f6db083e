-- Monsters by id: each names its race, unit type, rank and lowest level; "lv" is the level in both
-- the arena and the adventure. "nwpns" holds (natural weapon id, packed attack) pairs, "loot" a
-- loot table ("ex": drops as item specs with chance and count). "eqpts" lists item templates: people
-- carry made weapons, armour and shields (natural weapons there would replace their weapons);
-- with "flags" 0x1 the last id is ammunition. "u_flags" adds creature flags to the race's (0x2 living,
-- 0x4 undead, 0x8 construct, 0x10 elemental): a monster without a race takes all of them from here.
-- "p" is the name of several, read after a count word ("A few Grey Wolves").

-- Every monster that may be loaded; also the order of the monster lists.
_mon_ids = { 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25,
  26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49,
  52, 54, 55, 56, 57, 58, 59, 60, 92, 93, 94, 95, 96, 97, 201, 202, 203, 211, 212, 213, 221, 222, 223, 231,
  232, 233 }
-- Monster groups of the encounter builder and the arena.
_mon_grps = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 }
-- Default candidates of encounters.
_mons_enc = { 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25,
  26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49,
  52, 54, 55, 56, 57, 58, 59, 60 }
-- Groups the road robbers come from.
_robber_grps = { 1, 3 }
-- Hunters sent after the party.
_killer_mobs = { 52, 20, 6, 38, 39, 21 }
-- Healers, then hackers, of the encounter builder (a monster may be both).
_hlr_mobs = { 37, 36, 2 }
_hac_mobs = { 6, 34, 37, 4 }
-- Natural animals of the world parties.
_ntr_anms = { 11, 13, 14, 32, 42 }
-- Animal companions: (level, monster) pairs.
_anm_cmps_lvs_ids = { 1, 11, 1, 62, 4, 13, 4, 63, 7, 14, 10, 64 }
-- Natural summons: (level, monster) pairs.
_sum_nats_lvs_ids = { 1, 16, 1, 61, 3, 11, 5, 32, 7, 14, 9, 17 }
-- Default summons.
_sum_defs = { 201, 211, 221, 231 }

-- Descriptions shown from the unit cards.
mon_bandit_chief_dk = "Once a caravan guard, now the terror of the trade road. The bandits follow him for his luck."
mon_grave_knight_dk = "A knight who swore to guard his lord's tomb and kept the oath past death."
mon_bone_lich_dk = "A sorcerer-king who traded his flesh for time. His crown still sits on the bare skull."
mon_frost_drake_dk = "A white drake of the high glaciers. Its breath leaves a fan of frost on the stones."
mon_bronze_colossus_dk = "A giant of bronze plates raised to guard a forgotten harbour. It does not tire."
mon_eye_tyrant_dk = "A floating mass of eyes and hunger. Each eye sees a different kind of harm."

mons = {
  [1] = { k = "mon_bandit", n = "Road Bandit", p = "Road Bandits", race = 10, t = 1, lv = 1, aln = 8, role = 2, flags = 0x1,
          eqpts = { 28, 68, 60, 166 }, grps = { 1 }, loot = { flags = 1, mat = { base_pct = 20, min_kinds = 1,
          min_n = 1, tp_ids = { 19 }, tp_drops = { 1 } }, ex = "healing_draught/25" } },
  [2] = { k = "mon_bandit_chief", n = "Bandit Chief", p = "Bandit Chiefs", bld = 123, race = 10, t = 1, rank = 2, lv = 6, aln = 7, role = 3,
          key_abi = 0, abis = { 15, 13, 14, 10, 11, 12 }, eqpts = { 33, 75, 69 }, grps = { 1 }, masters = { 1 },
          dk = "mon_bandit_chief_dk" },
  [3] = { k = "mon_elf_outrider", n = "Elf Outrider", p = "Elf Outriders", bld = 124, race = 3, t = 1, lv = 3, aln = 3, role = 4,
          eqpts = { 61, 28, 68 }, grps = { 2, 1 } },
  [4] = { k = "mon_dwarf_reaver", n = "Dwarf Reaver", p = "Dwarf Reavers", race = 5, t = 1, rank = 2, lv = 8, aln = 4, role = 1,
          strong = 120, eqpts = { 40, 70 }, grps = { 1, 2 } },
  [6] = { k = "mon_half_orc_brute", n = "Half-Orc Brute", p = "Half-Orc Brutes", bld = 125, race = 40, t = 1, lv = 4, aln = 9, role = 1,
          aa = 1, eqpts = { 40, 68 }, grps = { 1 } },
  [7] = { k = "mon_gnome_trickster", n = "Gnome Trickster", p = "Gnome Tricksters", race = 20, t = 1, rank = 4, lv = 1, aln = 6,
          role = 6, pwrs = { 712 }, eqpts = { 27 }, grps = { 2 } },
  [8] = { k = "mon_goblin_sneak", n = "Goblin Sneak", p = "Goblin Sneaks", race = 100, lv = 1, aln = 8, role = 5, eqpts = { 28, 67 },
          grps = { 3 } },
  [9] = { k = "mon_goblin_warboss", n = "Goblin Warboss", p = "Goblin Warbosses", bld = 129, race = 100, t = 1, rank = 2, lv = 5, aln = 8,
          role = 3, eqpts = { 39, 75, 68 }, grps = { 3 }, masters = { 3 } },
  [10] = { k = "mon_bone_soldier", n = "Bone Soldier", p = "Bone Soldiers", race = 101, lv = 2, aln = 5, role = 1, u_flags = 0x4,
          grps = { 4 } },
  [11] = { k = "mon_grey_wolf", n = "Grey Wolf", p = "Grey Wolves", race = 102, lv = 1, hd = 2, role = 2, grps = { 5 }, nwpns = { 2,
          1106 } },
  [12] = { k = "mon_hill_ogre", n = "Hill Ogre", p = "Hill Ogres", race = 103, lv = 7, aln = 9, role = 1, eqpts = { 48, 68 },
          grps = { 3 } },
  [13] = { k = "mon_marsh_boar", n = "Marsh Boar", p = "Marsh Boars", t = 9, u_flags = 0x2, sz = 5, lv = 2, hd = 2, role = 1, spd = 8, nac = 3,
          grps = { 5 }, nwpns = { 2, 1106 } },
  [14] = { k = "mon_cave_bear", n = "Cave Bear", p = "Cave Bears", t = 9, u_flags = 0x2, sz = 6, lv = 5, role = 1, spd = 8, nac = 5,
          grps = { 5 }, nwpns = { 1, 2106, 2, 101108 } },
  [16] = { k = "mon_glow_moth", n = "Glow Moth", p = "Glow Moths", t = 8, u_flags = 0x2, sz = 3, rank = 4, lv = 2, role = 6, sub_tps = { 3 },
          spd = 8, pwrs = { 1274 }, grps = { 6 }, nwpns = { 2, 103 } },
  [17] = { k = "mon_storm_hound", n = "Storm Hound", p = "Storm Hounds", t = 8, u_flags = 0x2, sz = 5, lv = 6, role = 2, spd = 10, nac = 3,
          pwrs = { 716 }, grps = { 5, 6 }, nwpns = { 2, 1108 } },
  [18] = { k = "mon_gorgon_bull", n = "Iron Bull", p = "Iron Bulls", t = 8, u_flags = 0x2, sz = 6, lv = 10, role = 1, spd = 6, nac = 8,
          grps = { 6 }, nwpns = { 5, 2108 } },
  [19] = { k = "mon_restless_dead", n = "Restless Dead", p = "Restless Dead", t = 14, sz = 5, spd = 6, rank = 4, lv = 3, aln = 9, role = 1,
          u_flags = 0x4, grps = { 4 }, nwpns = { 1, 106 } },
  [20] = { k = "mon_grave_knight", n = "Grave Knight", p = "Grave Knights", t = 14, u_flags = 0x4, sz = 5, spd = 6, rank = 2, lv = 12, aln = 7, role = 3,
          pwrs = { 736, 804 }, eqpts = { 33, 75, 72 }, grps = { 4 }, dk = "mon_grave_knight_dk" },
  [21] = { k = "mon_bone_lich", n = "Hollow King", p = "Hollow Kings", bld = 128, t = 14, u_flags = 0x4, sz = 5, spd = 6, rank = 3, lv = 18, aln = 8, role = 6,
          abis = { 10, 14, 10, 22, 16, 18 }, pwrs = { 727, 725 }, grps = { 4 }, masters = { 4 },
          loot = { flags = 3, ex = "bone_crown/100;healing_draught/50,1,3" }, dk = "mon_bone_lich_dk" },
  [22] = { k = "mon_ember_wyrmling", n = "Ember Wyrmling", p = "Ember Wyrmlings", race = 170, t = 10, sz = 5, lv = 8, aln = 9,
          role = 4, pwrs = { 1273 }, grps = { 7 }, nwpns = { 1, 2004, 2, 100106 } },
  [23] = { k = "mon_frost_drake", n = "Frost Drake", p = "Frost Drakes", t = 10, u_flags = 0x2, sz = 7, spd = 8, rank = 3, lv = 16, aln = 9, role = 4,
          nac = 12, pwrs = { 724 }, grps = { 7 }, masters = { 7 }, nwpns = { 1, 2108, 2, 101206 },
          loot = { flags = 2, mat = { base_pct = 60, min_kinds = 2, min_n = 2, tp_ids = { 21, 22 },
          tp_drops = { 2, 1 } }, ex = "drake_scale/100,2,4" }, dk = "mon_frost_drake_dk" },
  [24] = { k = "mon_clay_servant", n = "Clay Servant", p = "Clay Servants", t = 15, sz = 5, spd = 4, lv = 3, aln = 5, role = 1, hd = 4,
          cfs_del = 0x4, u_flags = 0x8, grps = { 8 } },
  [25] = { k = "mon_iron_sentinel", n = "Iron Sentinel", p = "Iron Sentinels", t = 15, sz = 6, spd = 4, lv = 9, aln = 4, role = 1, hd = 10,
          nac = 8, u_flags = 0x8, grps = { 8 } },
  [26] = { k = "mon_stone_guardian", n = "Stone Guardian", p = "Stone Guardians", t = 15, sz = 6, spd = 4, rank = 2, lv = 13, aln = 4,
          role = 3, hd = 14, nac = 10, u_flags = 0x8, grps = { 8 } },
  [27] = { k = "mon_bronze_colossus", n = "Bronze Colossus", p = "Bronze Colossi", t = 15, sz = 8, spd = 4, rank = 3, lv = 20, aln = 5,
          role = 1, hd = 24, nac = 14, u_flags = 0x8, grps = { 8 }, dk = "mon_bronze_colossus_dk" },
  [28] = { k = "mon_ash_imp", n = "Ash Imp", p = "Ash Imps", t = 5, u_flags = 0x2, sz = 3, spd = 6, rank = 4, lv = 4, aln = 7, role = 6,
          sub_tps = { 1, 6 }, pwrs = { 710 }, grps = { 9 } },
  [29] = { k = "mon_chain_fiend", n = "Chain Fiend", p = "Chain Fiends", bld = 126, t = 5, u_flags = 0x2, sz = 5, spd = 6, lv = 14, aln = 7, role = 3, aa = 3,
          sub_tps = { 6 }, cfs_add = 0x10, abi_mods = { 2, 2, 0, 0, 0, 2 }, grps = { 9 } },
  [30] = { k = "mon_grey_slime", n = "Grey Slime", p = "Grey Slimes", t = 12, u_flags = 0x2, sz = 4, spd = 2, lv = 3, role = 1, grps = { 6 },
          nwpns = { 6 } },
  [31] = { k = "mon_acid_mass", n = "Acid Mass", p = "Acid Masses", t = 12, u_flags = 0x2, sz = 6, spd = 2, lv = 11, role = 1, pwrs = { 708 },
          grps = { 6 } },
  [32] = { k = "mon_giant_beetle", n = "Giant Beetle", p = "Giant Beetles", t = 11, u_flags = 0x2, sz = 5, spd = 6, lv = 4, role = 1, grps = { 5, 6 },
          nwpns = { 2, 1106 } },
  [33] = { k = "mon_web_spinner", n = "Web Spinner", p = "Web Spinners", t = 11, u_flags = 0x2, sz = 6, spd = 6, lv = 10, role = 5, pwrs = { 709 },
          grps = { 6 }, nwpns = { 2, 1108 } },
  [34] = { k = "mon_hill_giant", n = "Hill Giant", p = "Hill Giants", bld = 127, t = 3, u_flags = 0x2, sz = 6, spd = 8, lv = 11, aln = 9, role = 1, aa = 2,
          hd = 12, eqpts = { 48, 68 }, grps = { 3 } },
  [35] = { k = "mon_frost_giant", n = "Frost Giant", p = "Frost Giants", t = 3, u_flags = 0x2, sz = 7, spd = 8, rank = 2, lv = 15, aln = 8, role = 3,
          hd = 16, eqpts = { 40, 70 }, grps = { 3, 7 } },
  [36] = { k = "mon_pixie_sprite", n = "Pixie Sprite", p = "Pixie Sprites", t = 4, u_flags = 0x2, sz = 3, spd = 6, lv = 5, aln = 3, role = 6,
          pwrs = { 706 }, grps = { 2 } },
  [37] = { k = "mon_dryad", n = "Grove Warden", p = "Grove Wardens", bld = 15, t = 4, u_flags = 0x2, sz = 5, spd = 6, lv = 12, aln = 2, role = 4, pwrs = { 709,
          713 }, grps = { 2 } },
  [38] = { k = "mon_eye_tyrant", n = "Staring Horror", p = "Staring Horrors", t = 7, u_flags = 0x2, sz = 6, spd = 2, rank = 3, lv = 19, aln = 7, role = 4,
          pwrs = { 804, 729 }, grps = { 9 }, dk = "mon_eye_tyrant_dk" },
  [39] = { k = "mon_tunnel_lurker", n = "Tunnel Lurker", p = "Tunnel Lurkers", t = 7, u_flags = 0x2, sz = 6, spd = 4, lv = 13, aln = 9, role = 5,
          grps = { 9 }, nwpns = { 2, 2108 } },
  [40] = { k = "mon_marsh_raider", n = "Marsh Raider", p = "Marsh Raiders", race = 160, t = 2, sz = 5, lv = 7, aln = 9, role = 2,
          eqpts = { 57, 68 }, grps = { 3 } },
  [41] = { k = "mon_harpy", n = "Harpy", p = "Harpies", t = 2, u_flags = 0x2, sz = 5, spd = 6, lv = 14, aln = 9, role = 6, pwrs = { 1083, 1274 },
          grps = { 9 } },
  [42] = { k = "mon_rat_swarm", n = "Rat Swarm", p = "Rat Swarms", t = 16, u_flags = 0x2, sz = 3, spd = 6, lv = 6, role = 1, cfs_add = 0x2,
          grps = { 5 } },
  [43] = { k = "mon_hornet_swarm", n = "Hornet Swarm", p = "Hornet Swarms", t = 16, u_flags = 0x2, sz = 2, spd = 6, lv = 15, role = 1, pwrs = { 722, 1274 },
          grps = { 6 } },
  [44] = { k = "mon_thornling", n = "Thornling", p = "Thornlings", t = 13, u_flags = 0x2, sz = 3, spd = 4, lv = 5, role = 1, grps = { 2, 10 },
          nwpns = { 1, 1104, 3 } },
  [45] = { k = "mon_creeper_vine", n = "Creeper Vine", p = "Creeper Vines", t = 13, u_flags = 0x2, sz = 4, spd = 2, lv = 7, role = 5, pwrs = { 806 },
          grps = { 10 } },
  [46] = { k = "mon_bramble_walker", n = "Bramble Walker", p = "Bramble Walkers", t = 13, u_flags = 0x2, sz = 5, spd = 4, lv = 9, role = 1, grps = { 10 } },
  [47] = { k = "mon_old_oakguard", n = "Old Oakguard", p = "Old Oakguards", t = 13, u_flags = 0x2, sz = 6, spd = 4, lv = 16, role = 1, nac = 9, grps = { 2,
          10 } },
  [48] = { k = "mon_elder_thornwood", n = "Elder Thornwood", p = "Elder Thornwoods", t = 13, u_flags = 0x2, sz = 7, spd = 4, lv = 19, role = 1, dire_of = 47,
          nac = 12, grps = { 10 } },
  [49] = { k = "mon_dire_bramble", n = "Dire Bramble Walker", p = "Dire Bramble Walkers", t = 13, u_flags = 0x2, sz = 6, spd = 4, lv = 17, role = 1, strong = 150,
          dire_of = 46, grps = { 10 } },
  [52] = { k = "mon_dread_knight", n = "Dread Knight", p = "Dread Knights", t = 14, u_flags = 0x4, sz = 5, spd = 6, rank = 2, lv = 18, aln = 7, role = 3,
          abi_mods = { 4, 0, 2, 0, 0, 2 }, eqpts = { 34, 73 }, grps = { 4 } },
  -- The warren (group 11): every rank and role from the first level, so that each encounter
  -- template can be filled at any party level.
  [54] = { k = "mon_warren_spear", n = "Warren Spearman", p = "Warren Spearmen", race = 100, t = 1, lv = 1, aln = 8, role = 1,
          eqpts = { 57, 68 }, grps = { 11 } },
  [55] = { k = "mon_warren_slinger", n = "Warren Slinger", p = "Warren Slingers", race = 100, t = 1, lv = 1, aln = 8, role = 2,
          eqpts = { 65, 47, 67 }, grps = { 11 } },
  [56] = { k = "mon_warren_hexer", n = "Warren Hexer", p = "Warren Hexers", race = 100, t = 1, lv = 1, aln = 8, role = 3,
          eqpts = { 27, 67 }, grps = { 11 } },
  [57] = { k = "mon_warren_rider", n = "Warren Wolf Rider", p = "Warren Wolf Riders", race = 100, t = 1, lv = 1, aln = 8, role = 4,
          eqpts = { 60, 57, 68 }, grps = { 11 } },
  [58] = { k = "mon_warren_chief", n = "Warren Chief", p = "Warren Chiefs", race = 100, t = 1, rank = 2, lv = 1, aln = 8, role = 3,
          eqpts = { 32, 75, 68 }, grps = { 11 }, masters = { 11 } },
  [59] = { k = "mon_warren_guard", n = "Warren Guard", p = "Warren Guards", race = 100, t = 1, rank = 2, lv = 1, aln = 8, role = 1,
          eqpts = { 51, 75, 69 }, grps = { 11 } },
  [60] = { k = "mon_warren_mother", n = "Warren Mother", p = "Warren Mothers", t = 9, u_flags = 0x2, sz = 7, rank = 3, lv = 1, role = 1, spd = 6,
          nac = 6, grps = { 11 }, masters = { 11 }, nwpns = { 1, 2108, 2, 101206 } },
  -- The banker's household and Corvane's men: only the story battles field them (no group).
  [92] = { k = "mon_vault_guard", n = "Vault Guard", p = "Vault Guards", race = 10, t = 1, lv = 1, aln = 5, role = 1,
          eqpts = { 33, 75, 69 } },
  [93] = { k = "mon_guard_sergeant", n = "Guard Sergeant", p = "Guard Sergeants", race = 10, t = 1, rank = 2, lv = 1, aln = 5, role = 3,
          eqpts = { 59, 70 } },
  [94] = { k = "mon_vault_captain", n = "Vault Captain", p = "Vault Captains", race = 10, t = 1, rank = 3, lv = 1, aln = 5, role = 3,
          abis = { 16, 13, 14, 10, 12, 12 }, eqpts = { 33, 75, 71 } },
  [95] = { k = "mon_ledger_clerk", n = "Ledger Clerk", p = "Ledger Clerks", race = 10, t = 1, rank = 4, lv = 1, aln = 5, role = 6,
          eqpts = { 27 } },
  [96] = { k = "mon_hired_bowman", n = "Hired Bowman", p = "Hired Bowmen", race = 10, t = 1, lv = 1, aln = 8, role = 2,
          eqpts = { 60, 27, 68 } },
  [97] = { k = "mon_strongroom_mastiff", n = "Strongroom Mastiff", p = "Strongroom Mastiffs", t = 8, u_flags = 0x2, sz = 5, lv = 1, role = 4, spd = 8,
          nac = 2, nwpns = { 2, 1106 } },
  [201] = { k = "mon_fire_elm_small", n = "Lesser Fire Elemental", p = "Lesser Fire Elementals", t = 6, sz = 4, spd = 6, lv = 4, role = 1,
          sub_tps = { 1 }, u_flags = 0x10, grps = { 7 }, nwpns = { 3, 1104 } },
  [202] = { k = "mon_fire_elm_medium", n = "Fire Elemental", p = "Fire Elementals", t = 6, sz = 5, spd = 6, lv = 10, role = 1,
          sub_tps = { 1 }, u_flags = 0x10, grps = { 7 }, nwpns = { 3, 1106 } },
  [203] = { k = "mon_fire_elm_large", n = "Greater Fire Elemental", p = "Greater Fire Elementals", t = 6, sz = 6, spd = 6, rank = 2, lv = 17,
          role = 1, sub_tps = { 1 }, u_flags = 0x10, grps = { 7 }, nwpns = { 3, 2108 } },
  [211] = { k = "mon_water_elm_small", n = "Lesser Water Elemental", p = "Lesser Water Elementals", t = 6, sz = 4, spd = 6, lv = 3, role = 1,
          sub_tps = { 17 }, u_flags = 0x10, grps = { 7 }, nwpns = { 3, 1104 } },
  [212] = { k = "mon_water_elm_medium", n = "Water Elemental", p = "Water Elementals", t = 6, sz = 5, spd = 6, lv = 11, role = 1,
          sub_tps = { 17 }, u_flags = 0x10, grps = { 7 }, nwpns = { 3, 1106 } },
  [213] = { k = "mon_water_elm_large", n = "Greater Water Elemental", p = "Greater Water Elementals", t = 6, sz = 6, spd = 6, lv = 16, role = 1,
          sub_tps = { 17 }, u_flags = 0x10, grps = { 7 }, nwpns = { 3, 2108 } },
  [221] = { k = "mon_air_elm_small", n = "Lesser Air Elemental", p = "Lesser Air Elementals", t = 6, sz = 4, spd = 10, lv = 6, role = 1,
          sub_tps = { 3 }, u_flags = 0x10, pwrs = { 1274 }, grps = { 7 }, nwpns = { 3, 1104 } },
  [222] = { k = "mon_air_elm_medium", n = "Air Elemental", p = "Air Elementals", t = 6, sz = 5, spd = 10, lv = 12, role = 1, sub_tps = { 3 },
          u_flags = 0x10, pwrs = { 1274 }, grps = { 7 }, nwpns = { 3, 1106 } },
  [223] = { k = "mon_air_elm_large", n = "Greater Air Elemental", p = "Greater Air Elementals", t = 6, sz = 6, spd = 10, lv = 19, role = 1,
          sub_tps = { 3 }, u_flags = 0x10, pwrs = { 1274 }, grps = { 7 }, nwpns = { 3, 2108 } },
  [231] = { k = "mon_earth_elm_small", n = "Lesser Earth Elemental", p = "Lesser Earth Elementals", t = 6, sz = 4, spd = 4, lv = 2, role = 1,
          sub_tps = { 16 }, u_flags = 0x10, grps = { 7 }, nwpns = { 3, 1104 } },
  [232] = { k = "mon_earth_elm_medium", n = "Earth Elemental", p = "Earth Elementals", t = 6, sz = 5, spd = 4, lv = 14, role = 1,
          sub_tps = { 16 }, u_flags = 0x10, grps = { 7 }, nwpns = { 3, 1106 } },
  [233] = { k = "mon_earth_elm_large", n = "Greater Earth Elemental", p = "Greater Earth Elementals", t = 6, sz = 6, spd = 4, lv = 20, role = 1,
          sub_tps = { 16 }, u_flags = 0x10, grps = { 7 }, nwpns = { 3, 2108 } },
}

-- A creature of instinct: it gains levels without choices.
mons[53] = { k = "mon_cave_crawler", n = "Cave Crawler", p = "Cave Crawlers", t = 9, u_flags = 0x2, sz = 4, lv = 2, role = 1, spd = 6, nac = 2,
             pwrs = { 260 }, grps = { 5 }, nwpns = { 2, 1106 } }
_mon_ids[#_mon_ids + 1] = 53

-- Companions, forms and summons: animals (unit type 9) and elementals (unit type 6) of every size
-- the form choices tell apart, with their hit dice, for the companion and summon lists below.
mons[61] = { k = "mon_forest_fox", n = "Forest Fox", p = "Forest Foxes", t = 9, u_flags = 0x2, sz = 3, lv = 1, role = 2, hd = 1, spd = 8, nac = 1,
             grps = { 5 }, nwpns = { 2, 1104 } }
mons[62] = { k = "mon_riding_dog", n = "Riding Dog", p = "Riding Dogs", t = 9, u_flags = 0x2, sz = 4, lv = 1, role = 1, hd = 2, spd = 8, nac = 2,
             abis = { 15, 15, 15, 2, 12, 6 }, grps = { 5 }, nwpns = { 2, 1106 } }
mons[63] = { k = "mon_grey_panther", n = "Grey Panther", p = "Grey Panthers", t = 9, u_flags = 0x2, sz = 5, lv = 4, role = 2, hd = 4, spd = 10, nac = 2,
             grps = { 5 }, nwpns = { 1, 2104, 2, 101106 } }
mons[64] = { k = "mon_great_elk", n = "Great Elk", p = "Great Elk", t = 9, u_flags = 0x2, sz = 6, lv = 7, role = 1, hd = 7, spd = 10, nac = 4,
             grps = { 5 }, nwpns = { 2, 1208 } }
mons[65] = { k = "mon_dire_tiger", n = "Dire Tiger", p = "Dire Tigers", t = 9, u_flags = 0x2, sz = 7, lv = 14, role = 1, hd = 14, spd = 10, nac = 6,
             grps = { 5 }, nwpns = { 1, 2108, 2, 102108 } }
mons[66] = { k = "mon_spark_wisp", n = "Spark Wisp", p = "Spark Wisps", t = 6, sz = 4, lv = 3, role = 6, hd = 3, spd = 10,
             u_flags = 0x10, grps = { 7 }, nwpns = { 2, 1104 } }
mons[67] = { k = "mon_mud_walker", n = "Mud Walker", p = "Mud Walkers", t = 6, sz = 5, lv = 8, role = 1, hd = 8, spd = 4, nac = 6,
             u_flags = 0x10, grps = { 7 }, nwpns = { 2, 1208 } }
mons[68] = { k = "mon_cinder_lord", n = "Cinder Lord", p = "Cinder Lords", t = 6, sz = 6, lv = 16, role = 1, hd = 16, spd = 6, nac = 8,
             u_flags = 0x10, grps = { 7 }, nwpns = { 1, 2108 } }
mons[69] = { k = "mon_tempest_titan", n = "Tempest Titan", p = "Tempest Titans", t = 6, sz = 7, lv = 19, role = 1, hd = 19, spd = 8,
             nac = 10, u_flags = 0x10, grps = { 7 }, nwpns = { 1, 2110 } }
for id = 61, 69 do _mon_ids[#_mon_ids + 1] = id end

-- A bramble guardian: its thorns and embers hurt whoever strikes it in melee, and it answers blows.
mons[70] = { k = "mon_bramble_warden", n = "Bramble Warden", p = "Bramble Wardens", t = 8, u_flags = 0x2, sz = 5, lv = 5, role = 1, hd = 5, spd = 6,
             nac = 4, pwrs = { 3710, 3711, 3712 }, grps = { 5 }, nwpns = { 2, 1106 } }
_mon_ids[#_mon_ids + 1] = 70

-- A caller and a chanter of the marsh folk: one brings a beast of mist into the fight, the other
-- sings its band brave and tireless. In no encounter group: fielded by name.
mons[71] = { k = "mon_mist_caller", n = "Mist Caller", p = "Mist Callers", race = 160, t = 2, sz = 5, lv = 5, aln = 9, role = 6,
             abis = { 10, 12, 12, 14, 15, 13 }, pwrs = { 125 }, eqpts = { 31 } }
mons[72] = { k = "mon_marsh_chanter", n = "Marsh Chanter", p = "Marsh Chanters", race = 160, t = 2, sz = 5, lv = 5, aln = 9, role = 4,
             abis = { 12, 12, 12, 12, 10, 16 }, pwrs = { 1082, 1084 }, eqpts = { 60 } }
_mon_ids[#_mon_ids + 1] = 71
_mon_ids[#_mon_ids + 1] = 72
