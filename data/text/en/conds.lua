-- Condition records by id (1 to 103): key, name, description, default duration, resisting defence,
-- flags, damage types dealt every round, save difficulty of periodic ones and severity.
-- Slots 46 to 51 are groups filled by the program; they need no record.

conds_data = {
  [1] = { k = "blind", n = "Blinded", d = "Cannot see: attacks and sight fail.", dur = "m", def = 2, flags = 0x80 + 0x100, sev_lv = 2, sev_v = 3 },
  [2] = { k = "deaf", n = "Deafened", d = "Cannot hear; spells with words may fail.", dur = "ma", def = 2, sev_v = 1 },
  [3] = { k = "held", n = "Held", d = "Held in place by a spell: cannot move or act.", dur = "cl", def = 4, flags = 0x1 + 0x8 + 0x200 + 0x400, sev_lv = 4, sev_v = 8 },
  [4] = { k = "stun", n = "Stunned", d = "Reels and can do nothing.", dur = 2, def = 2, flags = 0x8 + 0x100, sev_lv = 3, sev_v = 6 },
  [5] = { k = "slow", n = "Slowed", d = "Moves at half speed and takes one action a turn.", dur = "cl_m", def = 4, flags = 0x2 + 0x10, sev_lv = 1, sev_v = 3 },
  [6] = { k = "dazed", n = "Dazed", d = "Takes one move or standard action a turn.", dur = 1, def = 4, flags = 0x10, sev_v = 2 },
  [7] = { k = "prone", n = "Prone", d = "Lies on the ground.", def = 1, flags = 0x40 },
  [8] = { k = "entangled", n = "Entangled", d = "Caught in roots or webs.", dur = "cl_ma", def = 3, flags = 0x2, sev_v = 2 },
  [9] = { k = "sleep", n = "Asleep", d = "Sleeps and is helpless until woken.", dur = "cl_h", def = 4, flags = 0x8 + 0x200, sev_lv = 4, sev_v = 7 },
  [10] = { k = "bless", n = "Blessed", d = "Fights with holy confidence.", dur = "cl_m", def = 0, flags = 0x80000000 + 0x10000 },
  [11] = { k = "enhance", n = "Enhanced", d = "A magic bonus to attack rolls.", dur = "cl_2h", flags = 0x80000000 + 0x10000 + 0x200000 },
  [12] = { k = "shield", n = "Shielded", d = "An invisible shield turns blows aside.", dur = "cl_d", flags = 0x80000000 + 0x20000 },
  [13] = { k = "haste", n = "Hasted", d = "Moves and acts faster.", dur = "co_cl", flags = 0x80000000 },
  [14] = { k = "rage", n = "Raging", d = "Fury lends strength and endurance.", dur = "rage", flags = 0x80000000 + 0x8000000 },
  [15] = { k = "def_stance", n = "Defensive stance", d = "Stands firm against every blow.", dur = "ds", flags = 0x80000000 + 0x1 + 0x1000000 },
  [16] = { k = "fog", n = "In the fog", d = "Hidden by thick fog while inside it.", dur = "area", flags = 0x80000000 },
  [17] = { k = "fear_s", n = "Shaken", d = "Trembles with fear.", dur = "m", def = 4, sev_lv = 1, sev_v = 2 },
  [18] = { k = "fear_f", n = "Frightened", d = "Flees from the source of its fear.", dur = "co_10", def = 4, flags = 0x10, sev_lv = 2, sev_v = 4 },
  [19] = { k = "fear_p", n = "Panicked", d = "Drops what it holds and runs.", dur = 5, def = 4, flags = 0x8, sev_lv = 3, sev_v = 6 },
  [20] = { k = "charm", n = "Charmed", d = "Sees the charmer as a friend.", dur = "h", def = 4, flags = 0x4, sev_lv = 3, sev_v = 6 },
  [21] = { k = "confused", n = "Confused", d = "Acts at random.", dur = "2h", def = 4, sev_lv = 2, sev_v = 5 },
  [22] = { k = "sick", n = "Sickened", d = "Nausea weakens every effort.", dur = "12h", def = 2, sev_v = 2 },
  [23] = { k = "nause", n = "Nauseated", d = "Can do nothing but move.", dur = "d", def = 2, flags = 0x10, sev_lv = 2, sev_v = 4 },
  [24] = { k = "poison", n = "Poisoned", d = "Poison burns in the blood.", dur = "perm", def = 2, flags = 0x100000 + 0x20000, dmg_tps = 0x400, dc = 14, sev_lv = 2, sev_v = 5 },
  [25] = { k = "disease", n = "Diseased", d = "A fever eats away at the body.", dur = "perm", def = 2, flags = 0x100000 + 0x80000, dc = 16, sev_lv = 2, sev_v = 5 },
  [30] = { k = "fat", n = "Fatigued", d = "Tired: slower and weaker.", dur = "btl", flags = 0x2, sev_v = 1 },
  [31] = { k = "exh", n = "Exhausted", d = "Worn out: barely moves.", dur = "btl", flags = 0x2 + 0x40, sev_lv = 1, sev_v = 3 },
  [32] = { k = "collapse", n = "Collapsed", d = "Too spent to stand up.", dur = "btl", flags = 0x4 + 0x200, sev_lv = 3, sev_v = 6 },
  [33] = { k = "invis", n = "Invisible", d = "Cannot be seen.", dur = "cl_m", def = 5, flags = 0x80000000 + 0x4000000 },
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
  [55] = { k = "grappled", n = "Grappled", d = "Held in a grip.", def = 1, flags = 0x1 + 0x100, sev_v = 2 },
  [56] = { k = "bleeding", n = "Bleeding", d = "Loses blood every round.", dur = "btl", flags = 0x100000 + 0x80000, dmg_tps = 0x1, dc = 12, sev_v = 3 },
  [57] = { k = "gripping", n = "Gripping", d = "Holds another creature fast and hurts it every round.", dur = "btl", flags = 0x2 },
  [58] = { k = "gripped", n = "Held fast", d = "Caught by one or more creatures; can try to break free each turn.", dur = "btl", def = 5, flags = 0x1 + 0x100, sev_lv = 2, sev_v = 4 },
  [60] = { k = "wild_bear", n = "Bear shape", d = "Has taken the shape of an animal.", dur = "cl_h", flags = 0x80000000 + 0x800000 },
  [61] = { k = "wild_wolf", n = "Wolf shape", d = "Has taken the shape of a wolf.", dur = "cl_h", flags = 0x80000000 + 0x800000 },
  [62] = { k = "pol", n = "Polymorphed", d = "Has been turned into another creature.", dur = "cl_m", def = 2, flags = 0x800000, sev_lv = 3, sev_v = 6 },
  [63] = { k = "silence", n = "Silenced", d = "Cannot speak words of power.", dur = "cl", def = 4, sev_v = 3 },
  [64] = { k = "disarmed", n = "Disarmed", d = "Has lost its weapon.", dur = "btl", sev_v = 1 },
  [65] = { k = "str_bonus", n = "Bull's might", d = "Strength swells.", dur = "cl_m", flags = 0x80000000 + 0x40000 },
  [66] = { k = "regen", n = "Regenerating", d = "Wounds close by themselves.", dur = "m", flags = 0x80000000 + 0x2000000 },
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
  [96] = { k = "hidden", n = "Hidden", d = "Moves unseen in the shadows.", dur = "btl", flags = 0x80000000 },
  [97] = { k = "flat", n = "Flat-footed", d = "Caught off guard.", flags = 0x100 },
  [98] = { k = "dying", n = "Dying", d = "Bleeding out on the ground.", dur = "btl", flags = 0x4 + 0x200, sev_lv = 5, sev_v = 10 },
  [99] = { k = "stable", n = "Stable", d = "Unconscious but no longer bleeding.", dur = "btl", flags = 0x4 + 0x200, sev_lv = 4 },
  [100] = { k = "flying", n = "Flying", d = "Flies above the ground.", dur = "cl_m", flags = 0x80000000 },
  [101] = { k = "mounted", n = "Mounted", d = "Rides a mount.", dur = "btl", flags = 0x80000000 },
  [102] = { k = "link", n = "Linked", d = "Bound to another creature by a spell.", dur = "cl", sev_v = 1 },
  [103] = { k = "grip", n = "Gripped", d = "Caught in a crushing grip.", dur = "btl", def = 1, flags = 0x1 + 0x8, sev_lv = 2, sev_v = 4 },
}

