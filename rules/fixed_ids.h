// Fixed ids: record ids whose meaning the rules fix, named after the bundled record's key.
// The rules code keys on these names; the bundled data keeps each id's meaning (a test holds
// the data to these rows). A mod may put other records on them.
#pragma once

#include <cstdint>

// Fixed id rows, X (kind, id, key, need, meaning):
//   kind    cond (condition record 0-103), pcond (condition made from a power: 1000 + its base
//           power), pwr (power, action, spell or feat record), cls (class), race,
//           mon (monster)
//   key     the bundled record's key ("k"); for pcond the key of the power that makes it
//   need    1 when built behaviour needs the bundled record, 0 when it only keeps the meaning
//   meaning what the rules do with the id, in a few words
// The rows are one list per kind; tools/scan_rule_ids.py --new lists ids not named here yet.
#define OMB_FIXED_CONDS(X)                                                                          \
    X(cond, 10, burning, 0, "burning: a fire resistance of 100 gives immunity")                     \
    X(cond, 11, acid_dmg, 0, "lasting damage whose value dice follow power 136; never summed")      \
    X(cond, 12, charm, 0, "charmed: an enchantment resisted with the handler-50 bonus")             \
    X(cond, 13, bleeding, 1, "bleeding: loses its value in hit points every round")                 \
    X(cond, 14, regen, 0, "regenerating: heals its value every round")                              \
    X(cond, 15, tmp_hp, 1, "temporary hit points: its value is the unit's tmp_hp")                  \
    X(cond, 16, def, 1, "defending: turn ended with 3 action points; +2 to defences")               \
    X(cond, 17, full_def, 1, "full defence: turn ended with 4 action points; +4 to defences")       \
    X(cond, 18, fight_def, 1, "fighting defensively: -4 to attacks, +2 to armour class")            \
    X(cond, 19, dazzled, 0, "dazzled by bright light: -1 to attacks and sight checks")              \
    X(cond, 20, blind, 1, "blinded: -2 armour and touch class, -4 to spotting, vision refresh")     \
    X(cond, 21, deaf, 1, "deafened: -4 initiative, 20% spell failure")                              \
    X(cond, 22, fat, 1, "fatigued: strength and dexterity -2; weaker form of 23")                   \
    X(cond, 23, exh, 1, "exhausted: strength and dexterity -6; stronger form of 22")                \
    X(cond, 24, sick, 1, "sickened: -2 to attacks, damage, saves and checks")                       \
    X(cond, 25, nause, 0, "nauseated: at most a move action a turn")                                \
    X(cond, 30, fear_s, 1, "shaken: -2 to attacks, saves and checks; weakest fear")                 \
    X(cond, 31, fear_f, 1, "frightened: -2 as shaken; stronger form of 30")                         \
    X(cond, 32, fear_p, 1, "panicked: -2 as shaken and drops what it holds; strongest fear")        \
    X(cond, 33, off_guard, 0, "off guard: -2 to armour and touch class")                            \
    X(cond, 34, str_dmg, 1, "strength damage (34 + ability index)")                                 \
    X(cond, 35, dex_dmg, 1, "dexterity damage")                                                     \
    X(cond, 36, con_dmg, 1, "constitution damage")                                                  \
    X(cond, 37, int_dmg, 1, "intelligence damage")                                                  \
    X(cond, 38, wis_dmg, 1, "wisdom damage")                                                        \
    X(cond, 39, cha_dmg, 1, "charisma damage")                                                      \
    X(cond, 52, lv_drn, 1, "negative levels: its value lowers checks, saves and caster level")      \
    X(cond, 53, petrified, 1, "petrified (critical effect of power 39)")                            \
    X(cond, 54, paralysed, 1, "paralysed (critical effect of power 40)")                            \
    X(cond, 55, prone, 1, "prone: +4 to melee attacks against it, -4 for action 99")                \
    X(cond, 57, gripping, 1, "gripping another unit: -4 on the first attack, no stances")           \
    X(cond, 58, gripped, 1, "held fast in a grip: only ending the turn remains")                    \
    X(cond, 60, stun, 1, "stunned: -2 armour class, drops what it holds")                           \
    X(cond, 61, helpless, 1, "helpless: strength fell to 0 (comes with prone)")                     \
    X(cond, 62, unconscious, 1, "knocked out (critical effect of power 41, sleep poison 288)")      \
    X(cond, 63, spellbound, 0, "a will save each turn ends it; damage ends it on the undead")       \
    X(cond, 64, out, 1, "out of the fight: no longer keeps its side standing")                      \
    X(cond, 65, sleep, 1, "asleep: ends when it takes damage; allies wake it")                      \
    X(cond, 66, turned, 0, "turned: immunity to it bars the destroying action 327")                 \
    X(cond, 79, dis_rot, 0, "a periodic disease that needs three saves in a row")                   \
    X(cond, 96, bless, 1, "blessed: +1 to attacks, damage and saves")                               \
    X(cond, 97, bane, 1, "baned: -1 to attacks, damage and saves")                                  \
    X(cond, 98, stricken, 0, "stricken: -4 to attacks, saves and checks")                           \
    X(cond, 99, faltering, 0, "faltering: a 50% roll each turn leaves one action point")            \
    X(cond, 101, ethereal, 1, "ethereal: stands on a plane of its own, walks through walls")        \
    X(cond, 102, link, 1, "linked to its giver, who does not target it; ends by a hostile act")     \
    X(cond, 103, marked, 0, "marked by its giver: the next sneak attack may kill at once")

