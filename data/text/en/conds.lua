-- Condition records by id (1 to 103): key, name, description, default duration, resisting defence,
-- flags, damage types dealt every round, save difficulty of periodic ones and severity.
-- Slots 46 to 51 are groups filled by the program; they need no record. The rules key on many ids
-- here (55 prone, 16 and 17 the defence stances, 64 out of the fight ...): rules/fixed_ids.h names
-- them, and a record on such an id keeps that meaning. Free ids: 1-9, 26-29, 40-45, 56, 59, 67-78,
-- 80-95, 100.

conds_data = {
  [1] = { k = "enhance", n = "Enhanced", d = "A magic bonus to attack rolls.", dur = "cl_2h", flags = 0x80000000 + 0x10000 + 0x200000 },
  [2] = { k = "shield", n = "Shielded", d = "An invisible shield turns blows aside.", dur = "cl_d", flags = 0x80000000 + 0x20000 },
  [3] = { k = "held", n = "Held", d = "Held in place by a spell: cannot move or act.", dur = "cl", def = 4, flags = 0x1 + 0x8 + 0x200 + 0x400, sev_lv = 4, sev_v = 8 },
  [4] = { k = "haste", n = "Hasted", d = "Moves and acts faster.", dur = "co_cl", flags = 0x80000000 },
  [5] = { k = "slow", n = "Slowed", d = "Moves at half speed and takes one action a turn.", dur = "cl_m", def = 4, flags = 0x2 + 0x10, sev_lv = 1, sev_v = 3 },
  [6] = { k = "dazed", n = "Dazed", d = "Takes one move or standard action a turn.", dur = 1, def = 4, flags = 0x10, sev_v = 2 },
  [7] = { k = "rage", n = "Raging", d = "Fury lends strength and endurance.", dur = "rage", flags = 0x80000000 + 0x8000000 },
  [8] = { k = "entangled", n = "Entangled", d = "Caught in roots or webs.", dur = "cl_ma", def = 3, flags = 0x2, sev_v = 2 },
  [9] = { k = "def_stance", n = "Defensive stance", d = "Stands firm against every blow.", dur = "ds", flags = 0x80000000 + 0x1 + 0x1000000 },
  [10] = { k = "burning", n = "Burning", d = "Flames lick at it every round.", dur = 3, def = 3, dmg_tps = 0x10, sev_v = 3 },
  [11] = { k = "acid_dmg", n = "Acid burns", d = "Acid keeps eating at it every round.", dur = 3, dmg_tps = 0x80, sev_v = 3 },
  [12] = { k = "poison", n = "Poisoned", d = "Poison burns in the blood.", dur = "perm", def = 2, flags = 0x100000 + 0x20000, dmg_tps = 0x400, dc = 14, sev_lv = 2, sev_v = 5 },
  [13] = { k = "bleeding", n = "Bleeding", d = "Loses blood every round.", dur = "btl", flags = 0x100000 + 0x80000, dmg_tps = 0x1, dc = 12, sev_v = 3 },
  [14] = { k = "regen", n = "Regenerating", d = "Wounds close by themselves.", dur = "m", flags = 0x80000000 + 0x2000000 },
  [15] = { k = "tmp_hp", n = "Temporary hit points", d = "Extra hit points that are lost first.", dur = "btl", flags = 0x80000000 + 0x20000 },
  [16] = { k = "def", n = "Defending", d = "Kept some of its turn back to guard itself.", dur = 1, flags = 0x80000000 + 0x8000000 },
  [17] = { k = "full_def", n = "Full defence", d = "Spent its whole turn guarding itself.", dur = 1, flags = 0x80000000 + 0x8000000 },
  [18] = { k = "fight_def", n = "Fighting defensively", d = "Attacks carefully, trading aim for safety.", dur = 1, flags = 0x80000000 + 0x8000000 },
  [19] = { k = "dazzled", n = "Dazzled", d = "Bright light makes it squint.", dur = "m", def = 2, sev_v = 1 },
  [20] = { k = "blind", n = "Blinded", d = "Cannot see: attacks and sight fail.", dur = "m", def = 2, flags = 0x80 + 0x100, sev_lv = 2, sev_v = 3 },
  [21] = { k = "deaf", n = "Deafened", d = "Cannot hear; spells with words may fail.", dur = "ma", def = 2, sev_v = 1 },
  [22] = { k = "fat", n = "Fatigued", d = "Tired: slower and weaker.", dur = "btl", flags = 0x2, sev_v = 1 },
  [23] = { k = "exh", n = "Exhausted", d = "Worn out: barely moves.", dur = "btl", flags = 0x2 + 0x40, sev_lv = 1, sev_v = 3 },
  [24] = { k = "sick", n = "Sickened", d = "Nausea weakens every effort.", dur = "12h", def = 2, sev_v = 2 },
  [25] = { k = "nause", n = "Nauseated", d = "Can do nothing but move.", dur = "d", def = 2, flags = 0x10, sev_lv = 2, sev_v = 4 },
  [26] = { k = "fog", n = "In the fog", d = "Hidden by thick fog while inside it.", dur = "area", flags = 0x80000000 },
  [27] = { k = "confused", n = "Confused", d = "Acts at random.", dur = "2h", def = 4, sev_lv = 2, sev_v = 5 },
  [28] = { k = "charm", n = "Charmed", d = "Sees the charmer as a friend.", dur = "h", def = 4, flags = 0x4, sev_lv = 3, sev_v = 6 },
  [29] = { k = "disease", n = "Diseased", d = "A fever eats away at the body.", dur = "perm", def = 2, flags = 0x100000 + 0x80000, dc = 16, sev_lv = 2, sev_v = 5 },
  [30] = { k = "fear_s", n = "Shaken", d = "Trembles with fear.", dur = "m", def = 4, sev_lv = 1, sev_v = 2 },
  [31] = { k = "fear_f", n = "Frightened", d = "Flees from the source of its fear.", dur = "co_10", def = 4, flags = 0x10, sev_lv = 2, sev_v = 4 },
  [32] = { k = "fear_p", n = "Panicked", d = "Drops what it holds and runs.", dur = 5, def = 4, flags = 0x8, sev_lv = 3, sev_v = 6 },
  [33] = { k = "off_guard", n = "Off guard", d = "Caught in a poor stance; easier to hit.", dur = 1, flags = 0x8000000, sev_v = 1 },
  [34] = { k = "str_dmg", n = "Strength damage", d = "Strength is lowered for a while.", dur = "perm", def = 6, flags = 0x80000, sev_v = 2 },
  [35] = { k = "dex_dmg", n = "Dexterity damage", d = "Dexterity is lowered for a while.", dur = "perm", def = 6, flags = 0x80000, sev_v = 2 },
  [36] = { k = "con_dmg", n = "Constitution damage", d = "Constitution is lowered for a while.", dur = "perm", def = 6, flags = 0x80000, sev_v = 2 },
  [37] = { k = "int_dmg", n = "Intelligence damage", d = "Intelligence is lowered for a while.", dur = "perm", def = 7, flags = 0x80000, sev_v = 2 },
  [38] = { k = "wis_dmg", n = "Wisdom damage", d = "Wisdom is lowered for a while.", dur = "perm", def = 7, flags = 0x80000, sev_v = 2 },
  [39] = { k = "cha_dmg", n = "Charisma damage", d = "Charisma is lowered for a while.", dur = "perm", def = 7, flags = 0x80000, sev_v = 2 },
  [40] = { k = "str_drn", n = "Strength drain", d = "Strength is drained for good.", dur = "perm", def = 8, flags = 0x80000, sev_lv = 2, sev_v = 4 },
  [41] = { k = "dex_drn", n = "Dexterity drain", d = "Dexterity is drained for good.", dur = "perm", def = 8, flags = 0x80000, sev_lv = 2, sev_v = 4 },
  [42] = { k = "con_drn", n = "Constitution drain", d = "Constitution is drained for good.", dur = "perm", def = 8, flags = 0x80000, sev_lv = 2, sev_v = 4 },
  [43] = { k = "int_drn", n = "Intelligence drain", d = "Intelligence is drained for good.", dur = "perm", def = 9, flags = 0x80000, sev_lv = 2, sev_v = 4 },
  [44] = { k = "wis_drn", n = "Wisdom drain", d = "Wisdom is drained for good.", dur = "perm", def = 9, flags = 0x80000, sev_lv = 2, sev_v = 4 },
  [45] = { k = "cha_drn", n = "Charisma drain", d = "Charisma is drained for good.", dur = "perm", def = 9, flags = 0x80000, sev_lv = 2, sev_v = 4 },
  [52] = { k = "lv_drn", n = "Energy drain", d = "Negative levels weigh on the soul.", dur = "perm", def = 2, flags = 0x80000, sev_lv = 3, sev_v = 8 },
  [53] = { k = "petrified", n = "Petrified", d = "Turned to stone.", dur = "perm", def = 2, flags = 0x4 + 0x8 + 0x20, sev_lv = 5, sev_v = 10 },
  [54] = { k = "paralysed", n = "Paralysed", d = "Frozen in place and helpless.", dur = 3, def = 2, flags = 0x1 + 0x8 + 0x200 + 0x400, sev_lv = 4, sev_v = 9 },
  [55] = { k = "prone", n = "Prone", d = "Lies on the ground.", def = 1, flags = 0x40 },
  [56] = { k = "collapse", n = "Collapsed", d = "Too spent to stand up.", dur = "btl", flags = 0x4 + 0x200, sev_lv = 3, sev_v = 6 },
  [57] = { k = "gripping", n = "Gripping", d = "Holds another creature fast and hurts it every round.", dur = "btl", flags = 0x2 },
  [58] = { k = "gripped", n = "Held fast", d = "Caught by one or more creatures; can try to break free each turn.", dur = "btl", def = 5, flags = 0x1 + 0x100, sev_lv = 2, sev_v = 4 },
  [59] = { k = "invis", n = "Invisible", d = "Cannot be seen.", dur = "cl_m", def = 5, flags = 0x80000000 + 0x4000000 },
  [60] = { k = "stun", n = "Stunned", d = "Reels and can do nothing.", dur = 2, def = 2, flags = 0x8 + 0x100, sev_lv = 3, sev_v = 6 },
  [61] = { k = "helpless", n = "Helpless", d = "Has no strength left to move.", flags = 0x1 + 0x8 + 0x200, sev_lv = 4, sev_v = 8 },
  [62] = { k = "unconscious", n = "Unconscious", d = "Knocked senseless.", dur = "m", def = 2, flags = 0x4 + 0x8 + 0x200, sev_lv = 4, sev_v = 8 },
  [63] = { k = "spellbound", n = "Spellbound", d = "A spell holds its mind; each turn it may shake it off.", dur = "cl", def = 4, sev_lv = 2, sev_v = 5 },
  [64] = { k = "out", n = "Out of the fight", d = "Takes no further part in this battle.", dur = "btl", flags = 0x4 + 0x8 },
  [65] = { k = "sleep", n = "Asleep", d = "Sleeps and is helpless until woken.", dur = "cl_h", def = 4, flags = 0x8 + 0x200, sev_lv = 4, sev_v = 7 },
  [66] = { k = "turned", n = "Turned", d = "Holy power drives it away.", dur = 10, def = 4, flags = 0x10, sev_lv = 2, sev_v = 4 },
  [67] = { k = "grappled", n = "Grappled", d = "Held in a grip.", def = 1, flags = 0x1 + 0x100, sev_v = 2 },
  [68] = { k = "wild_bear", n = "Bear shape", d = "Has taken the shape of an animal.", dur = "cl_h", flags = 0x80000000 + 0x800000 },
  [69] = { k = "wild_wolf", n = "Wolf shape", d = "Has taken the shape of a wolf.", dur = "cl_h", flags = 0x80000000 + 0x800000 },
  [70] = { k = "pol", n = "Polymorphed", d = "Has been turned into another creature.", dur = "cl_m", def = 2, flags = 0x800000, sev_lv = 3, sev_v = 6 },
  [71] = { k = "silence", n = "Silenced", d = "Cannot speak words of power.", dur = "cl", def = 4, sev_v = 3 },
  [72] = { k = "disarmed", n = "Disarmed", d = "Has lost its weapon.", dur = "btl", sev_v = 1 },
  [73] = { k = "str_bonus", n = "Bull's might", d = "Strength swells.", dur = "cl_m", flags = 0x80000000 + 0x40000 },
  [74] = { k = "hidden", n = "Hidden", d = "Moves unseen in the shadows.", dur = "btl", flags = 0x80000000 },
  [75] = { k = "flat", n = "Flat-footed", d = "Caught off guard.", flags = 0x100 },
  [76] = { k = "dying", n = "Dying", d = "Bleeding out on the ground.", dur = "btl", flags = 0x4 + 0x200, sev_lv = 5, sev_v = 10 },
  [77] = { k = "stable", n = "Stable", d = "Unconscious but no longer bleeding.", dur = "btl", flags = 0x4 + 0x200, sev_lv = 4 },
  -- Diseases and slow poisons: a fortitude save every fifth round, two in a row (three for 79) cure.
  [78] = { k = "dis_fever", n = "Filth fever", d = "Fever saps strength.", dur = "perm", def = 2, flags = 0x100000, dc = 12, sev_lv = 2, sev_v = 4 },
  [79] = { k = "dis_rot", n = "Grave rot", d = "A slow rot eats at the muscles.", dur = "perm", def = 2, flags = 0x100000, dc = 16, sev_lv = 3, sev_v = 5 },
  [80] = { k = "dis_mind_rot", n = "Mind rot", d = "Weakens the body and dulls the will.", dur = "perm", def = 2, flags = 0x100000, dc = 14, sev_lv = 2, sev_v = 5 },
  [81] = { k = "dis_shakes", n = "The shakes", d = "Trembling limbs lose their skill.", dur = "perm", def = 2, flags = 0x100000, dc = 13, sev_lv = 2, sev_v = 4 },
  [82] = { k = "dis_red_ache", n = "Red ache", d = "Aching joints and a wasting body.", dur = "perm", def = 2, flags = 0x100000, dc = 15, sev_lv = 2, sev_v = 4 },
  [83] = { k = "dis_blight", n = "Marsh blight", d = "The lungs fill and the body weakens.", dur = "perm", def = 2, flags = 0x100000, dc = 12, sev_lv = 2, sev_v = 4 },
  [84] = { k = "dis_wasting", n = "Wasting sickness", d = "The flesh wastes away.", dur = "perm", def = 2, flags = 0x100000, dc = 17, sev_lv = 3, sev_v = 5 },
  [85] = { k = "psn_slow", n = "Slow venom", d = "A venom that weakens the body over time.", dur = "perm", def = 2, flags = 0x100000, dc = 13, sev_lv = 2, sev_v = 3 },
  [86] = { k = "dis_brain_fog", n = "Brain fog", d = "Thoughts grow slow and muddled.", dur = "perm", def = 2, flags = 0x100000, dc = 14, sev_lv = 2, sev_v = 4 },
  [87] = { k = "dis_dread", n = "Dread fever", d = "Visions cloud the judgement.", dur = "perm", def = 2, flags = 0x100000, dc = 15, sev_lv = 2, sev_v = 4 },
  [88] = { k = "grip", n = "Gripped", d = "Caught in a crushing grip.", dur = "btl", def = 1, flags = 0x1 + 0x8, sev_lv = 2, sev_v = 4 },
  [96] = { k = "bless", n = "Blessed", d = "Fights with holy confidence.", dur = "cl_m", def = 0, flags = 0x80000000 + 0x10000 },
  [97] = { k = "bane", n = "Baned", d = "Doubt weakens every effort.", dur = "cl_m", def = 4, sev_v = 2 },
  [98] = { k = "stricken", n = "Stricken", d = "Weakened in body and will.", dur = "m", def = 4, sev_lv = 2, sev_v = 4 },
  [99] = { k = "faltering", n = "Faltering", d = "Now and then it can do little more than stand.", dur = "m", def = 4, sev_lv = 1, sev_v = 3 },
  [100] = { k = "mounted", n = "Mounted", d = "Rides a mount.", dur = "btl", flags = 0x80000000 },
  [101] = { k = "ethereal", n = "Ethereal", d = "Stands on a plane of its own, out of reach of the solid world.", dur = "cl_m", flags = 0x80000000 + 0x20 },
  [102] = { k = "link", n = "Linked", d = "Bound to another creature by a spell.", dur = "cl", sev_v = 1 },
  [103] = { k = "marked", n = "Marked for death", d = "Studied by a killer who knows where to strike.", dur = "btl", sev_v = 2 },
}

