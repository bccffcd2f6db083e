-- Action groups of the action bars by code: the bar lists a unit's actions of a group under one
-- button. "f" and "bit" are numbers of the bars; an entry without "k" is not a group.

act_grps = {
  [10] = { k = "grp_atks", n = "Attacks", d = "Strikes, shots and the attack actions you know.", f = 1, bit = 0x1 },
  [15] = { k = "grp_mnvs", n = "Manoeuvres", d = "Trips, shoves, grapples and other combat manoeuvres.", f = 1, bit = 0x2 },
  [20] = { k = "grp_skls", n = "Skills", d = "Actions that use your skills.", f = 1, bit = 0x4 },
  [25] = { k = "grp_misc", n = "Other Actions", d = "Everything else a creature can do in battle.", f = 1, bit = 0x8 },
  [30] = { k = "grp_abis", n = "Special Abilities", d = "Class features and special abilities you can use.", f = 1, bit = 0x10 },
  [41] = { k = "grp_spl_1", n = "Spells of Ring 1", d = "Your first-ring spells with uses left.", f = 2, bit = 0x20 },
  [42] = { k = "grp_spl_2", n = "Spells of Ring 2", d = "Your second-ring spells with uses left.", f = 2, bit = 0x40 },
  [43] = { k = "grp_spl_3", n = "Spells of Ring 3", d = "Your third-ring spells with uses left.", f = 2, bit = 0x80 },
  [44] = { k = "grp_spl_4", n = "Spells of Ring 4", d = "Your fourth-ring spells with uses left.", f = 2, bit = 0x100 },
  [45] = { k = "grp_spl_5", n = "Spells of Ring 5", d = "Your fifth-ring spells with uses left.", f = 2, bit = 0x200 },
  [46] = { k = "grp_spl_6", n = "Spells of Ring 6", d = "Your sixth-ring spells with uses left.", f = 2, bit = 0x400 },
  [47] = { k = "grp_spl_7", n = "Spells of Ring 7", d = "Your seventh-ring spells with uses left.", f = 2, bit = 0x800 },
  [48] = { k = "grp_spl_8", n = "Spells of Ring 8", d = "Your eighth-ring spells with uses left.", f = 2, bit = 0x1000 },
  [49] = { k = "grp_spl_9", n = "Spells of Ring 9", d = "Your ninth-ring spells with uses left.", f = 2, bit = 0x2000 },
  [60] = { k = "grp_spl_dmg", n = "Harmful Spells", d = "Your spells that deal damage.", f = 2, bit = 0x4000 },
  [65] = { k = "grp_spl_oth", n = "Other Spells", d = "Your spells that deal no damage.", f = 2, bit = 0x8000 },
  [70] = { k = "grp_spls", n = "All Spells", d = "Every spell you can cast now.", f = 2, bit = 0x10000 },
  [75] = { k = "grp_acts", n = "All Actions", d = "Every action and ability, without spells.", f = 3, bit = 0x20000 },
  [80] = { k = "grp_all", n = "Everything", d = "Every action, ability and spell you can use.", f = 3, bit = 0x40000 },
}

-- Damage divisors of the extra damage above caster level 20, by spell ring (ring 0 first).
_spl_dmg_mod_divs = { 10, 10, 10, 9, 8, 7, 6, 5, 5, 4 }