#define OMB_FIXED_PCONDS(X)                                                                         \
    X(pcond, 1132, shield_spell, 0, "+4 armour class unless a shield bonus of 4")                   \
    X(pcond, 1133, armour_spell, 0, "+4 armour unless body armour of 4")                            \
    X(pcond, 1134, quick_step, 0, "speed bonus of 6")                                               \
    X(pcond, 1147, might_cl, 0, "strength +2 and caster level +1")                                  \
    X(pcond, 1155, heroism, 0, "+2 to attacks and saves; weaker form of 1175")                      \
    X(pcond, 1158, divine_might, 0, "strength +6 and base attack by level")                         \
    X(pcond, 1159, death_ward, 0, "negative energy immunity")                                       \
    X(pcond, 1175, heroism_g, 0, "+4 to attacks and saves, no fear")                                \
    X(pcond, 1180, tr_frenzy, 0, "frenzy: -4 armour, -10 reflex, attacks the nearest")              \
    X(pcond, 1283, tr_wounded_fury, 0, "wounded fury: hurt below the maximum")                      \
    X(pcond, 1284, tr_deep_fury, 0, "deep fury: hurt to half; stronger form of 1283")               \
    X(pcond, 1343, cf_fury, 0, "battle fury: strength, constitution and will bonus")                \
    X(pcond, 1451, feeble_mind, 0, "intelligence and charisma become 1")                            \
    X(pcond, 1457, atk_pen_1, 0, "-1 to attacks")                                                   \
    X(pcond, 1460, lesser_fury, 0, "strength and constitution +2, -2 armour, +1 will")              \
    X(pcond, 1461, spl_bright_hope, 0, "+2 to attacks, damage and saves")                           \
    X(pcond, 1462, despair, 0, "-2 to attacks, damage and saves")                                   \
    X(pcond, 1470, quickened, 0, "+1 armour, reflex and attacks, faster")                           \
    X(pcond, 1471, slowed_1, 0, "-1 armour, reflex and attacks unless free to move")                \
    X(pcond, 1474, transformed, 0, "physical abilities +4, armour +4, every weapon known")          \
    X(pcond, 1475, beast_form, 0, "strength +6, fights with natural weapons, spell failure 50")     \
    X(pcond, 1485, ft_poison_ward, 0, "immune to poison (damage type 10)")                          \
    X(pcond, 1486, poison_ward_2, 0, "immune to poison (damage type 10), like power 391")           \
    X(pcond, 1491, act_tether, 0, "shares its pain with the giver while in range of power 491")     \
    X(pcond, 1498, trait_ward, 0, "adds trait 2")                                                   \
    X(pcond, 1499, tr_free_move, 0, "free movement: grips and slowing flags do not hold")           \
    X(pcond, 1559, area_559, 0, "-10 will after leaving the area of power 559")                     \
    X(pcond, 2311, stance_1311, 0, "holds its ground: no moving, +4 defence under hr_zdd_def")      \
    X(pcond, 2404, fav_wpn_1404, 0, "favoured weapon held ready: +1 attack, +2 damage")             \
    X(pcond, 3811, expertise, 0, "trades attack (up to 5) for armour class")

