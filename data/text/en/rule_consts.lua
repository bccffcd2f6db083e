-- Rule constants that tune the rules, and the colour ids of coloured items.

-- Ability score presets of the creation page, highest first; which one is powerful and which balanced.
_pc_abis = {
  { 18, 16, 14, 10, 10, 8 },
  { 17, 15, 14, 12, 10, 8 },
  { 16, 15, 14, 12, 12, 10 },
  { 15, 14, 14, 13, 12, 11 },
  { 14, 14, 14, 14, 13, 12 },
}
_pc_abis_pow = 0
_pc_abis_bal = 3
-- Point buy of the creation page: points after a reset, the lowest and the highest score.
_pc_abis_buy = 32
_pc_abi_min = 8
_pc_abi_max = 18
-- Price of re-levelling a character, in percent of its level price.
_relv_pct = 100
-- A paid redraw of the arena market's stock costs this percentage of the party's level cost.
_arn_redraw_pct = 50

-- Experience speeds in percent by the speed setting 0 to 7 (4 is normal; the arena uses 6).
_xp_spds = { 100, 40, 60, 80, 100, 125, 150, 200 }
-- Weights of the rarity tiers 2 to 6 of random items.
_rare_rates = { 50, 25, 14, 8, 3 }

-- Monster equipment by rank: minion, normal, elite, solo.
_mr_ench_maxs = { 1, 2, 3, 4 }
_mr_wond_maxs = { 1, 2, 3, 4 }
_mr_ench_factors = { 1, 2, 4, 6 }
_mr_wond_factors = { 1, 2, 3, 5 }
_mr_ench_dec_pcts = { 75, 50, 25, 10 }
_mr_wond_dec_pcts = { 75, 50, 25, 10 }
_mr_bns_dec_pcts = { 50, 25, 10, 0 }
_mr_mw_pcts = { 10, 25, 50, 100 }
_mr_cs_bow_pcts = { 10, 25, 50, 75 }
_mr_mg_bow_pcts = { 5, 15, 30, 50 }
_mr_top_itm_pcts = { 0, 5, 10, 25 }
_mr_hr_pcts = { 5, 15, 30, 50 }
_mr_elm_pcts = { 5, 10, 20, 40 }
_mr_imm_tox_pcts = { 2, 5, 10, 20 }
_mr_bnc_pcts = { 2, 5, 10, 20 }
_mr_exc_enchs = { {}, {}, {}, {} }
-- 1: the units of an encounter come out the same for the same plan (seeded from it).
mon_rd_data_fixed = 0

-- Item pools of generated units' gear; the quality lists hold the best item last.
_itms_dflcs = { 121, 145 }
_itms_saves = { 90, 146 }
_itms_boot = { 108, 109, 110, 111 }
_itms_robe = { 96, 97, 98, 99 }
_itms_hand_ca = { 102, 105, 103, 106, 104, 107 }
_itms_neck_nac = { 114, 115, 116 }
_itms_neck_luck = { 117, 118, 119 }
_itms_ring_luck = { 122, 123, 124 }
_itms_acc_luck = { 147, 148, 149 }
_itms_cloak_bounces = { 94, 95 }
_itms_acc_elms = { 154, 155, 156, 157 }
_itms_belt_hr = { 82, 83, 84 }
_itms_ring_hr = { 131, 132, 133 }
_itms_acc_hr = { 151, 152, 153 }
_itms_imm_tox = { 120, 150 }
_itms_ring_unrs = { 128, 129, 130 }

-- Abilities in the order classes fill them: strength, constitution, dexterity, wisdom, intelligence, charisma.
def_pri_abis = { 0, 2, 1, 4, 3, 5 }

-- Lowest and highest base of a random difficulty class.
_rd_dc_rng = { 10, 20 }

-- Colour ids: "k" names the picture variant and the text "s_col_" .. k, "c" is the colour (ARGB).
cids = {
  [1] = { k = "red", c = 0xFFC0392B },
  [2] = { k = "blue", c = 0xFF2E6FD8 },
  [3] = { k = "green", c = 0xFF2E9E4F },
  [4] = { k = "brown", c = 0xFF8B5A2B },
  [5] = { k = "black", c = 0xFF262626 },
}
s_col_red = "Red"
s_col_blue = "Blue"
s_col_green = "Green"
s_col_brown = "Brown"
s_col_black = "Black"

-- Treasure of chests: flag 0x4 turns part of the gold into raw materials of the weighted types.
chest_loot = { flags = 4, ex = "",
               mat = { base_pct = 10, min_kinds = 1, min_n = 1, tp_ids = { 21, 22, 23, 24 }, tp_drops = { 6, 4, 2, 1 } } }

-- Natural weapons grow with the monster's level: one more die every ten levels.
nwpn_bns_lvs = 5
function adv_nwpn_dmg(level, dice)
  local n, s = string.match(dice, "^(%d+)d(%d+)$")
  if not n then return dice end
  return (tonumber(n) + math.floor(level / 10)) .. "d" .. s
end

-- Unarmed strikes of the class that fights bare-handed, by level and size ("s", "m" or "l").
mnk_unarm_bns_lvs = 5
local mnk_unarm_steps = { "1d3", "1d4", "1d6", "1d8", "1d10", "2d6", "2d8", "2d10" }
function adv_mnk_unarm_dmg(level, size)
  local step = 3 + math.floor(level / 4)
  if size == "s" then step = step - 1 elseif size == "l" then step = step + 1 end
  step = math.max(1, math.min(step, #mnk_unarm_steps))
  return mnk_unarm_steps[step]
end

-- Battlefield light: the radius of a carried light, how far an ethereal unit sees, and the
-- creature types that carry a light when each side does not light its own way.
_def_lit_rng = 6
_ethereal_sight = 12
_lit_u_tps = { 1, 2, 3, 4, 5 }

-- Levels per extra point of favoured-enemy damage under the house rule "hr_fav_enm".
_hr_fav_enm_lvs = 5

-- Battle maps: the sides a generated battle map is drawn between, and the light of a dungeon
-- battle (percent chance of bright, then of dim).
_btl_map_sz_min = 16
_btl_map_sz_max = 24
_dgn_lit_1_pct = 10
_dgn_lit_2_pct = 40
-- Rounds a song stays with a listener who left its reach.
_mus_dur_def = 5

-- Spread of the gold that events grant, in percent either side of the level's amount.
_reward_g_amp = 25
-- Percentage of the level cost that a starting party of other than three members gains or loses
-- per missing or extra member, and that a hired character's fee is scaled by.
_pct_gold = 100

-- Hired followers: a porter's carrying capacity percent per effective level; a ranger's highest
-- daily chance of supplies; effective levels per lock pick, per follower a sage trains and per
-- experience percent of a sage, whose bonus stops at _sag_xp_max; a potion maker's effective levels
-- per kind and per potion of each kind, and the chance lost for each further random potion group.
_npc_wt_x = 5
_npc_sup_max = 80
_npc_lockpick_div = 5
_sag_up_div = 10
_sag_xp_div = 2
_sag_xp_max = 50
_mk_potions_lvs = 5
_mk_potions_div = 10
_mk_potion_grps_dec = 12