-- Condition lists that the rules consult by name.
_conds_imm = { 1, 2, 4, 9, 17, 18, 19, 20, 21, 22, 23, 24, 25, 53, 54, 62 }
_conds_abi_dmg = { 34, 35, 36, 37, 38, 39 }
_conds_abi_drn = { 40, 41, 42, 43, 44, 45 }
_conds_disease = { 25, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87 }
_conds_fear = { 17, 18, 19 }
_conds_charm = { 20 }
_conds_mind = { 9, 17, 18, 19, 20, 21 }
_conds_cure = { 1, 2, 22, 23, 24, 25, 30, 31 }
_conds_dispel = { 3, 5, 8, 10, 11, 12, 13, 20, 21, 33, 62, 63, 65 }
_conds_free_of_mov = { 3, 5, 8, 54, 55, 103 }
_conds_trans = { 60, 61, 62 }
_conds_mus = { 14, 15, 100 }
_conds_no_spl = { 4, 9, 19, 53, 54, 63 }
_conds_no_itm = { 9, 53, 54, 98, 99 }
_conds_end_act = { 14, 15, 101 }
_conds_end_spl = { 13, 33, 60, 61 }
_conds_reduce_1_abi = { 40, 41, 42, 43, 44, 45 }
_conds_reduce_x_abi = { 34, 35, 36 }
_conds_reduce_abi = { 37, 38, 39 }
_conds_restoration_l = { 30 }
_conds_restoration_s = { 30, 31, 52 }
_conds_restoration_g = { 1, 2, 21, 30, 31, 52, 79 }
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
