-- Action groups of the action bars by code: the bar lists a unit's actions of a group under one
-- button; an entry without "k" is not a group. "f": 1 for casters only, 2 a spell-ring group, 4
-- offered to monsters, 8 offered in the expand choice; "bit": the group's bit number (0..31) in the
-- battle menu's shown and expanded masks.

act_grps = {
  [10] = { k = "grp_atks", n = "Attacks", d = "Strikes, shots and the attack actions you know.", f = 12, bit = 0 },
  [15] = { k = "grp_mnvs", n = "Manoeuvres", d = "Trips, shoves, grapples and other combat manoeuvres.", f = 12, bit = 1 },
  [20] = { k = "grp_skls", n = "Skills", d = "Actions that use your skills.", f = 12, bit = 2 },
  [25] = { k = "grp_misc", n = "Other Actions", d = "Everything else a creature can do in battle.", f = 12, bit = 3 },
  [30] = { k = "grp_abis", n = "Special Abilities", d = "Class features and special abilities you can use.", f = 12, bit = 4 },
  [41] = { k = "grp_spl_1", n = "Spells of Ring 1", d = "Your first-ring spells with uses left.", f = 3, bit = 5 },
  [42] = { k = "grp_spl_2", n = "Spells of Ring 2", d = "Your second-ring spells with uses left.", f = 3, bit = 6 },
  [43] = { k = "grp_spl_3", n = "Spells of Ring 3", d = "Your third-ring spells with uses left.", f = 3, bit = 7 },
  [44] = { k = "grp_spl_4", n = "Spells of Ring 4", d = "Your fourth-ring spells with uses left.", f = 3, bit = 8 },
  [45] = { k = "grp_spl_5", n = "Spells of Ring 5", d = "Your fifth-ring spells with uses left.", f = 3, bit = 9 },
  [46] = { k = "grp_spl_6", n = "Spells of Ring 6", d = "Your sixth-ring spells with uses left.", f = 3, bit = 10 },
  [47] = { k = "grp_spl_7", n = "Spells of Ring 7", d = "Your seventh-ring spells with uses left.", f = 3, bit = 11 },
  [48] = { k = "grp_spl_8", n = "Spells of Ring 8", d = "Your eighth-ring spells with uses left.", f = 3, bit = 12 },
  [49] = { k = "grp_spl_9", n = "Spells of Ring 9", d = "Your ninth-ring spells with uses left.", f = 3, bit = 13 },
  [60] = { k = "grp_spl_dmg", n = "Harmful Spells", d = "Your spells that deal damage.", f = 1, bit = 14 },
  [65] = { k = "grp_spl_oth", n = "Other Spells", d = "Your spells that deal no damage.", f = 1, bit = 15 },
  [70] = { k = "grp_spls", n = "All Spells", d = "Every spell you can cast now.", f = 1, bit = 16 },
  [75] = { k = "grp_acts", n = "All Actions", d = "Every action and ability, without spells.", f = 12, bit = 17 },
  [80] = { k = "grp_all", n = "Everything", d = "Every action, ability and spell you can use.", f = 12, bit = 18 },
}

-- Damage divisors of the extra damage above caster level 20, by spell ring (ring 0 first).
_spl_dmg_mod_divs = { 10, 10, 10, 9, 8, 7, 6, 5, 5, 4 }
