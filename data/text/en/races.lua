-- Races by id with their topic texts, the race id lists, size categories, natural weapons by
-- size, dragon ancestries and element types.
--
-- Numbers used throughout:
--   t: creature type (see "u_tps"); sz: size 0 to 9, 5 medium; spd: squares a move.
--   flags: creature flags (0x2 living, 0x4 undead); 0x20000 lets the player place the ability
--          adjustments freely.
--   abi_mods: strength, dexterity, constitution, intelligence, wisdom, charisma.
--   nwpns: pairs {natural weapon template, packed}: packed = attacks x 1000 + dice
--          (count x 100 + sides), plus 100000 for a secondary attack.
--   skls_<v>, skls_<v>_neg: skills with a racial bonus (or penalty) of v.

-- Topics every race text covers, in order.
race_eds = {
  [0] = { n = "Appearance", d = "How members of the race look." },
  [1] = { n = "Society", d = "How they live together." },
  [2] = { n = "Lands", d = "Where they are found." },
  [3] = { n = "Adventurers", d = "Why some of them take up the adventuring life." },
}

-- Skill ids with racial bonuses.
local skl_hide, skl_silent, skl_spot, skl_listen, skl_craft = 18, 7, 54, 19, 25
local skl_climb, skl_intim, skl_lore, skl_persuade, skl_swim = 1, 20, 11, 17, 2

