-- House rules: metadata of the 89 rows of the program's house-rule table, by row index. The row
-- order is fixed by the program; the data gives each rule its default ("def"), the id of a character
-- rule ("id"), the attack and defence modifiers it imposes while on, the class, skill, powers and
-- items it changes ("cls", "skl", "pwrs", "itms", "rel_pwrs", "rel_clss"), a help key ("hlp") and
-- whether it is hidden ("hide"). Group headers (rows 1, 25, 31, 73, 78, 81) carry no rule.

-- The cap of the per-level hit-point bonus while "hr_hp_con_10" is on.
_hr_hp_con_10_v = 10

_hrs = {
  [0] = { def = 0 },
  [1] = { def = 0 },  -- cfg_general
  [2] = { def = 1 },  -- hr_low_abi
  [3] = { def = 0 },  -- hr_no_bsb
  [4] = { def = 0 },  -- hr_no_bab
  [5] = { def = 0 },  -- hr_no_bab_atks
  [6] = { def = 1 },  -- hr_no_bab_low
  [7] = { def = 1, enmy_atk_mod = 1 },  -- hr_ac_lv_bns
  [8] = { def = 1 },  -- hr_spl_dc
  [9] = { def = 0, plyr_atk_mod = -1 },  -- hr_init_lv_bns
  [10] = { def = 1, hlp = 'hlp_hr_lv_mult' },  -- hr_dmg_10
  [11] = { def = 1, hlp = 'hlp_hr_lv_mult' },  -- hr_fix_dmg_10
  [12] = { def = 0 },  -- hr_abis_10
  [13] = { def = 1 },  -- hr_dmg_ench_1
  [14] = { def = 0 },  -- hr_aln_ench_0
  [15] = { def = 1, hlp = 'hlp_hr_hp_con' },  -- hr_hp_con_10
  [16] = { def = 1 },  -- hr_hp_add_con
  [17] = { def = 0, enmy_atk_mod = 1, enmy_def_mod = 1 },  -- hr_def
  [18] = { def = 0 },  -- hr_ao_clv_xatks
  [19] = { def = 1 },  -- hr_wx2_no_ch
  [20] = { def = 1 },  -- hr_cm_cd
  [21] = { def = 1 },  -- hr_tw_ratk_2
  [22] = { def = 1, itms = { 4, 6, 9 } },  -- hr_dwpn
  [23] = { def = 1 },  -- hr_nwpn_adv
  [24] = { def = 1 },  -- hr_mon_rd_feats
  [25] = { def = 0 },  -- s_races
  [26] = { def = 0, id = 1, enmy_atk_mod = 2, plyr_def_mod = -1, hlp = 'hlp_hr_pc' },  -- hr_no_lv_adj
  [27] = { def = 0, id = 2, enmy_atk_mod = 1, hlp = 'hlp_hr_pc' },  -- hr_abis_ex
  [28] = { def = 0 },  -- hr_spd_ex
  [29] = { def = 0, pwrs = 302 },  -- hr_shift_hard
  [30] = { def = 1, pwrs = 288 },  -- hr_tox_drow
  [31] = { def = 0 },  -- s_clss
  [32] = { def = 0 },  -- hr_no_xcls_xp_pnt
  [33] = { def = 0 },  -- hr_cls_aln_0
  [34] = { def = 0 },  -- hr_cls_race_0
  [35] = { def = 0, rel_clss = { 6, 8 } },  -- hr_ex_cls_0
  [36] = { def = 1, pwrs = 343 },  -- hr_rage
  [37] = { def = 1, pwrs = 348 },  -- hr_bbn_dr
  [38] = { def = 1, pwrs = 382, cls = 6 },  -- hr_unarm_x
  [39] = { def = 1, pwrs = 382, rel_pwrs = 2401 },  -- hr_unarm_ratk_x
  [40] = { def = 1, pwrs = 384 },  -- hr_mnk_ac
  [41] = { def = 1, pwrs = 394 },  -- hr_quivering_palm
  [42] = { def = 1, pwrs = 390 },  -- hr_wholeness_of_body
  [43] = { def = 1, pwrs = 398 },  -- hr_mnk_dr
  [44] = { def = 1, pwrs = 355, rel_pwrs = 1590 },  -- hr_dfl_x
  [45] = { def = 1, rel_clss = { 7 }, plyr_atk_mod = 1 },  -- hr_smites
  [46] = { def = 1, pwrs = 1020 },  -- hr_lay_on_hands
  [47] = { def = 1, pwrs = 1021 },  -- hr_pal_saves
  [48] = { def = 0, enmy_def_mod = -1, hlp = 'hlp_hr_fav_enm' },  -- hr_fav_enm
  [49] = { def = 1, rel_clss = { 4, 5 } },  -- hr_edl_mod
  [50] = { def = 1, cls = 10 },  -- hr_trans
  [51] = { def = 1 },  -- hr_anm_cmp_lv
  [52] = { def = 1, hlp = 'hlp_hr_sum' },  -- hr_sum_nat_lv
  [53] = { def = 1 },  -- hr_share_spls
  [54] = { def = 1, cls = 2 },  -- hr_brd_mus
  [55] = { def = 1, pwrs = 1082 },  -- hr_mus_atk
  [56] = { def = 1, pwrs = 1085 },  -- hr_mus_skl
  [57] = { def = 1, pwrs = 1310 },  -- hr_zdd_ac_bonus
  [58] = { def = 1, rel_pwrs = 1310 },  -- hr_zdd_def
  [59] = { def = 1, pwrs = 1060 },  -- hr_trap_sense
  [60] = { def = 1, pwrs = { 1202, 1203, 1204 } },  -- hr_zaa_xa
  [61] = { def = 0, pwrs = 1205 },  -- hr_zaa_da
  [62] = { def = 1, pwrs = 1304 },  -- hr_prc_dmg
  [63] = { def = 1, pwrs = 1300 },  -- hr_zdu_ac_int
  [64] = { def = 1, pwrs = 1306, rel_clss = { 38 } },  -- hr_zdu_ac_def
  [65] = { def = 1, pwrs = 1273 },  -- hr_zdr_bwpn_use
  [66] = { def = 0 },  -- hr_cls_dc
  [67] = { def = 0 },  -- hr_zat_req
  [68] = { def = 1, pwrs = 1211 },  -- hr_sa_frc_add
  [69] = { def = 1, rel_pwrs = 1211 },  -- hr_sa_frc_act
  [70] = { def = 0, cls = 47 },  -- hr_zbm_req
  [71] = { def = 0, id = 3, cls = 47, pwrs = { 1407, 1408 }, enmy_atk_mod = 1, enmy_def_mod = 1 },  -- hr_zbm_inc_use
  [72] = { def = 0, cls = 47 },  -- hr_zbm_act_use
  [73] = { def = 0 },  -- s_spls
  [74] = { def = 0, hlp = 'hlp_hr_spl_cd', plyr_def_mod = 1 },  -- hr_spl_cd
  [75] = { def = 1 },  -- hr_spl_abi_50
  [76] = { def = 1 },  -- hr_spl_1x3
  [77] = { def = 0, enmy_def_mod = 1 },  -- hr_sum_cha
  [78] = { def = 0 },  -- s_skls
  [79] = { def = 1, skl = 40 },  -- hr_heal
  [80] = { def = 1, skl = 44 },  -- hr_conc
  [81] = { def = 0 },  -- s_others
  [82] = { def = 1 },  -- hr_bus_evts_intr
  [83] = { def = 1 },  -- hr_bus_evts_auto
  [84] = { def = 0, hlp = 'hlp_hr_eu_dist' },  -- hr_eu_dist
  [85] = { def = 1 },  -- hr_team_lit
  [86] = { def = 1 },  -- hr_lit_rng
  [87] = { def = 1 },  -- hr_low_light_vision
  [88] = { def = 1, hide = 1 },  -- hr_32_buy
}