-- Condition lists that the rules consult by name.
_conds_imm = { 20, 21, 60, 65, 30, 31, 32, 28, 27, 24, 25, 12, 29, 53, 54, 70 }
_conds_abi_dmg = { 34, 35, 36, 37, 38, 39 }
_conds_abi_drn = { 40, 41, 42, 43, 44, 45 }
_conds_disease = { 29, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87 }
_conds_fear = { 30, 31, 32 }
_conds_charm = { 28 }
_conds_mind = { 65, 30, 31, 32, 28, 27 }
_conds_cure = { 20, 21, 24, 25, 12, 29, 22, 23 }
_conds_dispel = { 3, 5, 8, 96, 1, 2, 4, 28, 27, 59, 70, 71, 73 }
_conds_free_of_mov = { 3, 5, 8, 54, 67, 88 }
_conds_trans = { 68, 69, 70 }
_conds_mus = { 7, 9, 100 }
_conds_no_spl = { 60, 65, 32, 53, 54, 71 }
_conds_no_itm = { 65, 53, 54, 76, 77 }
_conds_end_act = { 7, 9, 100 }
_conds_end_spl = { 4, 59, 68, 69 }
_conds_reduce_1_abi = { 40, 41, 42, 43, 44, 45 }
_conds_reduce_x_abi = { 34, 35, 36 }
_conds_reduce_abi = { 37, 38, 39 }
_conds_restoration_l = { 22, 23 }
_conds_restoration_s = { 22, 23, 52 }
_conds_restoration_g = { 20, 21, 27, 22, 23, 52, 79 }
_conds_restoration_l_d = { 34, 35, 36, 37, 38, 39 }
_conds_restoration_s_d = 48
_conds_restoration_g_d = { 48, 51 }

-- Texts of condition entries and durations.
s_rmv = "Removes"
s_dur_area = "while in the area"
s_dur_rage = "while the rage lasts"
s_dur_co_cl = "while concentrating"
s_dur_cl_m = "1 minute per caster level"
s_dur_cl = "1 round per caster level"
s_dur_btl = "until the end of the battle"