#define OMB_FIXED_PWRS(X)                                                                           \
    X(pwr, 1, ord_move, 1, "simple action: move")                                                   \
    X(pwr, 2, atk_melee, 1, "default melee attack")                                                 \
    X(pwr, 3, atk_ranged, 1, "default ranged attack")                                               \
    X(pwr, 4, ord_swap_wpns, 1, "simple action: change weapons")                                    \
    X(pwr, 5, ord_use_itm, 1, "simple action: use an item")                                         \
    X(pwr, 6, ord_delay, 1, "simple action: delay the turn")                                        \
    X(pwr, 10, ord_end_turn, 1, "simple action: end the turn")                                      \
    X(pwr, 13, ft_hardy, 1, "more hit points per level; refused to minions")                        \
    X(pwr, 18, dodge_18, 0, "+1 to armour and touch class with the dexterity bonus")                \
    X(pwr, 29, pf_simple, 1, "simple weapon proficiency")                                           \
    X(pwr, 34, keen_34, 0, "threat range 2")                                                        \
    X(pwr, 37, crit_bleed, 0, "critical slashing or piercing: bleeding 5 x m")                      \
    X(pwr, 38, crit_bleed_2, 0, "critical slashing or piercing: bleeding 10 x m")                   \
    X(pwr, 39, crit_petrify, 0, "critical blunt: petrified")                                        \
    X(pwr, 40, crit_paralyse, 0, "critical blunt: paralysed")                                       \
    X(pwr, 41, crit_knock_out, 0, "critical blunt: unconscious")                                    \
    X(pwr, 42, crit_two, 0, "the second critical condition also applies")                           \
    X(pwr, 45, shd_bns_1, 0, "+1 to a shield's armour bonus")                                       \
    X(pwr, 46, shd_bns_2, 0, "+2 to a shield's armour bonus")                                       \
    X(pwr, 63, dodge_63, 0, "keeps dexterity to defence; more attacks of opportunity")              \
    X(pwr, 64, ft_64, 0, "a feat monsters take when the second ability exceeds the first")          \
    X(pwr, 65, ft_two_wpn, 1, "two-weapon fighting")                                                \
    X(pwr, 69, tw_def, 0, "+1 armour class with a second weapon")                                   \
    X(pwr, 70, tw_def_2, 0, "+2 armour class with a second weapon")                                 \
    X(pwr, 71, off_hand_str, 0, "full strength to an off-hand melee weapon")                        \
    X(pwr, 73, one_hand_dmg, 0, "+2m damage with the main weapon alone")                            \
    X(pwr, 74, one_hand_dmg_2, 0, "+4m damage with the main weapon alone")                          \
    X(pwr, 75, knock_down, 0, "knock-down chance of its v")                                         \
    X(pwr, 77, one_hand_atk, 0, "+1 attack with the main weapon alone")                             \
    X(pwr, 78, shd_bash, 0, "starting gear with a shield")                                          \
    X(pwr, 89, xbow_dmg, 0, "+2m damage with crossbows")                                            \
    X(pwr, 90, wis_throw, 0, "wisdom to thrown attacks")                                            \
    X(pwr, 98, tr_crushing_hold, 1, "strikes again every round at a foe it holds")                  \
    X(pwr, 108, dex_natural, 0, "dexterity to natural attacks")                                     \
    X(pwr, 109, unarmed_ok, 0, "fights unarmed as with natural weapons")                            \
    X(pwr, 119, cha_bns_1, 0, "+1 to a charisma-based value")                                       \
    X(pwr, 120, cha_bns_2, 0, "+2 to a charisma-based value")                                       \
    X(pwr, 126, spl_mend, 1, "heals: starting potions, left out of the potion draws")               \
    X(pwr, 131, spl_keen_arms, 1, "weapon bonus: its potion's strength is the bonus")               \
    X(pwr, 146, spl_borrowed_vigor, 1, "temporary hit points (condition 15)")                       \
    X(pwr, 165, spl_call_back, 1, "calls back the fallen; dropped at high difficulty")              \
    X(pwr, 186, dr_2, 0, "damage reduction 2 x M")                                                  \
    X(pwr, 187, dr_5, 0, "damage reduction 5 x M")                                                  \
    X(pwr, 188, dr_10, 0, "damage reduction 10 x M")                                                \
    X(pwr, 189, hard_2, 0, "hardness 2 x M")                                                        \
    X(pwr, 190, hard_5, 0, "hardness 5 x M")                                                        \
    X(pwr, 191, hard_10, 0, "hardness 10 x M")                                                      \
    X(pwr, 192, sr_2, 0, "spell resistance + 2")                                                    \
    X(pwr, 193, sr_5, 0, "spell resistance + 5")                                                    \
    X(pwr, 194, sr_10, 0, "spell resistance + 10")                                                  \
    X(pwr, 198, dr_pass_mat_8, 0, "reduction passed by material 8")                                 \
    X(pwr, 199, dr_pass_mat_10, 0, "reduction passed by material 10")                               \
    X(pwr, 260, tr_instinct, 1, "a creature of instinct: skill ranks refunded")                     \
    X(pwr, 261, tr_trained, 1, "trained: keeps its skill ranks")                                    \
    X(pwr, 262, size_up, 0, "one size larger")                                                      \
    X(pwr, 263, init_2, 0, "+2 initiative")                                                         \
    X(pwr, 264, init_m4, 0, "-4 initiative")                                                        \
    X(pwr, 265, nat_ac_2, 0, "natural armour + 2")                                                  \
    X(pwr, 266, nat_ac_4, 0, "natural armour + 4")                                                  \
    X(pwr, 267, nat_ac_m2, 0, "natural armour - 2")                                                 \
    X(pwr, 268, imm_grip, 0, "immune to prone, paralysis and grips")                                \
    X(pwr, 269, trait_1, 0, "adds trait 1")                                                         \
    X(pwr, 270, res_elem, 0, "resists fire, cold, lightning, acid and sonic")                       \
    X(pwr, 271, aura_rally, 1, "aura: attack bonus")                                                \
    X(pwr, 272, aura_fierce, 1, "aura: damage bonus")                                               \
    X(pwr, 273, aura_resolve, 1, "aura: heals only a hurt unit")                                    \
    X(pwr, 274, aura_warding, 1, "aura of radius 1")                                                \
    X(pwr, 275, aura_dread, 1, "aura of radius 1")                                                  \
    X(pwr, 276, aura_calm, 1, "aura of radius 1")                                                   \
    X(pwr, 283, tr_wounded_fury, 1, "below its maximum hit points: condition 1283")                 \
    X(pwr, 284, tr_deep_fury, 1, "at half its hit points: condition 1284")                          \
    X(pwr, 286, rnd_dmg_type, 0, "a random damage type to ranged attacks")                          \
    X(pwr, 287, tox_charm, 0, "its attacks give condition 12")                                      \
    X(pwr, 288, tox_sleep, 0, "sleep poison: its attacks give condition 62")                        \
    X(pwr, 289, trip_hit, 0, "its attacks knock prone")                                             \
    X(pwr, 296, tr_blood_drain, 1, "drinks the blood of a held foe and heals")                      \
    X(pwr, 298, multi_shot, 0, "more copies of a weapon attack")                                    \
    X(pwr, 299, pack_299, 0, "+2 armour and reflex beside allies with the power")                   \
    X(pwr, 300, pack_300, 0, "+2 or +4 armour and reflex by units around")                          \
    X(pwr, 304, imx_web, 0, "adds trait 11 (webs do not hold)")                                     \
    X(pwr, 306, trait_6, 0, "adds trait 6")                                                         \
    X(pwr, 307, tr_ponderous, 1, "at most three action points a turn")                              \
    X(pwr, 308, imm_sleep, 0, "immune to sleep (condition 65)")                                     \
    X(pwr, 309, cast_cha, 0, "casts with charisma")                                                 \
    X(pwr, 310, cast_con, 0, "casts with constitution")                                             \
    X(pwr, 312, hp_cha, 0, "charisma instead of constitution to hit points")                        \
    X(pwr, 313, hp_str, 0, "half strength to hit points")                                           \
    X(pwr, 314, minion, 0, "a minion")                                                              \
    X(pwr, 334, cf_sneak, 1, "sneak attack dice")                                                   \
    X(pwr, 337, cf_evasion, 1, "a saved reflex save in light armour takes no damage")               \
    X(pwr, 338, cf_evasion_2, 1, "a failed reflex save in light armour takes half damage")          \
    X(pwr, 339, keeps_dex, 0, "keeps dexterity to defence when surprised")                          \
    X(pwr, 342, ft_second_will, 1, "a new save one round after a re-savable condition")             \
    X(pwr, 343, cf_fury, 1, "battle fury; 2 more uses under hr_rage")                               \
    X(pwr, 346, tireless_fury, 0, "no fatigue after the fury")                                      \
    X(pwr, 347, light_amr_2, 0, "+2 in light armour and load")                                      \
    X(pwr, 348, cf_thick_hide, 1, "damage reduction by class-5 level under hr_bbn_dr")              \
    X(pwr, 350, act_open_guard, 1, "costs a move action with power 354")                            \
    X(pwr, 354, quick_guard, 0, "action 350 costs 2")                                               \
    X(pwr, 355, cf_deflect, 1, "deflects missiles while uses are left")                             \
    X(pwr, 359, crit_d6, 0, "more d6 on critical melee hits")                                       \
    X(pwr, 382, cf_open_hand, 1, "unarmed attacks grow with the class level")                       \
    X(pwr, 384, cf_inner_poise, 1, "wisdom to armour class")                                        \
    X(pwr, 385, fast_move, 0, "faster without armour and load")                                     \
    X(pwr, 387, cf_spirit_fist, 1, "unarmed blows pass more reductions")                            \
    X(pwr, 388, slow_fall, 0, "falls take less damage")                                             \
    X(pwr, 389, trait_3, 0, "adds a trait (like 1022 and 1520)")                                    \
    X(pwr, 390, cf_mend_body, 1, "heals itself, at most its missing hit points")                    \
    X(pwr, 391, poison_imm, 0, "immune to poison (damage type 10)")                                 \
    X(pwr, 393, cf_mind_magic, 1, "permanent spell resistance by level")                            \
    X(pwr, 394, cf_still_palm, 1, "a deadly touch; 3 uses under hr_quivering_palm")                 \
    X(pwr, 398, cf_body_stone, 1, "damage reduction by class level under hr_mnk_dr")                \
    X(pwr, 423, ord_end_state, 1, "simple action: end a condition of _conds_end_act")               \
    X(pwr, 424, ord_end_spell, 1, "simple action: end a condition of _conds_end_spl")               \
    X(pwr, 461, spl_bright_hope, 1, "its potion has the fixed price 1050; gives condition 1461")    \
    X(pwr, 491, act_tether, 1, "keeps condition 1491 in its range")                                 \
    X(pwr, 492, spl_bark_hide, 1, "damage reduction by strength")                                   \
    X(pwr, 494, spl_elem_resist, 1, "resistance to a chosen damage type 4-8")                       \
    X(pwr, 495, spl_elem_ward, 1, "absorbs a chosen damage type 4-8")                               \
    X(pwr, 563, act_linger, 1, "its icon shows on periodic conditions")                             \
    X(pwr, 610, dispel, 0, "dispels by the caster level")                                           \
    X(pwr, 1020, cf_heal_touch, 1, "heals by charisma and class-8 level")                           \
    X(pwr, 1021, cf_bearing, 1, "charisma to saves")                                                \
    X(pwr, 1022, trait_1022, 0, "adds a trait (like 389)")                                          \
    X(pwr, 1023, cf_aura_valour, 1, "aura: no fear")                                                \
    X(pwr, 1052, cmp_link, 1, "companion bonus power: shared tricks")                               \
    X(pwr, 1053, cmp_bond, 1, "companion bonus power: bond with its master")                        \
    X(pwr, 1054, cmp_share, 1, "companion bonus power: shares its master's spells")                 \
    X(pwr, 1060, cf_trap_instinct, 1, "trap sense, capped under hr_trap_sense")                     \
    X(pwr, 1081, cf_road_songs, 1, "the songs' group: their conditions show its icon")              \
    X(pwr, 1082, song_courage, 1, "song: attack bonus")                                             \
    X(pwr, 1083, song_captivate, 1, "song: holds foes")                                             \
    X(pwr, 1084, song_endurance, 1, "song: levels and fortitude")                                   \
    X(pwr, 1085, song_warding, 1, "song: area -1 under hr_mus_skl")                                 \
    X(pwr, 1086, song_calm, 1, "song: checked each turn")                                           \
    X(pwr, 1211, cf_stagger_blow, 1, "2 more uses under hr_sa_frc_add")                             \
    X(pwr, 1272, cf_dragon_blood, 1, "dragon blood: natural weapons by size")                       \
    X(pwr, 1273, cf_breath, 1, "breath weapon; 3 uses under hr_zdr_bwpn_use")                       \
    X(pwr, 1275, res_lowest, 0, "resistance to its lowest damage type")                             \
    X(pwr, 1300, int_ac, 0, "intelligence to armour class in melee")                                \
    X(pwr, 1303, rf_unarmoured, 0, "reflex + v without armour and shield")                          \
    X(pwr, 1304, cf_keen_precision, 1, "precise damage, and attack under hr_prc_dmg")               \
    X(pwr, 1306, cf_dancer_guard, 1, "class-38 level to armour class in melee")                     \
    X(pwr, 1310, cf_duel_ward, 1, "taken count capped under hr_zdd_ac_bonus")                       \
    X(pwr, 1312, slow_stance, 0, "condition 2311 caps speed instead of stopping")                   \
    X(pwr, 1315, spl_fail_less, 0, "lowers spell failure")                                          \
    X(pwr, 1401, fav_atk, 0, "+1 attack with the favoured weapon")                                  \
    X(pwr, 1402, fav_dmg, 0, "+2m damage with the favoured weapon")                                 \
    X(pwr, 1403, fav_threat, 0, "+2 threat with the favoured weapon")                               \
    X(pwr, 1406, fav_crit, 0, "keeps threat and critical multiplier")                               \
    X(pwr, 1407, cf_spell_max, 1, "repeating class power")                                          \
    X(pwr, 1408, cf_spell_twice, 1, "repeating class power")                                        \
    X(pwr, 1410, light_amr_1, 0, "+1 in light armour and load")                                     \
    X(pwr, 1420, cf_elem_rank, 1, "rank of the elemental companion: times taken picks it")          \
    X(pwr, 1423, elem_res, 0, "resistance to its element's damage type")                            \
    X(pwr, 1424, elem_imm, 0, "immunity to its element's damage type")                              \
    X(pwr, 1429, cmp_elem_ward, 1, "elemental companion bonus power from arcane level 11")          \
    X(pwr, 1430, cmp_elem_surge, 1, "elemental companion bonus power from arcane level 13")         \
    X(pwr, 1509, ft_stone_hide, 1, "more hit points per time taken; refused to minions")            \
    X(pwr, 1513, light_amr_v, 0, "its v in light armour and load")                                  \
    X(pwr, 1517, nat_ac_v, 0, "natural armour + v per time taken")                                  \
    X(pwr, 1520, con_ward, 0, "immune to weak condition 12 applications")                           \
    X(pwr, 1559, song_bewilder, 1, "song of the 1081 group")                                        \
    X(pwr, 1560, song_haste, 1, "song of the 1081 group")                                           \
    X(pwr, 1561, song_dirge, 1, "song of the 1081 group: a chosen ability")                         \
    X(pwr, 1565, cf_wide_captivation, 1, "more targets for songs 1083 and 1084")                    \
    X(pwr, 1566, cf_lasting_songs, 1, "songs last longer")                                          \
    X(pwr, 1569, stance_str, 0, "strength of condition 2311")                                       \
    X(pwr, 1570, slow_stance_2, 0, "condition 2311 caps speed (like 1312)")                         \
    X(pwr, 1577, sec_nwpn, 0, "secondary natural weapons: its v")                                   \
    X(pwr, 1580, aoo_many, 0, "attacks of opportunity without limit")                               \
    X(pwr, 1590, cf_deflect_more, 1, "uses of power 355 under hr_dfl_x")                            \
    X(pwr, 1617, ft_broad_study, 1, "a choice power")                                               \
    X(pwr, 1618, ft_quick_gift, 1, "a choice power")                                                \
    X(pwr, 2052, pf_martial, 1, "martial weapon proficiency")                                       \
    X(pwr, 2320, nbr_2320, 0, "position bonus by neighbours")                                       \
    X(pwr, 2400, tr_grab, 1, "grabs: the holder deals damage every round")                          \
    X(pwr, 2401, tr_tail_lash, 1, "an attack beside the hand weapons")                              \
    X(pwr, 2402, tr_rake, 1, "rakes a held foe")                                                    \
    X(pwr, 2447, cf_ever_alert, 1, "never loses dexterity to defence")                              \
    X(pwr, 2468, nwpn_cond, 0, "natural weapon hits give its condition")                            \
    X(pwr, 2804, sec_nwpn_2, 0, "secondary natural weapons: its v (after 1577)")                    \
    X(pwr, 2807, proj_ranged, 0, "ranged attacks with projectile weapons")                          \
    X(pwr, 2808, str_throw, 0, "thrown attack value choice")                                        \
    X(pwr, 2809, wis_melee, 0, "wisdom to melee attacks")                                           \
    X(pwr, 2810, wis_natural, 0, "wisdom to natural attacks")                                       \
    X(pwr, 2900, ord_end_area, 1, "simple action: end an area of handler 80 or 81")