races = {
  [10] = { k = "race_human", n = "Human", d = "Short-lived and restless, found everywhere.",
           s_brf = "Adaptable: a bonus of +2 to any one ability.",
           eds = { [0] = "Of every height and colour.", [1] = "Kingdoms, guilds and quarrels.", [2] = "Everywhere.", [3] = "Ambition." },
           t = 1, sz = 5, spd = 6, fav_cls = -9, flags = 0x20000 + 0x2, langs_auto = { 1 }, langs_ex = { -1 } },
  [3] = { k = "race_elf", n = "Elf", d = "Graceful folk of the old forests who live for centuries.",
          eds = { [0] = "Slender, with pointed ears.", [2] = "Deep forests." },
          t = 1, flags = 0x2, sz = 5, spd = 6, fav_cls = 3, abi_mods = { 0, 2, -2 }, langs_auto = { 1, 2 },
          langs_ex = { 3, 4, 9, 11 }, pwrs = { 2082 }, exotics = { 41 }, skls_2 = { skl_spot, skl_listen },
          spks0 = { 702 } },
  [12] = { k = "race_wood_elf", n = "Elf", n_sub = "Wood", d = "Wild elves of the deep woods.",
           t = 1, flags = 0x2, sz = 5, spd = 6, fav_cls = 9, major = 3, abi_mods = { 2, 2, -2, -2 }, langs_auto = { 1, 2 },
           langs_ex = { 3, 4 }, skls_2 = { skl_spot, skl_listen, skl_hide } },
  [2] = { k = "race_half_elf", n = "Half-Elf", d = "Children of two peoples, at home in neither.",
          t = 1, flags = 0x2, sz = 5, spd = 6, fav_cls = -9, major = 3, langs_auto = { 1, 2 }, langs_ex = { -1 },
          skls_1 = { skl_persuade, skl_listen, skl_spot } },
  [5] = { k = "race_dwarf", n = "Dwarf", d = "Stout miners and smiths of the mountain halls.",
          t = 1, flags = 0x2, sz = 5, spd = 4, fav_cls = 1, abi_mods = { 0, 0, 2, 0, 0, -2 }, abi_mods_ex = { 2, 0, 2, 0, -2 },
          langs_auto = { 1, 5 }, langs_ex = { 6, 7, 8 }, pwrs = { 2082, 2001 }, exotics = { 42 },
          skls_2 = { skl_craft }, skls_2_neg = { skl_swim } },
  [4] = { k = "race_deep_dwarf", n = "Dwarf", n_sub = "Deep", d = "Grey dwarves of the lightless depths.",
          t = 1, flags = 0x2, sz = 5, spd = 4, fav_cls = 1, major = 5, abi_mods = { 0, 0, 2, 0, 0, -4 }, lv_adj = 1,
          langs_auto = { 1, 5, 10 }, spks0 = { 712 } },
  [20] = { k = "race_gnome", n = "Gnome", d = "Small, curious tinkerers with a gift for illusion.",
           t = 1, flags = 0x2, sz = 4, spd = 4, fav_cls = 11, abi_mods = { -2, 0, 2 }, flags_ex = 0x20000,
           langs_auto = { 1, 7 }, langs_ex = { 2, 5, 8 }, spks0 = { 702, 712 }, pwrs_pc = { 2082 },
           skls_2 = { skl_listen, skl_craft } },
  [27] = { k = "race_halfling", n = "Halfling", d = "Cheerful little folk, quick of hand and foot.",
           t = 1, flags = 0x2, sz = 4, spd = 4, fav_cls = 4, abi_mods = { -2, 2, 0, 0, 0, 0 }, langs_auto = { 1, 8 },
           langs_ex = { 2, 5, 7 }, skls_2 = { skl_silent, skl_climb }, skls_1 = { skl_listen } },
  [40] = { k = "race_half_orc", n = "Half-Orc", d = "Strong and fierce, of mixed human and orc blood.",
           t = 1, flags = 0x2, sub_tps = { 11 }, sz = 5, spd = 6, fav_cls = 5, abi_mods = { 2, 0, 0, -2, 0, -2 },
           abi_mods_ex = { 2, 0, 0, -2 }, langs_auto = { 1, 13 }, langs_ex = { 14, 15, 16 },
           skls_2 = { skl_intim } },
  [50] = { k = "race_stonekin", n = "Stonekin", d = "Broad, heavy folk of the deep rock: hard to trip, shove or grab, and never slowed by a load.",
           eds = { [0] = "Short and wide, with skin like weathered granite.", [2] = "Halls cut under the mountains." },
           t = 1, flags = 0x2, sz = 5, spd = 4, fav_cls = 1, abi_mods = { 0, 0, 2, 0, 0, -2 }, langs_auto = { 1, 5 },
           langs_ex = { 6, 7 }, skls_2 = { skl_craft } },
  [60] = { k = "race_glimmerkin", n = "Glimmerkin", d = "Small, bright-eyed folk whose charms and glamours take hold a little harder.",
           eds = { [0] = "Small and quick, with eyes that catch the light.", [2] = "Hill burrows and hidden glades." },
           t = 1, flags = 0x2, sz = 4, spd = 4, fav_cls = 11, abi_mods = { -2, 0, 2, 0, 0, 0 }, langs_auto = { 1, 7 },
           langs_ex = { 2, 8 }, skls_2 = { skl_listen } },
  [70] = { k = "race_burrowfolk", n = "Burrowfolk", d = "Small, sure-handed folk of the river banks, deadly with a thrown stone.",
           eds = { [0] = "Barely waist-high, barefoot and curly-haired.", [2] = "Snug burrows along slow rivers." },
           t = 1, flags = 0x2, sz = 4, spd = 4, fav_cls = 4, abi_mods = { -2, 2, 0, 0, 0, 0 }, langs_auto = { 1, 8 },
           langs_ex = { 2, 5 }, skls_2 = { skl_silent } },
  [150] = { k = "race_ashborn", n = "Ashborn", d = "Marked by a trace of infernal blood: horns, embers in the eyes.",
           t = 5, flags = 0x2, sub_tps = { 6 }, sz = 5, spd = 6, fav_cls = 4, abi_mods = { 0, 2, 0, 2, 0, -2 }, lv_adj = 1,
           spk_cl_x = 1, spk_cl_min = 3, langs_auto = { 1, 17 }, langs_ex = { 18, 19 }, spks0 = { 725 },
           skls_2 = { skl_hide }, skls_4_neg = { skl_persuade } },
  [160] = { k = "race_scalekin", n = "Scalekin", d = "Cold-blooded marsh dwellers with claws and hard scales.",
           t = 2, flags = 0x2, sub_tps = { 9 }, sz = 5, spd = 6, nac = 5, fav_cls = 5, abi_mods = { 2, 0, 2, -2 },
           lv_adj = 1, race_hd = 2, langs_auto = { 21 }, langs_ex = { 1, 9 },
           nwpns = { 1, 2004, 2, 100106 }, skls_4 = { skl_swim } },
  [170] = { k = "race_drakeling", n = "Drakeling", d = "Children of dragons, with wings too small to fly.",
           t = 10, flags = 0x2, sz = 5, spd = 6, nac = 2, fav_cls = 37, abi_mods = { 2, 0, 0, 0, 0, 2 }, lv_adj = 2,
           race_hd = 3, langs_auto = { 1, 9 }, langs_ex = { -1 }, nwpns = { 1, 2004, 2 },
           pwrs = { 1273 }, no_rd_clss = { 6, 10 } },
  [100] = { k = "race_goblin", n = "Goblin", d = "Small, cruel raiders of the hills.",
            t = 1, flags = 0x2, sub_tps = { 8 }, sz = 4, spd = 6, abi_mods = { -2, 2, 0, 0, 0, -2 },
            langs_auto = { 14 }, hd_eqpts = { 1, 20 }, pwrs = { 2001 }, pwrs_mob = { 882 }, skls_4 = { skl_silent, skl_hide } },
  [101] = { k = "race_skeleton", n = "Skeleton", d = "Bones raised by a necromancer.",
            t = 14, flags = 0x4, sz = 5, spd = 6, nac = 2, abi_mods = { 0, 2, 0, -10 }, nwpns = { 1, 104 }, pwrs_mob = { 307 } },
  [102] = { k = "race_wolf", n = "Wolf", d = "A grey hunter of the plains.",
            t = 9, flags = 0x2, sz = 5, spd = 10, nac = 2, abi_mods = { 2, 4, 2, -8, 2, -4 }, nwpns = { 2, 1106 } },
  [103] = { k = "race_ogre", n = "Ogre", d = "A brutish giant with a club and a bad temper.",
            t = 3, flags = 0x2, sz = 6, spd = 6, nac = 5, abi_mods = { 10, -2, 4, -4, 0, -4 }, lv_adj = 2, race_hd = 4,
            langs_auto = { 24 }, hd_eqpts = { 30 } },
}