-- Group headers and rule names ("s_" + the rule key).
cfg_general = "General"
s_hr_low_abi = "Low-ability adjustment"
s_hr_no_bsb = "Saves grow with half the level"
s_hr_no_bab = "Attack bonus grows with half the level"
s_hr_no_bab_atks = "No extra attacks from the attack bonus"
s_hr_no_bab_low = "Poor attack progressions count as average"
s_hr_ac_lv_bns = "Armour class grows with the level"
s_hr_spl_dc = "Power difficulty adds half the level"
s_hr_init_lv_bns = "Initiative grows with the level"
s_hr_dmg_10 = "Damage grows by a tenth per level"
s_hr_fix_dmg_10 = "Fixed damage grows by a tenth per level"
s_hr_abis_10 = "Abilities rise at regular levels"
s_hr_dmg_ench_1 = "Damage enchantments use the sharp mark"
s_hr_aln_ench_0 = "No alignment enchantments on random items"
s_hr_hp_con_10 = "Capped hit-point bonus from constitution"
s_hr_hp_add_con = "Constitution score added to hit points"
s_hr_def = "Cover and concealment improve defences"
s_hr_ao_clv_xatks = "Attack records keep every attack"
s_hr_wx2_no_ch = "Weapon criticals need single weapon damage"
s_hr_cm_cd = "Combat moves need a rest between uses"
s_hr_tw_ratk_2 = "Second weapon strikes without a full attack"
s_hr_dwpn = "Dexterity for light weapons"
s_hr_nwpn_adv = "Natural weapons grow with the creature"
s_hr_mon_rd_feats = "Monsters pick their feats at random"
s_races = "Races"
s_hr_no_lv_adj = "No level adjustment for races"
s_hr_abis_ex = "Alternative racial ability adjustments"
s_hr_spd_ex = "Slow races move at normal speed"
s_hr_shift_hard = "Careful stepping is harder"
s_hr_tox_drow = "Short-lived sleep poison"
s_clss = "Classes"
s_hr_no_xcls_xp_pnt = "No experience penalty for mixed classes"
s_hr_cls_aln_0 = "Classes ignore alignment"
s_hr_cls_race_0 = "Classes ignore race"
s_hr_ex_cls_0 = "Closed classes stay open"
s_hr_rage = "More uses of fury"
s_hr_bbn_dr = "Toughness grows with the class level"
s_hr_unarm_x = "More unarmed strikes at higher levels"
s_hr_unarm_ratk_x = "Unarmed strikes without a full attack"
s_hr_mnk_ac = "Capped unarmoured defence"
s_hr_quivering_palm = "Three uses of the trembling strike"
s_hr_wholeness_of_body = "Self-healing grows with wisdom"
s_hr_mnk_dr = "Inner hardness grows with the level"
s_hr_dfl_x = "Arrow deflection by the feat's count"
s_hr_smites = "More uses of smiting"
s_hr_lay_on_hands = "Healing touch adds charisma"
s_hr_pal_saves = "Capped charisma bonus to saves"
s_hr_fav_enm = "Favoured enemy bonus grows with the level"
s_hr_edl_mod = "Companion level adds the class modifier"
s_hr_trans = "Shape-changing keeps the level's hit dice"
s_hr_anm_cmp_lv = "Animal companions follow the master's level"
s_hr_sum_nat_lv = "Summoned creatures grow with the summoner"
s_hr_share_spls = "Spells shared with any companion"
s_hr_brd_mus = "At least three uses of music"
s_hr_mus_atk = "Capped music attack bonus"
s_hr_mus_skl = "Music reaches the whole field"
s_hr_zdd_ac_bonus = "Capped stance armour bonus"
s_hr_zdd_def = "Stance improves defences"
s_hr_trap_sense = "Capped trap sense"
s_hr_zaa_xa = "Imbued arrows gain uses by level"
s_hr_zaa_da = "Deadly arrows gain uses by level"
s_hr_prc_dmg = "Precision adds to the attack"
s_hr_zdu_ac_int = "Capped wit defence"
s_hr_zdu_ac_def = "Capped agile defence"
s_hr_zdr_bwpn_use = "Three breaths a battle"
s_hr_cls_dc = "Class difficulties use half the level"
s_hr_zat_req = "No sneak-attack requirement"
s_hr_sa_frc_add = "More uses of the shadow strike"
s_hr_sa_frc_act = "Shadow strikes counted per turn"
s_hr_zbm_req = "Alternative entry for the war mage"
s_hr_zbm_inc_use = "War-mage powers keep growing past level 10"
s_hr_zbm_act_use = "War-mage uses counted per turn"
s_hr_spl_cd = "Spells recharge instead of slots"
s_hr_spl_abi_50 = "Capped bonus spells from abilities"
s_hr_spl_1x3 = "At least three first-level slots"
s_hr_sum_cha = "Summons gain the summoner's charisma"
s_hr_heal = "Healing grows with constitution and level"
s_hr_conc = "Concentration grows with ability and level"
s_hr_bus_evts_intr = "Business events that ask you"
s_hr_bus_evts_auto = "Business events that resolve themselves"
s_hr_eu_dist = "True distances for ranges"
s_hr_team_lit = "Each side sees by its own light"
s_hr_lit_rng = "Shorter light ranges"
s_hr_low_light_vision = "Low-light vision"
s_hr_32_buy = "32-point ability purchase"