#define OMB_FIXED_CLSS(X)                                                                           \
    X(cls, 1, cls_warrior, 1, "a unit left without a class counts as class 1; look-1 portraits")    \
    X(cls, 2, cls_priest, 1, "its power list is granted again as its level rises; look-2/3 portraits")\
    X(cls, 3, cls_mage, 1, "keeps a familiar of the build's kind; power 419")                       \
    X(cls, 4, cls_cutpurse, 1, "power 418; with class 5 levels decides who may flank (power 340)")  \
    X(cls, 5, cls_berserker, 1, "power 348 by its level (hr_bbn_dr); fury rank 343; powers 344 and 96")\
    X(cls, 6, cls_ascetic, 1, "power 387 by its level, wholeness of body; once left, closed")       \
    X(cls, 7, cls_mystic, 0, "look-2/3 portraits")                                                  \
    X(cls, 8, cls_templar, 1, "charisma times its level; smite damage by level; once left, closed") \
    X(cls, 9, cls_pathfinder, 1, "power 1055 from level 16; half its level to power 1548")          \
    X(cls, 10, cls_wildspeaker, 1, "forms and companions by its level; no metal armour")            \
    X(cls, 11, cls_minstrel, 1, "songs and dispel 1087 by its level; power 1559")                   \
    X(cls, 21, cls_man_at_arms, 1, "follower fighter: fights with the attack pseudo-skill 10002")   \
    X(cls, 23, cls_expert, 1, "professional followers; names a skill title's fallback (d0)")        \
    X(cls, 25, cls_commoner, 1, "civilian followers of level 1 to 3; fallback portrait list")       \
    X(cls, 31, cls_creature, 1, "the unit's own creature type, recorded as 1000 + type")            \
    X(cls, 32, cls_hierophant, 0, "its level raises powers 1202 to 1204 (hr_zaa_xa)")               \
    X(cls, 37, cls_dragon_heir, 0, "dragon ancestry at level 1; difficulty by its level")           \
    X(cls, 38, cls_blade_dancer, 0, "power 1306's armour bonus by its level")                       \
    X(cls, 47, cls_theurge, 0, "other power prerequisite (19, 2811) under hr_zbm_req")              \
    X(cls, 48, cls_elementalist, 0, "element type chosen at level 1")