-- Race id lists; the random lists hold pairs {race, weight}.
_races = { 10, 3, 12, 2, 5, 4, 20, 27, 40, 150, 160, 170, 50, 60, 70, 100, 101, 102, 103 }
_races_pc = { 10, 3, 12, 2, 5, 4, 20, 27, 40, 150, 160, 170, 50, 60, 70 }
_races_pc_core = { 10, 3, 2, 5, 20, 27, 40 }
_races_pc_rd = { 10, 40, 3, 10, 12, 5, 2, 8, 5, 10, 4, 3, 20, 6, 27, 8, 40, 5, 150, 2, 160, 2, 170, 1 }
_races_npc_rd = { 10, 60, 3, 8, 5, 10, 20, 5, 27, 8, 40, 6, 100, 3 }
_race_skl_bnss = { 1, 2, 4 }

-- Size categories 0 to 9 in the order of their built-in keys.
usizes = {
  [0] = { n = "No size", d = "" },
  [1] = { n = "Fine", d = "Smaller than a hand." },
  [2] = { n = "Diminutive", d = "As small as a rat." },
  [3] = { n = "Tiny", d = "As small as a cat." },
  [4] = { n = "Small", d = "Half as tall as a man." },
  [5] = { n = "Medium", d = "As tall as a man." },
  [6] = { n = "Large", d = "Twice as tall as a man." },
  [7] = { n = "Huge", d = "As tall as a house." },
  [8] = { n = "Gargantuan", d = "As tall as a tower." },
  [9] = { n = "Colossal", d = "Taller than any tower." },
}

-- Natural weapons of a dragon heir by size: claws and a secondary bite.
_zdr_nwpns_s = { 1, 2103, 2, 100104 }
_zdr_nwpns_m = { 1, 2104, 2, 100106 }
_zdr_nwpns_l = { 1, 2106, 2, 100108 }

-- Dragon ancestries: breath shape 1 is a line, any other a cone; dtm the damage type.
_drg_ancs = { 1, 2, 3, 4, 5 }
_drg_ancs_db = {
  [1] = { k = "drg_red", shp = 2, dtm = 4 },
  [2] = { k = "drg_blue", shp = 1, dtm = 6 },
  [3] = { k = "drg_white", shp = 2, dtm = 5 },
  [4] = { k = "drg_black", shp = 1, dtm = 7 },
  [5] = { k = "drg_green", shp = 2, dtm = 8 },
}
s_drg_red = "Red ancestor"
s_drg_blue = "Blue ancestor"
s_drg_white = "White ancestor"
s_drg_black = "Black ancestor"
s_drg_green = "Green ancestor"
s_w_drg_red = "Cone of fire"
s_w_drg_blue = "Line of lightning"
s_w_drg_white = "Cone of cold"
s_w_drg_black = "Line of acid"
s_w_drg_green = "Cone of poison gas"

-- Element types of an elementalist's companion: damage type and companion monsters by rank.
_elm_tps = { 1, 2, 3, 4 }
_elm_tps_db = {
  [1] = { k = "elm_fire", dt = 4, cmps = { 201, 202, 203 } },
  [2] = { k = "elm_water", dt = 5, cmps = { 211, 212, 213 } },
  [3] = { k = "elm_air", dt = 6, cmps = { 221, 222, 223 } },
  [4] = { k = "elm_earth", dt = 3, cmps = { 231, 232, 233 } },
}
s_elm_fire = "Fire"
s_elm_water = "Water"
s_elm_air = "Air"
s_elm_earth = "Earth"

s_lv_adj = "Level adjustment"
s_lv_adj_d = "Level adjustment: the race counts as this many levels more when experience is needed."
s_race_hd = "Racial hit dice"
s_race_hd_d = "Racial hit dice: levels of its creature type that a member starts with."

-- A race whose members take one more feat at their first level (creature flag 0x10000).
races[11] = { k = "race_marchfolk", n = "Marchfolk", d = "Hardy people of the border marches who learn a little of everything.",
              eds = { [0] = "Weathered and broad-handed.", [1] = "Watch-towers and village musters.", [2] = "The border marches." },
              t = 1, sz = 5, spd = 6, fav_cls = -9, flags = 0x10000 + 0x2, abi_mods = { 0, 0, 0, 0, 0, 0 },
              langs_auto = { 1 }, langs_ex = { -1 } }
_races[#_races + 1] = 11
_races_pc[#_races_pc + 1] = 11