-- Texts of the rule descriptions and notes.
s_hr = "House rules"
s_hr_d = "Optional rules that change how battles and characters work; some may be changed while a game runs. A rule with a help icon explains itself there; the figures after a rule show how it moves attacks and defences."
s_hr_plyr_atk_mod = "Attack of your units while this rule is on"
s_hr_plyr_def_mod = "Defences of your units while this rule is on"
s_hr_enmy_atk_mod = "Attack of enemy units while this rule is on"
s_hr_enmy_def_mod = "Defences of enemy units while this rule is on"
s_hr_pc = "A character rule: characters made while it is on keep it for good."
s_hr_based = "Made under these house rules:"
s_feat_x_max = "Can be taken up to %d times."

-- Help texts behind the help icons of some rules.
hlp_hr_lv_mult_nd = "A level 10 character deals twice the listed amount, a level 20 character three times."
hlp_hr_hp_con_nd = "The cap is the same for every class and race."
hlp_hr_pc_nd = "Characters remember the character rules they were made under; a party of mixed rules makes the enemies stronger."
hlp_hr_fav_enm_nd = "The bonus grows by one every five levels of the attacker."
hlp_hr_sum_nd = "Stronger summoners call stronger creatures, but never below the creature's own lowest level."
hlp_hr_spl_cd_nd = "Each spell can be cast again after it has recharged; nothing is prepared in advance."
hlp_hr_eu_dist_nd = "Diagonal steps count as about one and a half squares instead of one."