#define OMB_FIXED_RACES(X)                                                                          \
    X(race, 3, race_elf, 0, "major race of 12")                                                     \
    X(race, 5, race_dwarf, 0, "a version 12 save keeps it; its minor races meet it")                \
    X(race, 10, race_human, 1, "+1 skill point a level; the default follower race")                 \
    X(race, 12, race_wood_elf, 0, "minor race of 3")                                                \
    X(race, 20, race_gnome, 0, "powers 414 and 302; +2 to unsr")                                    \
    X(race, 24, race_hostile_24, 0, "a faction member (-6 to -19)")                                 \
    X(race, 27, race_halfling, 0, "a version 11 save reads it as race 60")                          \
    X(race, 40, race_half_orc, 0, "story character 4001's race")                                    \
    X(race, 104, race_hostile_104, 0, "a faction member (-6 to -19)")                               \
    X(race, 105, race_hostile_105, 0, "a faction member (-6 to -19)")                               \
    X(race, 200, race_martial_200, 0, "without classes 1, 5, 8, 9: power 2052 for the weapon group")\
    X(race, 440, race_bite_s_440, 0, "bites as a small creature (race_bite_s)")                     \
    X(race, 620, race_bite_s_620, 0, "bites as a small creature (race_bite_s)")                     \
    X(race, 640, race_bite_s_640, 0, "bites as a small creature (race_bite_s)")                     \
    X(race, 720, race_bite_s_720, 0, "bites as a small creature (race_bite_s)")                     \
    X(race, 820, race_bite_s_820, 0, "bites as a small creature (race_bite_s)")                     \
    X(race, 840, race_bite_s_840, 0, "bites as a small creature (race_bite_s)")                     \
    X(race, 730, race_bite_730, 0, "bites (race_bite)")                                             \
    X(race, 740, race_bite_740, 0, "bites (race_bite)")                                             \
    X(race, 750, race_bite_750, 0, "bites (race_bite)")

#define OMB_FIXED_MONS(X)                                                                           \
    X(mon, 8, mon_goblin_sneak, 1, "the one group of an encounter whose filling fails")             \
    X(mon, 10, mon_bone_soldier, 0, "the boss of a job when no monster fits the level")

// Every row.
#define OMB_FIXED_IDS(X) \
    OMB_FIXED_CONDS(X) OMB_FIXED_PCONDS(X) OMB_FIXED_PWRS(X) OMB_FIXED_CLSS(X) OMB_FIXED_RACES(X) \
        OMB_FIXED_MONS(X)

// Fixed id: one constant per row, named kind_key (fid::cond_prone).
namespace fid {
#define OMB_FID_CONST(kind, id, key, need, meaning) inline constexpr int32_t kind##_##key = id;
OMB_FIXED_IDS(OMB_FID_CONST)
#undef OMB_FID_CONST
}  // namespace fid
