// Fixed ids: record ids whose meaning the rules fix, named after the bundled record's key.
// The rules code keys on these names; the bundled data keeps each id's meaning (a test holds
// the data to these rows). A mod may put other records on them.
#pragma once

#include <cstdint>

// Fixed id rows, X (kind, id, key, need, meaning):
//   kind    cond (condition record 0-103), pcond (condition made from a power: 1000 + its base
//           power), pwr (power, action, spell or feat record), cls (class), race,
//           mon (monster), unit_tp (unit type of "u_tps"), skl (skill), itm_tpl (item template:
//           1-249 built into the program, others of "itms"), dmg_tp (damage type), trait (unit
//           trait number: no record), tile (local map tile), ltpl (local map template), asub
//           (arena one-off upgrade of "arn_subs_db")
//   key     the bundled record's key ("k"); for pcond the key of the power that makes it; a
//           built-in template's key without its leading "_"; for a row without a record, a name
//   need    1 when built behaviour needs the bundled record, 0 when it only keeps the meaning
//   meaning what the rules do with the id, in a few words
// The rows are one list per kind; tools/scan_rule_ids.py --new lists ids not named here yet.
#define OMB_FIXED_CONDS(X)                                                                          \
    X(cond, 10, burning, 0, "burning: a fire resistance of 100 gives immunity")                     \
    X(cond, 11, acid_dmg, 0, "lasting damage whose value dice follow power 136; never summed")      \
    X(cond, 12, poison, 0, "poisoned: full poison resistance bars it; power 1520 may resist it")      \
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

// Subtract 1000 from an id to find the power behind it: 1343 comes from power 343, and 2311 from
// power 1311. Ids are unique only inside one kind, so the number alone doesn't say which record is
// meant. Condition 1567 is the time stop made by power 567, while power 1567 is a song power in
// the next list; pcond_act_time_stop and pwr_song_trait_2 hold the same value. Row 1140 stands for
// a run of ids, one per ability index, so index 2 gives 1142. Each row but the last needs its
// closing backslash, and a // comment between rows would swallow the rows after it.
#define OMB_FIXED_PCONDS(X)                                                                         \
    X(pcond, 1075, form_1075, 0, "a transformation: takes only the form's t2-8 powers")             \
    X(pcond, 1129, fear_ward_129, 0, "power 129's v to saves against fear")                         \
    X(pcond, 1130, spl_atk_dmg_step3, 0, "attack and damage + caster level / 3 (1-3)")              \
    X(pcond, 1131, spl_deflect_ward, 0, "deflection to armour: min(caster level / 6 + 2, 5)")       \
    X(pcond, 1132, shield_spell, 0, "+4 armour class unless a shield bonus of 4")                   \
    X(pcond, 1133, armour_spell, 0, "+4 armour unless body armour of 4")                            \
    X(pcond, 1134, quick_step, 0, "speed bonus of 6")                                               \
    X(pcond, 1135, first_atk_20, 0, "+20 on the first attack; ends after it")                       \
    X(pcond, 1140, abi_4_0, 0, "+4 to ability 0 (1140 + ability index)")                            \
    X(pcond, 1146, spl_borrowed_vigor, 0, "+1 to attacks; power 146's v to saves against fear")     \
    X(pcond, 1147, might_cl, 0, "strength +2 and caster level +1")                                  \
    X(pcond, 1155, heroism, 0, "+2 to attacks and saves; weaker form of 1175")                      \
    X(pcond, 1158, divine_might, 0, "strength +6 and base attack by level")                         \
    X(pcond, 1159, death_ward, 0, "negative energy immunity")                                       \
    X(pcond, 1175, heroism_g, 0, "+4 to attacks and saves, no fear")                                \
    X(pcond, 1180, tr_frenzy, 0, "frenzy: -4 armour, -10 reflex, attacks the nearest")              \
    X(pcond, 1181, spl_ward_8, 0, "+8 defence against spells")                                      \
    X(pcond, 1283, tr_wounded_fury, 0, "wounded fury: hurt below the maximum")                      \
    X(pcond, 1284, tr_deep_fury, 0, "deep fury: hurt to half; stronger form of 1283")               \
    X(pcond, 1326, rnd_move, 0, "moves at random; its sprite is misc/polym")                        \
    X(pcond, 1329, atk_nearest, 0, "attacks the nearest other unit")                                \
    X(pcond, 1330, atk_own_side, 0, "attacks its own side; sides are reversed")                     \
    X(pcond, 1343, cf_fury, 0, "battle fury: strength, constitution and will bonus")                \
    X(pcond, 1350, act_open_guard, 1, "open to its giver's melee; ends when the giver falls")       \
    X(pcond, 1394, cf_still_palm, 1, "the mark that action 422 ends")                               \
    X(pcond, 1451, feeble_mind, 0, "intelligence and charisma become 1")                            \
    X(pcond, 1456, fear_ward_456, 0, "+1 to attacks; power 456's v to saves against fear")          \
    X(pcond, 1457, atk_pen_1, 0, "-1 to attacks")                                                   \
    X(pcond, 1459, trip_on_add, 0, "on being given: prone (55) from its giver")                     \
    X(pcond, 1460, lesser_fury, 0, "strength and constitution +2, -2 armour, +1 will")              \
    X(pcond, 1461, spl_bright_hope, 0, "+2 to attacks, damage and saves")                           \
    X(pcond, 1462, despair, 0, "-2 to attacks, damage and saves")                                   \
    X(pcond, 1465, tr_stench, 1, "aura: sickens the units within 2")                                \
    X(pcond, 1466, tr_stench_cloud, 1, "names the stench aura's log line")                          \
    X(pcond, 1470, quickened, 0, "+1 armour, reflex and attacks, faster")                           \
    X(pcond, 1471, slowed_1, 0, "-1 armour, reflex and attacks unless free to move")                \
    X(pcond, 1474, transformed, 0, "physical abilities +4, armour +4, every weapon known")          \
    X(pcond, 1475, beast_form, 0, "strength +6, fights with natural weapons, spell failure 50")     \
    X(pcond, 1476, disrupt_hit, 0, "melee hits destroy by the source's caster level")               \
    X(pcond, 1477, area_no_raise, 0, "-1 to attacks, damage and defence")                           \
    X(pcond, 1478, area_raise_2, 0, "+1 to attacks, damage and defence")                            \
    X(pcond, 1485, ft_poison_ward, 0, "immune to poison (damage type 10)")                          \
    X(pcond, 1486, poison_ward_2, 0, "immune to poison (damage type 10), like power 391")           \
    X(pcond, 1491, act_tether, 0, "shares its pain with the giver while in range of power 491")     \
    X(pcond, 1492, spl_bark_hide, 0, "pool of 10 x caster level absorbing ranged weapon damage")    \
    X(pcond, 1493, pool_1493, 0, "pool of 10 x caster level absorbing weapon damage")               \
    X(pcond, 1494, spl_elem_resist, 1, "absorbs 10 x cl_step4 of each energy hit")                  \
    X(pcond, 1495, spl_elem_ward, 1, "pool of 12 x caster level absorbing energy")                  \
    X(pcond, 1496, sr_1496, 0, "spell resistance at least its value")                               \
    X(pcond, 1498, trait_ward, 0, "adds trait 2")                                                   \
    X(pcond, 1499, tr_free_move, 0, "free movement: grips and slowing flags do not hold")           \
    X(pcond, 1508, miss_ranged, 0, "concealment against ranged and reaching attacks")               \
    X(pcond, 1510, miss_1510, 0, "concealment: its value is the miss chance")                       \
    X(pcond, 1511, miss_1511, 0, "concealment: its value is the miss chance")                       \
    X(pcond, 1559, area_559, 0, "-10 will after leaving the area of power 559")                     \
    X(pcond, 1567, act_time_stop, 1, "time stop: turn after turn, one holder at a time")            \
    X(pcond, 2311, stance_1311, 0, "holds its ground: no moving, +4 defence under hr_zdd_def")      \
    X(pcond, 2404, fav_wpn_1404, 0, "favoured weapon held ready: +1 attack, +2 damage")             \
    X(pcond, 3811, expertise, 0, "trades attack (up to 5) for armour class")

// Powers 200 to 259 are five runs of twelve, one power per damage type: pass from 200, immune from
// 212, absorb from 224, half from 236 and vulnerable from 248. Types 8 and 9 have no power here,
// so a type up to 7 sits at start + type - 1 and a type from 10 at start + type - 3. Fire (4) is
// absorbed by 224 + 3 = 227, and poison (10) is a weakness under 248 + 7 = 255. Darkvision runs
// the same way: 2000 + n sees 6 x (n + 1), so 2004 gives 30. Row order has no effect on the
// constants; 432 stands before 422.
#define OMB_FIXED_PWRS(X)                                                                           \
    X(pwr, 1, ord_move, 1, "simple action: move")                                                   \
    X(pwr, 2, atk_melee, 1, "default melee attack")                                                 \
    X(pwr, 3, atk_ranged, 1, "default ranged attack")                                               \
    X(pwr, 4, ord_swap_wpns, 1, "simple action: change weapons")                                    \
    X(pwr, 5, ord_use_itm, 1, "simple action: use an item")                                         \
    X(pwr, 6, ord_delay, 1, "simple action: delay the turn")                                        \
    X(pwr, 8, act_stand_up, 0, "stands up from prone (condition 55); the planner's first choice")   \
    X(pwr, 9, act_wake_ally, 0, "wakes a sleeping ally (condition 65) next to the unit")            \
    X(pwr, 10, ord_end_turn, 1, "simple action: end the turn")                                      \
    X(pwr, 11, init_v, 0, "+ its v to initiative")                                                  \
    X(pwr, 12, quick_draw, 0, "action 4 costs a free action")                                       \
    X(pwr, 13, ft_hardy, 1, "more hit points per level; refused to minions")                        \
    X(pwr, 14, ft_v, 0, "fortitude + its v")                                                        \
    X(pwr, 15, rf_v, 0, "reflex + its v")                                                           \
    X(pwr, 16, wl_v, 0, "will + its v")                                                             \
    X(pwr, 18, dodge_18, 0, "+1 to armour and touch class with the dexterity bonus")                \
    X(pwr, 19, mobility, 0, "+4 defence against attacks of opportunity provoked by moving")         \
    X(pwr, 20, pf_tpl_236, 0, "with 2052: proficient with item template 236")                       \
    X(pwr, 21, pf_tpl_238, 0, "with 2052: proficient with item template 238")                       \
    X(pwr, 29, pf_simple, 1, "simple weapon proficiency")                                           \
    X(pwr, 30, wpn_atk_1, 0, "+ its v to attacks with proficient weapons")                          \
    X(pwr, 31, wpn_atk_2, 0, "+ its v to attacks with proficient weapons (after 30)")               \
    X(pwr, 32, wpn_dmg_1, 0, "+ its v x m damage with proficient weapons")                          \
    X(pwr, 33, wpn_dmg_2, 0, "+ its v x m damage with proficient weapons (after 32)")               \
    X(pwr, 34, keen_34, 0, "threat range 2")                                                        \
    X(pwr, 37, crit_bleed, 0, "critical slashing or piercing: bleeding 5 x m")                      \
    X(pwr, 38, crit_bleed_2, 0, "critical slashing or piercing: bleeding 10 x m")                   \
    X(pwr, 39, crit_petrify, 0, "critical blunt: petrified")                                        \
    X(pwr, 40, crit_paralyse, 0, "critical blunt: paralysed")                                       \
    X(pwr, 41, crit_knock_out, 0, "critical blunt: unconscious")                                    \
    X(pwr, 42, crit_two, 0, "the second critical condition also applies")                           \
    X(pwr, 45, shd_bns_1, 0, "+1 to a shield's armour bonus")                                       \
    X(pwr, 46, shd_bns_2, 0, "+2 to a shield's armour bonus")                                       \
    X(pwr, 47, pf_light_armour, 1, "armour proficiency of armour group 1")                          \
    X(pwr, 48, pf_medium_armour, 1, "armour proficiency of armour group 2")                         \
    X(pwr, 49, pf_heavy_armour, 1, "armour proficiency of the other armour groups")                 \
    X(pwr, 50, pwr_atk_melee, 1, "turns a sure melee hit's spare margin into damage")               \
    X(pwr, 51, cleave, 0, "a melee kill lets it strike another adjacent foe once a turn")           \
    X(pwr, 52, cleave_more, 0, "cleaves again after each kill (with 51)")                           \
    X(pwr, 53, cleave_prone, 0, "knocking a foe prone also allows a cleave")                        \
    X(pwr, 54, act_54, 0, "single-attack action; uses by level; cost 2 eased by power 55")          \
    X(pwr, 55, ease_54, 0, "action 54 keeps its cost")                                              \
    X(pwr, 56, aoe_two_more, 0, "two-target actions (aoe -5) reach three")                          \
    X(pwr, 57, act_57, 0, "single-attack action; uses by level; costs 3 with power 1409")           \
    X(pwr, 59, act_59, 0, "default melee action with power 2813's or 60's damage multiplier")       \
    X(pwr, 60, dmg_mult_59, 0, "damage multiplier of action 59")                                    \
    X(pwr, 61, charge_2, 0, "a charge gives +2 attack and +2 F damage")                             \
    X(pwr, 62, charge_4, 0, "improves a charge: +4 attack and +4 F damage")                         \
    X(pwr, 63, dodge_63, 0, "keeps dexterity to defence; more attacks of opportunity")              \
    X(pwr, 64, ft_64, 0, "a feat monsters take when the second ability exceeds the first")          \
    X(pwr, 65, ft_two_wpn, 1, "two-weapon fighting")                                                \
    X(pwr, 66, tw_xatk_1, 0, "one more off-hand attack on a full attack")                           \
    X(pwr, 67, tw_xatk_2, 0, "a second extra off-hand attack")                                      \
    X(pwr, 68, tw_xatk_3, 0, "a third extra off-hand attack")                                       \
    X(pwr, 69, tw_def, 0, "+1 armour class with a second weapon")                                   \
    X(pwr, 70, tw_def_2, 0, "+2 armour class with a second weapon")                                 \
    X(pwr, 71, off_hand_str, 0, "full strength to an off-hand melee weapon")                        \
    X(pwr, 72, rend, 0, "two hits on one target in an action rend it once: F d10")                  \
    X(pwr, 73, one_hand_dmg, 0, "+2m damage with the main weapon alone")                            \
    X(pwr, 74, one_hand_dmg_2, 0, "+4m damage with the main weapon alone")                          \
    X(pwr, 75, knock_down, 0, "knock-down chance of its v")                                         \
    X(pwr, 76, knock_down_2, 0, "knock-down chance of its v (before power 75)")                     \
    X(pwr, 77, one_hand_atk, 0, "+1 attack with the main weapon alone")                             \
    X(pwr, 78, shd_bash, 0, "starting gear with a shield")                                          \
    X(pwr, 79, shot_in_melee, 0, "no -4 for shooting at a target in melee")                         \
    X(pwr, 80, ignore_conc_50, 0, "ignores cover and concealment below 50")                         \
    X(pwr, 81, act_rapid_shot, 0, "ranged full attack with one extra attack; not planned by the AI")\
    X(pwr, 82, ease_81, 0, "action 81 keeps its cost")                                              \
    X(pwr, 84, act_84, 0, "single-attack action; uses by level; cost 2 eased by power 85")          \
    X(pwr, 85, ease_84, 0, "action 84 keeps its cost")                                              \
    X(pwr, 86, act_86, 0, "single-attack action; uses by level; cost 2 eased by power 87")          \
    X(pwr, 87, ease_86, 0, "action 86 keeps its cost")                                              \
    X(pwr, 88, pwr_atk_ranged, 1, "turns a sure ranged hit's spare margin into damage")             \
    X(pwr, 89, xbow_dmg, 0, "+2m damage with crossbows")                                            \
    X(pwr, 90, wis_throw, 0, "wisdom to thrown attacks")                                            \
    X(pwr, 92, mnv_trip, 0, "manoeuvre: trip; its own reach; refused on a prone target")            \
    X(pwr, 93, mnv_trip_imp, 0, "improved trip: +2, no provoking")                                  \
    X(pwr, 94, mnv_trip_gr, 0, "greater trip: +2 more")                                             \
    X(pwr, 95, mnv_95, 0, "manoeuvre that also names the grip condition 58")                        \
    X(pwr, 96, fury_tier_2, 0, "fury value, second of 1534, 96, 344; class-5 level 20")             \
    X(pwr, 97, mnv_95_imp, 0, "improved manoeuvre 95: +2, no provoking")                            \
    X(pwr, 98, tr_crushing_hold, 1, "strikes again at a held foe; greater feat of 95")           \
    X(pwr, 99, mnv_99, 0, "manoeuvre 99: -4 against a prone target; not while in stance 2311")      \
    X(pwr, 100, mnv_99_imp, 0, "improved manoeuvre 99")                                             \
    X(pwr, 101, mnv_99_gr, 0, "greater manoeuvre 99")                                               \
    X(pwr, 102, mnv_102, 0, "manoeuvre 102; not while in stance 2311")                              \
    X(pwr, 103, mnv_102_imp, 0, "improved manoeuvre 102")                                           \
    X(pwr, 104, mnv_102_gr, 0, "greater manoeuvre 102")                                             \
    X(pwr, 105, mnv_105, 0, "manoeuvre 105; not while in stance 2311")                              \
    X(pwr, 106, mnv_105_imp, 0, "improved manoeuvre 105")                                           \
    X(pwr, 107, mnv_105_gr, 0, "greater manoeuvre 105: a felled target provokes")                   \
    X(pwr, 108, dex_natural, 0, "dexterity to natural attacks")                                     \
    X(pwr, 109, unarmed_ok, 0, "fights unarmed as with natural weapons")                            \
    X(pwr, 111, cmp_str_con, 1, "companions get +4 strength and constitution")                      \
    X(pwr, 116, conc_4, 0, "+4 to concentration checks")                                            \
    X(pwr, 117, skl_119_v, 0, "+ its v to drv[119]")                                                \
    X(pwr, 118, skl_119_v2, 0, "+ its v to drv[119] (after 117)")                                   \
    X(pwr, 119, cha_bns_1, 0, "+1 to a charisma-based value")                                       \
    X(pwr, 120, cha_bns_2, 0, "+2 to a charisma-based value")                                       \
    X(pwr, 121, turn_more, 0, "4 more uses of action 327 per time taken")                           \
    X(pwr, 122, act_122, 0, "action refused on a target with condition 1132")                       \
    X(pwr, 124, area_fire, 0, "burning area: d8 fire, spreads; trait 12 and power 305 are immune")  \
    X(pwr, 125, summon_one, 1, "summons one creature and keeps only the newest")                    \
    X(pwr, 126, spl_mend, 1, "heals: starting potions, left out of the potion draws")               \
    X(pwr, 127, helpful_hostile_127, 0, "a helpful action counted as hostile")                      \
    X(pwr, 129, fear_ward_129, 0, "its v to saves against fear under condition 1129")               \
    X(pwr, 130, spl_atk_dmg_step3, 0, "condition 1130: attack and damage + caster level / 3 (1-3)") \
    X(pwr, 131, spl_deflect_ward, 1, "deflection bonus: its potion's strength is the bonus (1131)") \
    X(pwr, 136, acid_lasting, 0, "lasting damage whose dice scale condition 11")                    \
    X(pwr, 137, area_web, 0, "web area: trait 11 and condition 1499 pass; like 323")                \
    X(pwr, 146, spl_borrowed_vigor, 1, "temporary hit points (condition 15)")                       \
    X(pwr, 147, self_1147, 0, "gives its user condition 1147")                                      \
    X(pwr, 150, act_animate_dead, 1, "raises a fallen unit as a new creature")                      \
    X(pwr, 151, area_clear, 0, "clears one cell of a lasting area")                                 \
    X(pwr, 153, tgt_type1_153, 0, "only creatures of type 1 are its targets")                       \
    X(pwr, 154, act_undead_154, 0, "undead only; one without intelligence: no roll")               \
    X(pwr, 155, start_potion_155, 0, "a starting potion")                                           \
    X(pwr, 156, roll_156, 0, "rolls though it has no attack kind or defence")                       \
    X(pwr, 162, teleport_rnd, 0, "teleports to a random cell within 4")                             \
    X(pwr, 163, help_163, 0, "help action of the planner")                                          \
    X(pwr, 164, helpful_hostile_164, 0, "a helpful action counted as hostile")                      \
    X(pwr, 165, spl_call_back, 1, "calls back the fallen; dropped at high difficulty")              \
    X(pwr, 167, act_chain, 0, "chains to a second target for half damage")                          \
    X(pwr, 168, roll_168, 0, "rolls though it has no attack kind or defence")                       \
    X(pwr, 177, tgt_type1_177, 0, "only creatures of type 1 are its targets")                       \
    X(pwr, 178, area_178, 0, "area that power 2469 protects from")                                  \
    X(pwr, 179, slay_low_179, 0, "targets at most 150 hit points or a fifth of their maximum")      \
    X(pwr, 184, slay_low_184, 0, "targets at most 100 hit points or a tenth of their maximum")      \
    X(pwr, 186, dr_2, 0, "damage reduction 2 x M")                                                  \
    X(pwr, 187, dr_5, 0, "damage reduction 5 x M")                                                  \
    X(pwr, 188, dr_10, 0, "damage reduction 10 x M")                                                \
    X(pwr, 189, hard_2, 0, "hardness 2 x M")                                                        \
    X(pwr, 190, hard_5, 0, "hardness 5 x M")                                                        \
    X(pwr, 191, hard_10, 0, "hardness 10 x M")                                                      \
    X(pwr, 192, sr_2, 0, "spell resistance + 2")                                                    \
    X(pwr, 193, sr_5, 0, "spell resistance + 5")                                                    \
    X(pwr, 194, sr_10, 0, "spell resistance + 10")                                                  \
    X(pwr, 195, sr_bns_2, 0, "spell resistance + 2 (adds up with 196, 197)")                        \
    X(pwr, 196, sr_bns_4, 0, "spell resistance + 4")                                                \
    X(pwr, 197, sr_bns_8, 0, "spell resistance + 8")                                                \
    X(pwr, 198, dr_pass_mat_8, 0, "reduction passed by material 8")                                 \
    X(pwr, 199, dr_pass_mat_10, 0, "reduction passed by material 10")                               \
    X(pwr, 200, dt_pass_slash, 1, "damage of type 1 passes physical damage reduction")              \
    X(pwr, 201, dt_pass_pierce, 1, "damage of type 2 passes physical damage reduction")             \
    X(pwr, 202, dt_pass_blunt, 1, "damage of type 3 passes physical damage reduction")              \
    X(pwr, 203, dt_pass_fire, 1, "damage of type 4 passes physical damage reduction")               \
    X(pwr, 204, dt_pass_cold, 1, "damage of type 5 passes physical damage reduction")               \
    X(pwr, 205, dt_pass_litn, 1, "damage of type 6 passes physical damage reduction")               \
    X(pwr, 206, dt_pass_acid, 1, "damage of type 7 passes physical damage reduction")               \
    X(pwr, 207, dt_pass_tox, 1, "damage of type 10 passes physical damage reduction")               \
    X(pwr, 208, dt_pass_rpr, 1, "damage of type 11 passes physical damage reduction")               \
    X(pwr, 209, dt_pass_pe, 1, "damage of type 12 passes physical damage reduction")                \
    X(pwr, 210, dt_pass_ne, 1, "damage of type 13 passes physical damage reduction")                \
    X(pwr, 211, dt_pass_void, 1, "damage of type 14 passes physical damage reduction")              \
    X(pwr, 212, dt_imm_slash, 1, "resistance 100 to damage type 1")                                 \
    X(pwr, 213, dt_imm_pierce, 1, "resistance 100 to damage type 2")                                \
    X(pwr, 214, dt_imm_blunt, 1, "resistance 100 to damage type 3")                                 \
    X(pwr, 215, dt_imm_fire, 1, "resistance 100 to damage type 4")                                  \
    X(pwr, 216, dt_imm_cold, 1, "resistance 100 to damage type 5")                                  \
    X(pwr, 217, dt_imm_litn, 1, "resistance 100 to damage type 6")                                  \
    X(pwr, 218, dt_imm_acid, 1, "resistance 100 to damage type 7")                                  \
    X(pwr, 219, dt_imm_tox, 1, "resistance 100 to damage type 10")                                  \
    X(pwr, 220, dt_imm_rpr, 1, "resistance 100 to damage type 11")                                  \
    X(pwr, 221, dt_imm_pe, 1, "resistance 100 to damage type 12")                                   \
    X(pwr, 222, dt_imm_ne, 1, "resistance 100 to damage type 13")                                   \
    X(pwr, 223, dt_imm_void, 1, "resistance 100 to damage type 14")                                 \
    X(pwr, 224, dt_absorb_slash, 1, "damage type 1 heals (resistance 200)")                         \
    X(pwr, 225, dt_absorb_pierce, 1, "damage type 2 heals (resistance 200)")                        \
    X(pwr, 226, dt_absorb_blunt, 1, "damage type 3 heals (resistance 200)")                         \
    X(pwr, 227, dt_absorb_fire, 1, "damage type 4 heals (resistance 200)")                          \
    X(pwr, 228, dt_absorb_cold, 1, "damage type 5 heals (resistance 200)")                          \
    X(pwr, 229, dt_absorb_litn, 1, "damage type 6 heals (resistance 200)")                          \
    X(pwr, 230, dt_absorb_acid, 1, "damage type 7 heals (resistance 200)")                          \
    X(pwr, 231, dt_absorb_tox, 1, "damage type 10 heals (resistance 200)")                          \
    X(pwr, 232, dt_absorb_rpr, 1, "damage type 11 heals (resistance 200)")                          \
    X(pwr, 233, dt_absorb_pe, 1, "damage type 12 heals (resistance 200)")                           \
    X(pwr, 234, dt_absorb_ne, 1, "damage type 13 heals (resistance 200)")                           \
    X(pwr, 235, dt_absorb_void, 1, "damage type 14 heals (resistance 200)")                         \
    X(pwr, 236, dt_half_slash, 1, "resistance at least 50 to damage type 1")                        \
    X(pwr, 237, dt_half_pierce, 1, "resistance at least 50 to damage type 2")                       \
    X(pwr, 238, dt_half_blunt, 1, "resistance at least 50 to damage type 3")                        \
    X(pwr, 239, dt_half_fire, 1, "resistance at least 50 to damage type 4")                         \
    X(pwr, 240, dt_half_cold, 1, "resistance at least 50 to damage type 5")                         \
    X(pwr, 241, dt_half_litn, 1, "resistance at least 50 to damage type 6")                         \
    X(pwr, 242, dt_half_acid, 1, "resistance at least 50 to damage type 7")                         \
    X(pwr, 243, dt_half_tox, 1, "resistance 50 to damage type 10; old saves drop it (upgrade 15)")  \
    X(pwr, 244, dt_half_rpr, 1, "resistance at least 50 to damage type 11")                         \
    X(pwr, 245, dt_half_pe, 1, "resistance at least 50 to damage type 12")                          \
    X(pwr, 246, dt_half_ne, 1, "resistance at least 50 to damage type 13")                          \
    X(pwr, 247, dt_half_void, 1, "resistance at least 50 to damage type 14")                        \
    X(pwr, 248, dt_vuln_slash, 1, "vulnerable to damage type 1")                                    \
    X(pwr, 249, dt_vuln_pierce, 1, "vulnerable to damage type 2")                                   \
    X(pwr, 250, dt_vuln_blunt, 1, "vulnerable to damage type 3")                                    \
    X(pwr, 251, dt_vuln_fire, 1, "vulnerable to damage type 4")                                     \
    X(pwr, 252, dt_vuln_cold, 1, "vulnerable to damage type 5")                                     \
    X(pwr, 253, dt_vuln_litn, 1, "vulnerable to damage type 6")                                     \
    X(pwr, 254, dt_vuln_acid, 1, "vulnerable to damage type 7")                                     \
    X(pwr, 255, dt_vuln_tox, 1, "vulnerable to damage type 10")                                     \
    X(pwr, 256, dt_vuln_rpr, 1, "vulnerable to damage type 11")                                     \
    X(pwr, 257, dt_vuln_pe, 1, "vulnerable to damage type 12")                                      \
    X(pwr, 258, dt_vuln_ne, 1, "vulnerable to damage type 13")                                      \
    X(pwr, 259, dt_vuln_void, 1, "vulnerable to damage type 14")                                    \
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
    X(pwr, 277, teamwork_atk, 0, "allies with it beside the target give +1 each")                   \
    X(pwr, 278, teamwork_dmg, 0, "two allies with it beside the target: +5 F damage")               \
    X(pwr, 279, rend_279, 0, "extra 2F d6 damage once an action on attack kinds 2 and 7")           \
    X(pwr, 280, rend_ally, 0, "an ally with it makes power 279's damage come at once")              \
    X(pwr, 281, hurt_foe_1, 0, "+1 and +2 F against a target at half its hit points")               \
    X(pwr, 282, hurt_foe_2, 0, "+2 and +5 F against a target at half its hit points")               \
    X(pwr, 283, tr_wounded_fury, 1, "below its maximum hit points: condition 1283")                 \
    X(pwr, 284, tr_deep_fury, 1, "at half its hit points: condition 1284")                          \
    X(pwr, 286, rnd_dmg_type, 0, "a random damage type to ranged attacks")                          \
    X(pwr, 287, tox_charm, 0, "its attacks give condition 12")                                      \
    X(pwr, 288, tox_sleep, 0, "sleep poison: its attacks give condition 62")                        \
    X(pwr, 289, trip_hit, 0, "its attacks knock prone")                                             \
    X(pwr, 290, charge_trip, 0, "a charge deals +5 F and knocks prone")                             \
    X(pwr, 291, charge_push, 0, "a charge deals +10 F and knocks back")                             \
    X(pwr, 292, tr_squeeze, 1, "grip power: 5 damage to a held foe every round")                    \
    X(pwr, 293, tr_crush, 1, "grip power: 10 damage to a held foe every round")                     \
    X(pwr, 294, tr_choke, 1, "grip power: 5 damage to a held foe every round")                      \
    X(pwr, 295, tr_constrict, 1, "grip power: 10 damage to a held foe every round")                 \
    X(pwr, 296, tr_blood_drain, 1, "drinks the blood of a held foe and heals")                      \
    X(pwr, 297, fall_effect, 1, "its fall affects the units next to it")                            \
    X(pwr, 298, multi_shot, 0, "more copies of a weapon attack")                                    \
    X(pwr, 299, pack_299, 0, "+2 armour and reflex beside allies with the power")                   \
    X(pwr, 300, pack_300, 0, "+2 or +4 armour and reflex by units around")                          \
    X(pwr, 301, race_old_301, 0, "+2 against attacks of opportunity; old saves drop it")            \
    X(pwr, 302, shift_hard, 0, "the other movement routine under hr_shift_hard")                    \
    X(pwr, 303, move_no_aoo, 0, "moving (action 1) never provokes")                                 \
    X(pwr, 304, imx_web, 0, "adds trait 11 (webs do not hold)")                                     \
    X(pwr, 305, fire_area_imm, 0, "immune to burning areas of power 124")                           \
    X(pwr, 306, trait_6, 0, "adds trait 6")                                                         \
    X(pwr, 307, tr_ponderous, 1, "at most three action points a turn")                              \
    X(pwr, 308, imm_sleep, 0, "immune to sleep (condition 65)")                                     \
    X(pwr, 309, cast_cha, 0, "casts with charisma")                                                 \
    X(pwr, 310, cast_con, 0, "casts with constitution")                                             \
    X(pwr, 311, helpless_dmg, 0, "+10 F damage against a helpless target")                          \
    X(pwr, 312, hp_cha, 0, "charisma instead of constitution to hit points")                        \
    X(pwr, 313, hp_str, 0, "half strength to hit points")                                           \
    X(pwr, 314, minion, 0, "a minion")                                                              \
    X(pwr, 316, swarm, 1, "touching units with it deal damage by group size each turn")             \
    X(pwr, 318, act_tox, 0, "its sound is dt_tox")                                                  \
    X(pwr, 322, help_322, 0, "help action of the planner")                                          \
    X(pwr, 323, act_web, 0, "web area (sound pwr_web); counts as 137")                              \
    X(pwr, 324, act_shield_324, 0, "needs a shield in the off hand")                                \
    X(pwr, 325, act_ram, 0, "its sound is cm_ram")                                                  \
    X(pwr, 327, act_turn_ud, 0, "turns or destroys the undead; uses by charisma and power 121")     \
    X(pwr, 333, summon_two, 1, "summons two and dismisses the older ones")                          \
    X(pwr, 334, cf_sneak, 1, "sneak attack dice")                                                   \
    X(pwr, 335, sneak_str_dmg, 0, "sneak attacks deal strength damage 2")                           \
    X(pwr, 336, aoo_spells, 0, "attacks of opportunity against provoking spells and moves")         \
    X(pwr, 337, cf_evasion, 1, "a saved reflex save in light armour takes no damage")               \
    X(pwr, 338, cf_evasion_2, 1, "a failed reflex save in light armour takes half damage")          \
    X(pwr, 339, keeps_dex, 0, "keeps dexterity to defence when surprised")                          \
    X(pwr, 340, no_flank, 0, "cannot be flanked except by a much higher class-4 level")             \
    X(pwr, 341, roll_with_blow, 0, "a hit that would drop it is halved once per battle")            \
    X(pwr, 342, ft_second_will, 1, "a new save one round after a re-savable condition")             \
    X(pwr, 343, cf_fury, 1, "battle fury; 2 more uses under hr_rage")                               \
    X(pwr, 344, fury_tier_1, 0, "fury value, third of 1534, 96, 344; class-5 level 11")             \
    X(pwr, 345, fury_fear_ward, 0, "+4 more to saves against fear during the fury")                 \
    X(pwr, 346, tireless_fury, 0, "no fatigue after the fury")                                      \
    X(pwr, 347, light_amr_2, 0, "+2 in light armour and load")                                      \
    X(pwr, 348, cf_thick_hide, 1, "damage reduction by class-5 level under hr_bbn_dr")              \
    X(pwr, 349, act_349, 0, "lengthens its conditions by the roll's margin / 5")                    \
    X(pwr, 350, act_open_guard, 1, "costs a move action with power 354")                            \
    X(pwr, 351, act_treat, 0, "treats a hurt target once a battle")                                 \
    X(pwr, 354, quick_guard, 0, "action 350 costs 2")                                               \
    X(pwr, 355, cf_deflect, 1, "deflects missiles while uses are left")                             \
    X(pwr, 356, catch_missile, 0, "catches deflected missiles and throws them back")                \
    X(pwr, 357, stun_fist, 0, "unarmed hit stuns (condition 60)")                                   \
    X(pwr, 358, stun_dc_2, 0, "+2 to the stunning difficulty per time taken")                       \
    X(pwr, 359, crit_d6, 0, "more d6 on critical melee hits")                                       \
    X(pwr, 360, sneak_dice, 0, "sneak attack dice (counted with 334)")                              \
    X(pwr, 361, act_361, 0, "frightens the enemies by skill 20")                                    \
    X(pwr, 382, cf_open_hand, 1, "unarmed attacks grow with the class level")                       \
    X(pwr, 383, atk_unarmed_383, 0, "default unarmed attack of class 6; its own reach")             \
    X(pwr, 384, cf_inner_poise, 1, "wisdom to armour class")                                        \
    X(pwr, 385, fast_move, 0, "faster without armour and load")                                     \
    X(pwr, 386, fear_ward_386, 0, "counts for the fear-save bonus like 308")                        \
    X(pwr, 387, cf_spirit_fist, 1, "unarmed blows pass more reductions")                            \
    X(pwr, 388, slow_fall, 0, "falls take less damage")                                             \
    X(pwr, 389, trait_3, 0, "adds a trait (like 1022 and 1520)")                                    \
    X(pwr, 390, cf_mend_body, 1, "heals itself, at most its missing hit points")                    \
    X(pwr, 391, poison_imm, 0, "immune to poison (damage type 10)")                                 \
    X(pwr, 392, teleport_392, 0, "teleports to a chosen cell")                                      \
    X(pwr, 393, cf_mind_magic, 1, "permanent spell resistance by level")                            \
    X(pwr, 394, cf_still_palm, 1, "a deadly touch; 3 uses under hr_quivering_palm")                 \
    X(pwr, 397, uses_back_397, 0, "its condition gives unused rounds back as uses")                 \
    X(pwr, 398, cf_body_stone, 1, "damage reduction by class level under hr_mnk_dr")                \
    X(pwr, 414, race_20_414, 0, "given to race 20 by the save upgrade")                             \
    X(pwr, 418, cls_4_418, 0, "given to class-4 units by the save upgrade")                         \
    X(pwr, 419, cls_3_419, 0, "given to class-3 units by the save upgrade")                         \
    X(pwr, 420, known_by_all, 0, "counts as known by every unit; never stored")                     \
    X(pwr, 421, atk_unarmed_421, 0, "default unarmed attack of class 6; its own reach")             \
    X(pwr, 432, act_432, 0, "+3 against metal armour, monsters 113-115 and condition 1475")     \
    X(pwr, 422, act_still_palm_end, 0, "ends 1394: fortitude against class-6 level")                \
    X(pwr, 423, ord_end_state, 1, "simple action: end a condition of _conds_end_act")               \
    X(pwr, 424, ord_end_spell, 1, "simple action: end a condition of _conds_end_spl")               \
    X(pwr, 426, dmg_cl_426, 0, "one die of 2 more above caster level 11")                           \
    X(pwr, 433, roll_433, 0, "rolls though it has no attack kind or defence")                       \
    X(pwr, 438, roll_438, 0, "rolls though it has no attack kind or defence")                       \
    X(pwr, 439, act_439, 0, "gives its user temporary hit points from the damage")                  \
    X(pwr, 444, fort_any_444, 0, "rolls against fortitude even without a constitution score")       \
    X(pwr, 445, act_no_tr3_445, 0, "never targets a unit of trait 3")                               \
    X(pwr, 446, act_no_tr3_446, 0, "never targets a unit of trait 3")                               \
    X(pwr, 449, act_449, 0, "defended by the handler-50 bonus")                                     \
    X(pwr, 451, act_451, 0, "-4 against a target with an arcane class")                             \
    X(pwr, 454, tgt_type1_454, 0, "only creatures of type 1 are its targets")                       \
    X(pwr, 456, fear_ward_456, 0, "its v to saves against fear under condition 1456")               \
    X(pwr, 457, fear_ward_457, 0, "its v to saves against fear under condition 1457")               \
    X(pwr, 459, act_459, 0, "+4 when the creature types differ")                                    \
    X(pwr, 461, spl_bright_hope, 1, "its potion has the fixed price 1050; gives condition 1461")    \
    X(pwr, 463, slay_low_463, 0, "targets at most 200 hit points or a quarter of their maximum")    \
    X(pwr, 468, act_468, 0, "refused on a target with condition 22")                                \
    X(pwr, 477, area_no_raise, 0, "area: the dead cannot be raised; -3 against turning")            \
    X(pwr, 478, area_raise_2, 0, "area: raising makes two; +3 against turning")                     \
    X(pwr, 482, restore_lesser, 0, "exhausted becomes fatigued")                                    \
    X(pwr, 483, restore, 0, "ends the restoration conditions")                                      \
    X(pwr, 484, restore_greater, 0, "ends the greater restoration drains; own sound")               \
    X(pwr, 491, act_tether, 1, "keeps condition 1491 in its range")                                 \
    X(pwr, 492, spl_bark_hide, 1, "damage reduction by strength")                                   \
    X(pwr, 494, spl_elem_resist, 1, "resistance to a chosen damage type 4-8")                       \
    X(pwr, 495, spl_elem_ward, 1, "absorbs a chosen damage type 4-8")                               \
    X(pwr, 500, banish_500, 0, "banishes a summoned creature")                                      \
    X(pwr, 501, banish_501, 0, "banishes a summoned creature")                                      \
    X(pwr, 523, obj_523, 0, "battlefield object: cell bit 2")                                       \
    X(pwr, 524, obj_dark_524, 0, "battlefield object: darkness that light spells pierce")           \
    X(pwr, 525, obj_525, 0, "battlefield object: cancels power 524")                                \
    X(pwr, 526, obj_dark_526, 0, "battlefield object: darkness light spells do not pierce")         \
    X(pwr, 559, area_559, 0, "area a unit that resists once is immune to")                          \
    X(pwr, 562, cl_src_562, 0, "its level is its source unit's caster level")                       \
    X(pwr, 563, act_linger, 1, "its icon shows on periodic conditions")                             \
    X(pwr, 567, act_time_stop, 1, "time stop: condition 1567; no roll against its caster")          \
    X(pwr, 581, help_581, 0, "help action of the planner")                                          \
    X(pwr, 582, nonlethal_582, 0, "helpful, counted as hostile; its damage is nonlethal")           \
    X(pwr, 583, help_583, 0, "help action of the planner")                                          \
    X(pwr, 584, nonlethal_584, 0, "helpful, counted as hostile; its damage is nonlethal")           \
    X(pwr, 597, obj_light_597, 0, "battlefield object: the wandering light")                        \
    X(pwr, 598, obj_598, 0, "battlefield object; its condition bars rolls")                         \
    X(pwr, 599, obj_599, 0, "battlefield object")                                                   \
    X(pwr, 610, dispel, 0, "dispels by the caster level")                                           \
    X(pwr, 1009, rank_1009, 0, "rank set by class-8 level (save upgrade)")                          \
    X(pwr, 1020, cf_heal_touch, 1, "heals by charisma and class-8 level")                           \
    X(pwr, 1021, cf_bearing, 1, "charisma to saves")                                                \
    X(pwr, 1022, trait_1022, 0, "adds a trait (like 389)")                                          \
    X(pwr, 1023, cf_aura_valour, 1, "aura: no fear")                                                \
    X(pwr, 1025, rank_1025, 0, "rank set by class-8 level from 6 (save upgrade)")                   \
    X(pwr, 1045, link_1045, 0, "adds power 81 when learned; links 1047, 1048, 1055")                \
    X(pwr, 1046, link_1046, 0, "adds power 65 when learned")                                        \
    X(pwr, 1047, link_1047, 0, "adds power 84 with 1045, else 66")                                  \
    X(pwr, 1048, link_1048, 0, "adds power 80 with 1045, else 67")                                  \
    X(pwr, 1049, fav_enm, 0, "favoured enemies: one more per count")                                \
    X(pwr, 1051, anm_cmp, 1, "animal companion")                                                    \
    X(pwr, 1052, cmp_link, 1, "companion bonus power: shared tricks")                               \
    X(pwr, 1053, cmp_bond, 1, "companion bonus power: bond with its master")                        \
    X(pwr, 1054, cmp_share, 1, "companion bonus power: shares its master's spells")                 \
    X(pwr, 1055, cls_9_1055, 0, "class 9 from level 16; adds power 86 with 1045, else 68")          \
    X(pwr, 1060, cf_trap_instinct, 1, "trap sense, capped under hr_trap_sense")                     \
    X(pwr, 1061, cls_4_1061, 0, "given to class-4 units by the save upgrade")                       \
    X(pwr, 1072, ward_type_3, 0, "+4 against spells of creature type 3")                            \
    X(pwr, 1075, wild_form, 0, "forms by class-10 level; condition 1075 keeps t2-8 powers")         \
    X(pwr, 1076, wild_form_2, 0, "more forms from class-10 level 16")                               \
    X(pwr, 1081, cf_road_songs, 1, "the songs' group: their conditions show its icon")              \
    X(pwr, 1082, song_courage, 1, "song: attack bonus")                                             \
    X(pwr, 1083, song_captivate, 1, "song: holds foes")                                             \
    X(pwr, 1084, song_endurance, 1, "song: levels and fortitude")                                   \
    X(pwr, 1085, song_warding, 1, "song: area -1 under hr_mus_skl")                                 \
    X(pwr, 1086, song_calm, 1, "song: checked each turn")                                           \
    X(pwr, 1087, dispel_song, 0, "dispel of class 11; not a music effect")                          \
    X(pwr, 1200, bow_atk_cnt, 0, "+ its count to group-10 weapon attacks")                          \
    X(pwr, 1201, act_bow_1201, 0, "main-hand bow attack chosen from a list; needs a bow ready")     \
    X(pwr, 1202, act_bow_1202, 0, "bow action; ignores cover; uses by level under hr_zaa_xa")       \
    X(pwr, 1203, act_bow_1203, 0, "bow action; ignores cover; uses by level under hr_zaa_xa")       \
    X(pwr, 1204, act_bow_1204, 0, "bow action; uses by level under hr_zaa_xa")                      \
    X(pwr, 1205, bow_slay, 0, "bow hit: save or die; uses by level under hr_zaa_da")                \
    X(pwr, 1210, rng_hand, 1, "disarming from afar: DC +5, a use spent per try, the trap reaches nobody") \
    X(pwr, 1211, cf_stagger_blow, 1, "2 more uses under hr_sa_frc_add")                             \
    X(pwr, 1240, mark_slay, 0, "sneak melee hit on a marked foe (103): save or die")                \
    X(pwr, 1251, aura_1251, 0, "aura of radius v0 (or power 1545's v)")                             \
    X(pwr, 1270, bns_spl_cls, 0, "bonus spells of a chosen class")                                  \
    X(pwr, 1271, nat_ac_cnt, 0, "natural armour + its count when some is there")                    \
    X(pwr, 1272, cf_dragon_blood, 1, "dragon blood: natural weapons by size")                       \
    X(pwr, 1273, cf_breath, 1, "breath weapon; 3 uses under hr_zdr_bwpn_use")                       \
    X(pwr, 1274, flight, 0, "flies when its flight value is 1")                                     \
    X(pwr, 1275, res_lowest, 0, "resistance to its lowest damage type")                             \
    X(pwr, 1300, int_ac, 0, "intelligence to armour class in melee")                                \
    X(pwr, 1301, init_cnt, 0, "+ its count x v to initiative")                                      \
    X(pwr, 1302, aoo_def_v, 0, "+ its v against attacks of opportunity without heavy gear")         \
    X(pwr, 1303, rf_unarmoured, 0, "reflex + v without armour and shield")                          \
    X(pwr, 1304, cf_keen_precision, 1, "precise damage, and attack under hr_prc_dmg")               \
    X(pwr, 1305, step_ok_1305, 0, "steps pass the harder test")                                     \
    X(pwr, 1306, cf_dancer_guard, 1, "class-38 level to armour class in melee")                     \
    X(pwr, 1307, deflect_alt, 0, "deflects a missile when power 355 cannot")                        \
    X(pwr, 1310, cf_duel_ward, 1, "taken count capped under hr_zdd_ac_bonus")                       \
    X(pwr, 1311, stance_1311, 0, "stance; its condition 2311; bar gets action 423")                 \
    X(pwr, 1312, slow_stance, 0, "condition 2311 caps speed instead of stopping")                   \
    X(pwr, 1315, spl_fail_less, 0, "lowers spell failure")                                          \
    X(pwr, 1316, bns_dmg_cnt, 0, "bonus damage by its count")                                       \
    X(pwr, 1317, sr_cnt, 0, "+ its count x v to an existing spell resistance")                      \
    X(pwr, 1400, fav_wpn_pick, 0, "chooses the favoured weapon")                                    \
    X(pwr, 1401, fav_atk, 0, "+1 attack with the favoured weapon")                                  \
    X(pwr, 1402, fav_dmg, 0, "+2m damage with the favoured weapon")                                 \
    X(pwr, 1403, fav_threat, 0, "+2 threat with the favoured weapon")                               \
    X(pwr, 1404, fav_wpn_ready, 0, "condition 2404 while no attack since its last turn")            \
    X(pwr, 1405, fav_wpn_crit, 0, "switch: favoured weapon at -4, threat 1, critical x2")           \
    X(pwr, 1406, fav_crit, 0, "keeps threat and critical multiplier")                               \
    X(pwr, 1407, cf_spell_max, 1, "repeating class power")                                          \
    X(pwr, 1408, cf_spell_twice, 1, "repeating class power")                                        \
    X(pwr, 1409, act_57_slow, 0, "action 57 costs 3")                                               \
    X(pwr, 1410, light_amr_1, 0, "+1 in light armour and load")                                     \
    X(pwr, 1411, shift_1411, 0, "shifts through cells that pass the harder test")                   \
    X(pwr, 1420, cf_elem_rank, 1, "rank of the elemental companion: times taken picks it")          \
    X(pwr, 1421, uses_3_1421, 0, "three uses a day")                                                \
    X(pwr, 1423, elem_res, 0, "resistance to its element's damage type")                            \
    X(pwr, 1424, elem_imm, 0, "immunity to its element's damage type")                              \
    X(pwr, 1429, cmp_elem_ward, 1, "elemental companion bonus power from arcane level 11")          \
    X(pwr, 1430, cmp_elem_surge, 1, "elemental companion bonus power from arcane level 13")         \
    X(pwr, 1509, ft_stone_hide, 1, "more hit points per time taken; refused to minions")            \
    X(pwr, 1510, ft_v_2, 0, "fortitude + its v (after 14)")                                         \
    X(pwr, 1511, rf_v_2, 0, "reflex + its v (after 15)")                                            \
    X(pwr, 1512, wl_v_2, 0, "will + its v (after 16)")                                              \
    X(pwr, 1513, light_amr_v, 0, "its v in light armour and load")                                  \
    X(pwr, 1514, uses_1514, 0, "its v read once for the uses count")                                \
    X(pwr, 1515, init_v_2, 0, "+ its v to initiative (after 11)")                                   \
    X(pwr, 1516, conc_miss_v, 0, "+ its v to its concealment when not off guard")                   \
    X(pwr, 1517, nat_ac_v, 0, "natural armour + v per time taken")                                  \
    X(pwr, 1519, regen_cnt, 0, "regeneration of its count x v")                                     \
    X(pwr, 1520, con_ward, 0, "immune to weak condition 12 applications")                           \
    X(pwr, 1526, sr_add_cnt, 0, "spell resistance + its count x v")                                 \
    X(pwr, 1527, sight_cnt, 0, "multiplies the vision ranges by its count")                         \
    X(pwr, 1529, sneak_1529, 0, "sneak attacks with order flag bit 1")                              \
    X(pwr, 1530, sneak_bleed, 0, "sneak damage also bleeds for a round")                            \
    X(pwr, 1531, save_ft_rf, 0, "saves fortitude with reflex when better")                          \
    X(pwr, 1532, save_wl_rf, 0, "saves will with reflex when better")                               \
    X(pwr, 1533, dodge_once, 0, "a weapon attack does nothing; spent")                              \
    X(pwr, 1534, fury_tier_3, 0, "fury value, first of 1534, 96, 344")                              \
    X(pwr, 1535, act_1535, 0, "gives a chosen ally within its v a condition")                       \
    X(pwr, 1536, align_dmg_12, 0, "its dice against alignment 12 in fury (1343)")                   \
    X(pwr, 1537, fury_crit, 0, "critical weapon hit in fury: dice and deafening")                   \
    X(pwr, 1539, smite_cnt, 0, "more smite damage by its count")                                    \
    X(pwr, 1540, align_dmg_11, 0, "its dice against alignment 11")                                  \
    X(pwr, 1541, align_dmg_10, 0, "its dice against alignment 10")                                  \
    X(pwr, 1542, aura_1542, 0, "its v for the source's aura-1023 fear bonus")                       \
    X(pwr, 1544, aura_1023_rad, 0, "radius of aura 1023")                                           \
    X(pwr, 1545, aura_1251_rad, 0, "radius of aura 1251")                                           \
    X(pwr, 1546, fav_enm_cnt, 0, "favoured-enemy bonus by its count")                               \
    X(pwr, 1547, fav_enm_align, 0, "attack and damage against favoured enemies")                    \
    X(pwr, 1548, fav_enm_slay, 0, "save or die against favoured enemies")                           \
    X(pwr, 1559, song_bewilder, 1, "song of the 1081 group")                                        \
    X(pwr, 1560, song_haste, 1, "song of the 1081 group")                                           \
    X(pwr, 1561, song_dirge, 1, "song of the 1081 group: a chosen ability")                         \
    X(pwr, 1562, song_rng_cnt, 0, "song range x (1 + its count)")                                   \
    X(pwr, 1564, song_dur_x, 1, "songs last its v times longer")                                    \
    X(pwr, 1565, cf_wide_captivation, 1, "more targets for songs 1083 and 1084")                    \
    X(pwr, 1566, cf_lasting_songs, 1, "songs last longer")                                          \
    X(pwr, 1567, song_trait_2, 1, "songs reach targets with trait 2")                               \
    X(pwr, 1569, stance_str, 0, "strength of condition 2311")                                       \
    X(pwr, 1570, slow_stance_2, 0, "condition 2311 caps speed (like 1312)")                         \
    X(pwr, 1571, bow_slay_cnt, 0, "difficulty of power 1205 by its count")                          \
    X(pwr, 1572, mark_slay_cnt, 0, "difficulty of power 1240 by its count")                         \
    X(pwr, 1573, wpn_atk_cnt, 0, "+ its count to weapon attacks")                                   \
    X(pwr, 1574, wpn_atk_3, 0, "+ its v to attacks with proficient weapons (after 31)")             \
    X(pwr, 1575, wpn_dmg_3, 0, "+ its v x m damage; ranged falloff beyond v0")                      \
    X(pwr, 1576, slay_str, 0, "save or die by strength with a proficient weapon")                   \
    X(pwr, 1577, sec_nwpn, 0, "secondary natural weapons: its v")                                   \
    X(pwr, 1579, charge_first, 0, "charges in the first v rounds")                                  \
    X(pwr, 1580, aoo_many, 0, "attacks of opportunity without limit")                               \
    X(pwr, 1581, conc_v, 0, "+ its v to concentration while threatened")                            \
    X(pwr, 1585, bow_no_aoo, 0, "shooting a group-10 weapon does not provoke")                      \
    X(pwr, 1586, ignore_conc, 0, "ranged attacks ignore cover")                                     \
    X(pwr, 1587, act_1587, 0, "attack at the action's own range with request flag 0x4000")          \
    X(pwr, 1588, deflect_touch, 0, "deflects ranged touch checks (pre_vs 8) too")                   \
    X(pwr, 1590, cf_deflect_more, 1, "uses of power 355 under hr_dfl_x")                            \
    X(pwr, 1591, mnv_95_v, 0, "+ its v to manoeuvre 95 attack and defence")                         \
    X(pwr, 1592, align_dmg_13, 0, "its dice against alignment 13 with template 26")                 \
    X(pwr, 1593, nwpn_threat, 0, "natural weapons: threat v")                                       \
    X(pwr, 1594, unarmed_slay, 0, "unarmed natural roll of its v slays")                            \
    X(pwr, 1615, skl_119_v3, 0, "+ its v to drv[119] (after 118)")                                  \
    X(pwr, 1616, spl_no_aoo, 0, "casting does not provoke")                                         \
    X(pwr, 1617, ft_broad_study, 1, "a choice power")                                               \
    X(pwr, 1618, ft_quick_gift, 1, "a choice power")                                                \
    X(pwr, 1669, bus_survey, 0, "manager bonus to business skills")                                 \
    X(pwr, 2000, dv_6, 0, "darkvision 6")                                                           \
    X(pwr, 2001, dv_12, 0, "darkvision 12")                                                         \
    X(pwr, 2002, dv_18, 0, "darkvision 18")                                                         \
    X(pwr, 2003, dv_24, 0, "darkvision 24")                                                         \
    X(pwr, 2004, dv_30, 0, "darkvision 30")                                                         \
    X(pwr, 2005, dv_36, 0, "darkvision 36")                                                         \
    X(pwr, 2006, dv_42, 0, "darkvision 42")                                                         \
    X(pwr, 2007, dv_48, 0, "darkvision 48")                                                         \
    X(pwr, 2008, dv_54, 0, "darkvision 54")                                                         \
    X(pwr, 2009, dv_60, 0, "darkvision 60")                                                         \
    X(pwr, 2010, low_light, 0, "low-light vision")                                                  \
    X(pwr, 2011, low_light_2, 0, "low-light vision, its own icon")                                  \
    X(pwr, 2014, light_dazzle, 0, "bright light at the start: dazzled (19)")                        \
    X(pwr, 2015, light_blind, 0, "bright light at the start: blinded (20) a round and dazzled")     \
    X(pwr, 2051, nwpns, 0, "has natural weapons")                                                   \
    X(pwr, 2052, pf_martial, 1, "martial weapon proficiency")                                       \
    X(pwr, 2320, nbr_2320, 0, "position bonus by neighbours")                                       \
    X(pwr, 2400, tr_grab, 1, "grabs: the holder deals damage every round")                          \
    X(pwr, 2401, tr_tail_lash, 1, "an attack beside the hand weapons")                              \
    X(pwr, 2402, tr_rake, 1, "rakes a held foe")                                                    \
    X(pwr, 2406, crush_prone, 0, "its hit knocks prone")                                            \
    X(pwr, 2407, charge_any, 0, "any melee attack may charge")                                      \
    X(pwr, 2421, tox_con, 0, "melee hit: constitution damage 1d6 on a failed save")                 \
    X(pwr, 2422, tox_str_dex, 0, "melee hit: dexterity and constitution damage 1d3")                \
    X(pwr, 2447, cf_ever_alert, 1, "never loses dexterity to defence")                              \
    X(pwr, 2464, atk_w, 0, "+1 and +F damage when W is set")                                        \
    X(pwr, 2466, mnv_99_imp_2, 0, "counts as improved manoeuvre 99 for provoking")                  \
    X(pwr, 2467, teleport_2467, 0, "teleports; not planned by the AI")                              \
    X(pwr, 2468, nwpn_cond, 0, "natural weapon hits give its condition")                            \
    X(pwr, 2469, area_178_ward, 0, "clears area 178 under it")                                      \
    X(pwr, 2804, sec_nwpn_2, 0, "secondary natural weapons: its v (after 1577)")                    \
    X(pwr, 2807, proj_ranged, 0, "ranged attacks with projectile weapons")                          \
    X(pwr, 2808, str_throw, 0, "thrown attack value choice")                                        \
    X(pwr, 2809, wis_melee, 0, "wisdom to melee attacks")                                           \
    X(pwr, 2810, wis_natural, 0, "wisdom to natural attacks")                                       \
    X(pwr, 2811, cbt_exp, 0, "combat expertise, given with power 354")                              \
    X(pwr, 2812, crit_bns, 0, "+ its v to critical threat and confirmation")                        \
    X(pwr, 2813, dmg_mult_59_2, 0, "damage multiplier of action 59 (before 60)")                    \
    X(pwr, 2814, act_2814, 0, "default ranged action with power 2816's or 2815's multiplier")       \
    X(pwr, 2815, dmg_mult_2814, 0, "damage multiplier of action 2814")                              \
    X(pwr, 2816, dmg_mult_2814_2, 0, "damage multiplier of action 2814 (before 2815)")              \
    X(pwr, 2900, ord_end_area, 1, "simple action: end an area of handler 80 or 81")                 \
    X(pwr, 2901, ord_step, 0, "simple action text: a step")                                         \
    X(pwr, 2906, ord_fly, 0, "simple action text: a flying move")                                   \
    X(pwr, 3710, dmg_shield_thorn, 1, "piercing damage shield: its v dice strike a melee attacker")  \
    X(pwr, 3711, dmg_shield_fire, 1, "fire damage shield: its v dice strike a melee attacker")       \
    X(pwr, 3712, ctr_chance, 1, "counter attack chance in percent: its v")

// These keys already begin with cls_, and the kind is put in front of the key, so the constant for
// class 5 is fid::cls_cls_berserker. Power rows name classes by number: class 5 is behind powers
// 343, 344, 96 and 348, class 6 behind 383, 387, 421 and 422, and class 38 behind 1306. A change
// to what a class id means therefore has to be followed through those rows too. Class 31 is
// recorded by creature type and not by its own id: type 9 is recorded as 1009, a number that is
// also a power id, so the kind must be known before it is read.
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

// The rows are grouped by what the rules do with them, not sorted: the races that bite as a small
// creature come first, up to 840, and then 730, 740 and 750 with the plain bite. Races 3 and 12
// describe one link from both ends, so they must change together. Race 50's +4 is tied to other
// lists: 92, 99 and 102 are manoeuvre powers, and template 18 is the natural bite that trips.
// Where no better name is given, the key ends in the id, as in race_bite_730, which also keeps the
// constants of rows with the same meaning apart.
#define OMB_FIXED_RACES(X)                                                                          \
    X(race, 3, race_elf, 0, "major race of 12")                                                     \
    X(race, 5, race_dwarf, 0, "a version 12 save keeps it; its minor races meet it")                \
    X(race, 10, race_human, 1, "+1 skill point a level; the default follower race")                 \
    X(race, 12, race_wood_elf, 0, "minor race of 3")                                                \
    X(race, 20, race_gnome, 0, "powers 414 and 302; +2 to unsr")                                    \
    X(race, 24, race_hostile_24, 0, "a faction member (-6 to -19)")                                 \
    X(race, 27, race_halfling, 0, "a version 11 save reads it as race 60")                          \
    X(race, 40, race_half_orc, 0, "story character 4001's race")                                    \
    X(race, 50, race_stonekin, 1, "not slowed by a load; +4 against 92, 99, 102, template-18 trips")\
    X(race, 60, race_glimmerkin, 1, "+1 to the value of its actions with key word 0x2000")         \
    X(race, 70, race_burrowfolk, 1, "+1 to attack unarmed or with a thrown weapon")                \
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

// Monsters 113 to 115 are three rows for one rule, whose other half is the row of power 432. That
// row gives the same +3 against metal armour and condition 1475, so a monster added to or taken
// from this set has to be changed there as well. The first two rows are fallbacks with different
// needs: monster 8 fills an encounter that could not be filled otherwise and its bundled record is
// needed, while monster 10 serves as a job's boss and is marked 0. The keys carry their own mon_
// prefix, which makes the first constant fid::mon_mon_goblin_sneak.
#define OMB_FIXED_MONS(X)                                                                           \
    X(mon, 8, mon_goblin_sneak, 1, "the one group of an encounter whose filling fails")             \
    X(mon, 10, mon_bone_soldier, 0, "the boss of a job when no monster fits the level")             \
    X(mon, 113, mon_cond_113, 0, "conducts: action 432 gains +3 against it")                         \
    X(mon, 114, mon_cond_114, 0, "conducts: action 432 gains +3 against it")                         \
    X(mon, 115, mon_cond_115, 0, "conducts: action 432 gains +3 against it")

// Local map tiles that the generator places or a battle window lays ground over (the maps folder
// names them too: maps/loc_tpl.h; a test holds the two to each other).
#define OMB_FIXED_TILES(X)                                                                          \
    X(tile, 4010, stairs_up, 1, "put into the largest empty region (template flag 0x400)")         \
    X(tile, 4011, stairs_down, 1, "put into another empty region (template flag 0x800)")           \
    X(tile, 4020, trail, 1, "put beside a border tile (template flag 0x1000)")                     \
    X(tile, 4021, way_out, 1, "put beside a border tile (template flag 0x2000)")                   \
    X(tile, 4100, trap_found, 1, "a found trap of a field: disarmed or set off from the menu")     \
    X(tile, 4101, trap_disarmed, 1, "a disarmed trap of a field; ground in a battle window")       \
    X(tile, 4102, trap_triggered, 1, "a trap of a field that went off; ground in a battle window") \
    X(tile, 4103, trap_hidden, 1, "scattered by template flag 0x4000; found by the trap search")

// Both rows are fallbacks, used when nothing else picks a local map: 1 for a world cell without a
// template of its own, and 9000 for a site level outside the ranges of its site type. That is why
// both have need 1 although no special behaviour hangs on them. The ids are template ids and share
// no numbering with the tiles above; fid::ltpl_meadow is 1 and fid::ltpl_plain is 9000.
#define OMB_FIXED_LTPLS(X)                                                                          \
    X(ltpl, 1, meadow, 1, "the field of a world cell when the world names no template")            \
    X(ltpl, 9000, plain, 1, "a site level that no range of its site type holds")

// Some rules cover a range of types, so a type's place in the numbering matters: 1 to 5 carry
// their own light, and 8 to 11 use the second load row. Type 7 has no row. The trait numbers are
// those of OMB_FIXED_TRAITS: an elemental's 5, 10, 7 and 6 mean no critical hits, no disease, no
// blood and no flanking, and trait 2 is mindlessness. The last row also ends in a backslash, so
// the empty line below it is what closes the macro. Without that line, whatever follows would be
// joined to the list.
#define OMB_FIXED_UNIT_TPS(X)                                                                      \
    X(unit_tp, 1, ut_humanoid, 1, "humanoid: saves by monster class; action 350 -4 on others")     \
    X(unit_tp, 2, ut_mon_humanoid, 0, "carries its own light by default (_lit_u_tps 1 to 5)")      \
    X(unit_tp, 3, ut_giant, 0, "carries its own light by default (_lit_u_tps 1 to 5)")             \
    X(unit_tp, 4, ut_fey, 0, "carries its own light by default (_lit_u_tps 1 to 5)")               \
    X(unit_tp, 5, ut_outsider, 0, "carries its own light by default (_lit_u_tps 1 to 5)")          \
    X(unit_tp, 6, ut_elemental, 1, "elemental: poison immune, traits 5 10 7 6; saves by subtype")  \
    X(unit_tp, 8, ut_beast, 1, "carries by the second load row (types 8 to 11)")                   \
    X(unit_tp, 9, ut_animal, 1, "animal: intelligence at most 2; dire forms; armour grows; forms") \
    X(unit_tp, 10, ut_dragon, 1, "carries by the second load row (types 8 to 11)")                 \
    X(unit_tp, 11, ut_vermin, 1, "mindless (no intelligence, trait 2); second load row")           \
    X(unit_tp, 12, ut_ooze, 1, "mindless: no intelligence, trait 2, immune to mind conditions")    \
    X(unit_tp, 13, ut_plant, 1, "mindless: no intelligence, trait 2, immune to mind conditions")   \
    X(unit_tp, 14, ut_undead, 1, "no constitution; immune to poison, mind, body ability damage")   \
    X(unit_tp, 15, ut_construct, 1, "no constitution; no ability damage; hit points by size")      \

// Hiding shows how size enters: category 4 adds (5 - 4) x 4 = 4, category 5 adds nothing and
// category 6 takes 4 away. Four skills feed attack kinds: 1007 helps kind 7, 20 gives 8, 24 gives
// 9 and 40 gives 10. A profession category is named by the id of a skill in this list, so 3003
// belongs to category 3004, which is skill 3004 itself. Id 10002 has no skill record behind it, so
// code that looks skills up by id must treat it apart. The rows aren't sorted: 35 follows 38. The
// empty line after the last backslash closes the list.
#define OMB_FIXED_SKLS(X)                                                                          \
    X(skl, 18, skl_hide, 1, "(5 - size category) x 4 added by the size")                           \
    X(skl, 20, skl_intim, 1, "gives the value of attack kind 8 (intimidation)")                    \
    X(skl, 24, skl_bluff, 1, "gives the value of attack kind 9 (bluff)")                           \
    X(skl, 28, skl_sense, 1, "defence kind 7 (insight) is 10 + its total")                         \
    X(skl, 29, skl_bribe, 0, "a business event skill whose use costs 10% of the event gold")       \
    X(skl, 37, skl_perform_strings, 0, "its members would be trades (business); a plain skill, none joins it") \
    X(skl, 38, skl_trade, 1, "group: its members are the trades that businesses teach specialists") \
    X(skl, 35, skl_langs, 1, "spoken languages: one rank is one language")                         \
    X(skl, 39, skl_perform, 1, "music powers need its ranks; checked again under power 1086")      \
    X(skl, 40, skl_heal, 1, "gives the value of attack kind 10 (healing); +2 with template 9110")  \
    X(skl, 44, skl_concentr, 1, "concentration: checked to keep an action going when hurt")        \
    X(skl, 50, skl_search, 0, "dungeon rooms are searched with it, taking 20")                     \
    X(skl, 54, skl_spot, 1, "-4 blinded, -1 dazzled; finds chests and traps, taking 10")           \
    X(skl, 58, skl_traps, 0, "a lock picker knows it; named in a business raid")                   \
    X(skl, 60, skl_locks, 0, "a lock picker knows it")                                             \
    X(skl, 1007, skl_know_rel, 1, "5 ranks give +2 to attack kind 7 (turning)")                    \
    X(skl, 3000, skl_prof_3000, 0, "profession of category 3020")                                  \
    X(skl, 3002, skl_prof_3002, 0, "fishing: works forest or beside water")                         \
    X(skl, 3003, skl_craft_smith, 0, "profession of category 3004")                                \
    X(skl, 3004, skl_craft_alch, 0, "profession of category 3004 (its own)")                       \
    X(skl, 3005, skl_craft_bow, 0, "profession of category 3004")                                  \
    X(skl, 3007, skl_prof_3007, 0, "profession of category 3010")                                  \
    X(skl, 3010, skl_prof_3010, 0, "profession of category 3010 (its own)")                        \
    X(skl, 3020, skl_prof_3020, 0, "profession of category 3020 (its own)")                        \
    X(skl, 3030, skl_porter, 0, "a follower with it carries for the party")                        \
    X(skl, 3033, skl_prof_cook, 0, "profession of category 3004")                                  \
    X(skl, 3034, skl_provisioner, 0, "a follower with it brings supplies")                         \
    X(skl, 3035, skl_prof_sail, 0, "profession of category 3004")                                  \
    X(skl, 3044, skl_sage, 0, "a sage: raises the experience the party gains")                     \
    X(skl, 4002, skl_prof_4002, 0, "profession of category 3010")                                  \
    X(skl, 4003, skl_prof_4003, 0, "profession of category 4040")                                  \
    X(skl, 4004, skl_prof_4004, 0, "profession of category 4040")                                  \
    X(skl, 4005, skl_lockpicker, 0, "a follower with it makes lockpicks (9124); knows 58 and 60")  \
    X(skl, 4006, skl_prof_4006, 0, "profession of category 3020")                                  \
    X(skl, 4009, skl_brewer, 0, "a follower with it brews potions")                                \
    X(skl, 4014, skl_prof_4014, 0, "profession of category 3010")                                  \
    X(skl, 4040, skl_craft_goods, 0, "crafts goods, ten at once; profession category 4040")        \
    X(skl, 4050, skl_weaponsmith, 0, "crafts weapons; profession of category 4040")                \
    X(skl, 4060, skl_armoursmith, 0, "crafts armour and shields; profession of category 4040")     \
    X(skl, 4070, skl_enchanter, 0, "enchants items by rarity")                                     \
    X(skl, 5020, skl_wondrous, 0, "crafts wondrous items by rarity")                               \
    X(skl, 10002, skl_atk, 0, "pseudo-skill, not a record: the base attack bonus")                 \

// Ids 1 to 249 drop the underscore of the program's key, so fid::itm_tpl_potion (169) stands for
// the key "_potion". Being built in doesn't imply need 1: templates 2, 63 and 74 have 0. The
// crafting stocks form a substitution chain. Plain arms take 5130 with 6010 as fuel, one for four
// bars, so 8 bars go with 2 charcoal. Masterwork swaps in 5131 and 6011, and special materials
// swap in 5131 and 6012. Ids 9000 to 9030 are amounts given in the form of items, and 91101 to
// 91106 are recipe markers, so neither group should be handled like ordinary gear.
#define OMB_FIXED_ITM_TPLS(X)                                                                      \
    X(itm_tpl, 2, n_claws, 0, "natural weapon of power 2401")                                      \
    X(itm_tpl, 18, n_bite_trip, 1, "a trip by it is resisted +4 by race 50")                       \
    X(itm_tpl, 26, n_unarm, 1, "unarmed strike; stands for natural weapons")                       \
    X(itm_tpl, 27, swd_t, 1, "in a default kit of a class")                                        \
    X(itm_tpl, 28, swd_s, 1, "in a default kit of a class")                                        \
    X(itm_tpl, 29, rapier, 1, "in a default kit of a class")                                       \
    X(itm_tpl, 32, scimitar, 1, "in a default kit of a class")                                     \
    X(itm_tpl, 33, swd_m, 1, "in a default kit of a class")                                        \
    X(itm_tpl, 34, swd_b, 1, "in a default kit of a class")                                        \
    X(itm_tpl, 45, hmr_m, 1, "in a default kit of a class")                                        \
    X(itm_tpl, 46, hmr_b, 1, "in a default kit of a class")                                        \
    X(itm_tpl, 47, club_s, 1, "in a default kit of a class")                                       \
    X(itm_tpl, 51, mace_m, 1, "in a default kit of a class")                                       \
    X(itm_tpl, 58, spear_b, 1, "in a default kit of a class")                                      \
    X(itm_tpl, 60, bow_s, 1, "proficient by item effect 103 or 104; effect 104 adds damage")       \
    X(itm_tpl, 61, bow_b, 1, "as 60; in a default kit of a class")                                 \
    X(itm_tpl, 63, bow_x_s, 0, "given by the beach and banker rewards")                            \
    X(itm_tpl, 64, bow_x_b, 1, "in a default kit of a class")                                      \
    X(itm_tpl, 65, sling, 1, "its ammunition is template 168; in a default kit")                   \
    X(itm_tpl, 68, amr3, 1, "in a default kit of a class")                                         \
    X(itm_tpl, 70, amr5, 1, "in a default kit of a class")                                         \
    X(itm_tpl, 74, shd1, 0, "shield with its own price and weight rules")                          \
    X(itm_tpl, 75, shd2, 1, "shield with its own price and weight rules; in a default kit")        \
    X(itm_tpl, 77, belt_str, 0, "given by the spikes reward")                                      \
    X(itm_tpl, 81, belt_abi, 1, "the tier item a monster gets by its bonus")                       \
    X(itm_tpl, 96, robe1, 1, "only for the robe classes (_clss_robe)")                             \
    X(itm_tpl, 97, robe2, 1, "only for the robe classes (_clss_robe)")                             \
    X(itm_tpl, 98, robe3, 1, "only for the robe classes (_clss_robe)")                             \
    X(itm_tpl, 99, robe4, 1, "only for the robe classes (_clss_robe)")                             \
    X(itm_tpl, 100, hand_str, 1, "moved from slot 11 to slot 18 by the save upgrade")              \
    X(itm_tpl, 101, hand_dex, 1, "moved from slot 11 to slot 18 by the save upgrade")              \
    X(itm_tpl, 134, ring_hlr, 1, "a ring for monsters with a divine class")                        \
    X(itm_tpl, 135, ring_elm_dmg, 1, "a ring for monsters with an arcane class")                   \
    X(itm_tpl, 137, acc_dex, 0, "given by a reward")                                               \
    X(itm_tpl, 158, acc_pe, 1, "a ring for monsters with a divine class")                          \
    X(itm_tpl, 166, bow_a, 1, "arrows: ammunition of weapon group 10, 30 a stack")                 \
    X(itm_tpl, 167, bow_x_a, 1, "bolts: ammunition of weapon group 11, 20 a stack")                \
    X(itm_tpl, 168, sling_a, 1, "bullets: ammunition of group 12 and template 65, 20 a stack")     \
    X(itm_tpl, 169, potion, 1, "potion: a power item")                                             \
    X(itm_tpl, 170, scroll, 1, "scroll: a power item")                                             \
    X(itm_tpl, 229, whip_tox, 0, "a whip: bite races attack with its sound")                       \
    X(itm_tpl, 236, swd_e, 1, "proficient with powers 2052 and 20")                                \
    X(itm_tpl, 238, dwf_axe, 1, "proficient with powers 2052 and 21")                              \
    X(itm_tpl, 1012, itm_small_1012, 0, "its name takes the word for small")                       \
    X(itm_tpl, 1274, itm_hand_1274, 0, "moved from slot 11 to slot 18 by the save upgrade")        \
    X(itm_tpl, 1275, itm_hand_1275, 0, "moved from slot 11 to slot 18 by the save upgrade")        \
    X(itm_tpl, 1277, itm_hand_1277, 0, "moved from slot 11 to slot 18 by the save upgrade")        \
    X(itm_tpl, 5320, r_salt_rock, 0, "joins the stone and ore tile groups 8140 and 8141")          \
    X(itm_tpl, 5130, c_steel_bar, 1, "metal stock of crafted arms; fuel follows it; masterwork makes it 5131")\
    X(itm_tpl, 5131, c_fine_steel, 1, "fine steel: masterwork and special materials take it for 5130")\
    X(itm_tpl, 5210, c_planks, 1, "wood stock of crafted arms (template bit 0x4)")                 \
    X(itm_tpl, 5420, c_leather, 1, "leather stock of crafted armour (template bit 0x10)")          \
    X(itm_tpl, 5430, r_hide_raw, 0, "a spoil of a fight with animals or civilians (20 percent)")    \
    X(itm_tpl, 5510, r_feathers, 0, "a spoil of a fight with animals or civilians (20 percent)")    \
    X(itm_tpl, 5520, c_cloth, 1, "cloth stock of crafted armour (template bit 0x8); also a spoil")  \
    X(itm_tpl, 6010, c_charcoal, 1, "fuel of crafted arms: one per four 5130")                     \
    X(itm_tpl, 6011, c_coke, 1, "masterwork fuel, in place of 6010")                               \
    X(itm_tpl, 6012, c_hot_coke, 1, "special-material fuel, in place of 6010")                     \
    X(itm_tpl, 9000, itm_xp, 0, "experience given as an item: every member gains its count")        \
    X(itm_tpl, 9001, itm_guild_xp, 0, "guild experience given as an item: its count is the amount")  \
    X(itm_tpl, 9010, itm_gold, 0, "gold given as an item: its count is the amount")                \
    X(itm_tpl, 9020, itm_supplies, 0, "supplies given as an item: its count is the amount")          \
    X(itm_tpl, 9030, itm_spell_mats, 0, "spell materials given as an item: its count is the amount") \
    X(itm_tpl, 9110, m_surgeon_kit, 1, "in the party bag: +2 to the healing value (attack kind 10)")\
    X(itm_tpl, 9120, m_lock_roll, 1, "the best tools for skill attempts (+2); own masterwork price")\
    X(itm_tpl, 9122, m_bent_wires, 1, "poor tools (-2) without 9120; one at the adventure start")  \
    X(itm_tpl, 9124, m_lockpicks, 1, "lockpicks: five at the adventure start and for old parties") \
    X(itm_tpl, 91101, cft_source, 1, "recipe ingredient: the source item being changed or taken apart")\
    X(itm_tpl, 91102, cft_enchant, 1, "recipe output: enchant an item to the recipe rarity")       \
    X(itm_tpl, 91103, cft_upgrade, 1, "recipe output: raise the enhancement of an item")           \
    X(itm_tpl, 91104, cft_csbow, 1, "recipe output: item flag 0x2 on a weapon of group 10")        \
    X(itm_tpl, 91105, cft_mxbow, 1, "recipe output: item flag 0x4 on a weapon of group 11")        \
    X(itm_tpl, 91106, cft_bond_slvr, 1, "recipe output: material 8 on an item")                    \

// The list holds two kinds of number. Types 1 to 14 are damage that a unit can resist, while 22 to
// 30 are kinds of damage reduction and are shown with an amount; nothing is listed from 15 to 21.
// A loop over resistances must therefore stop at 14. Types 4 to 8 are the energies a caster of 494
// or 495 may choose from, yet type 8 has no power of its own in the runs 200 to 259. The key void
// is a C++ keyword and works only because it is pasted behind the kind, giving dmg_tp_void. The
// empty line at the end closes the macro.
#define OMB_FIXED_DMG_TPS(X)                                                                       \
    X(dmg_tp, 1, slash, 1, "slashing: a critical hit makes it bleed (condition 13)")               \
    X(dmg_tp, 2, pierce, 1, "piercing: a critical hit makes it bleed (condition 13)")              \
    X(dmg_tp, 3, blunt, 1, "bludgeoning: a critical hit may knock out (power 41)")                 \
    X(dmg_tp, 4, fire, 1, "energy: actions 494 and 495 choose among 4 to 8; energy resistance")    \
    X(dmg_tp, 5, cold, 1, "energy: actions 494 and 495 choose among 4 to 8; energy resistance")    \
    X(dmg_tp, 6, litn, 1, "energy: actions 494 and 495 choose among 4 to 8; energy resistance")    \
    X(dmg_tp, 7, acid, 1, "energy: actions 494 and 495 choose among 4 to 8; energy resistance")    \
    X(dmg_tp, 8, sonic, 1, "energy: actions 494 and 495 choose among 4 to 8; energy resistance")   \
    X(dmg_tp, 9, force, 0, "listed with the resistances 1 to 10")                                  \
    X(dmg_tp, 10, tox, 1, "poison: elementals, undead and constructs resist it fully")             \
    X(dmg_tp, 11, rpr, 1, "repair: heals constructs, resisted by the others")                      \
    X(dmg_tp, 12, pe, 1, "positive energy: heals the living; spells of it are listed")             \
    X(dmg_tp, 13, ne, 1, "negative energy: heals the undead")                                      \
    X(dmg_tp, 14, void, 0, "last of the types 1 to 14 that resistances cover")                     \
    X(dmg_tp, 22, dr_alsv, 0, "damage reduction kind 22 to 30, shown with its amount")             \
    X(dmg_tp, 23, dr_cdir, 0, "damage reduction kind 22 to 30, shown with its amount")             \
    X(dmg_tp, 24, dr_adam, 0, "damage reduction kind 22 to 30, shown with its amount")             \
    X(dmg_tp, 25, dr_magic, 0, "damage reduction kind 22 to 30, shown with its amount")            \
    X(dmg_tp, 26, dr_epic, 0, "damage reduction kind 22 to 30, shown with its amount")             \
    X(dmg_tp, 27, dr_law, 0, "damage reduction kind 22 to 30, shown with its amount")              \
    X(dmg_tp, 28, dr_chaos, 0, "damage reduction kind 22 to 30, shown with its amount")            \
    X(dmg_tp, 29, dr_good, 0, "damage reduction kind 22 to 30, shown with its amount")             \
    X(dmg_tp, 30, dr_evil, 0, "damage reduction kind 22 to 30, shown with its amount")             \

// Traits 8 and 9 differ in reach. Ability damage conditions are 34 + ability index, so trait 9
// stops strength, dexterity and constitution (34 to 36), while a unit with it can still take
// intelligence damage (37); trait 8 stops all six. Several traits are handed out by powers: 269
// adds trait 1, 304 adds 11 and 306 adds 6, and condition 1498 adds 2. The 1567 that gets past
// trait 2 is the song power, not the time stop condition with the same number. Trait 12 and power
// 305 each protect from the burning area of power 124.
#define OMB_FIXED_TRAITS(X)                                                                        \
    X(trait, 1, tr_spell_immune, 0, "spells and spell-likes do not take it as a target")           \
    X(trait, 2, tr_mindless, 1, "mindless: mind-affecting actions miss it unless power 1567")      \
    X(trait, 3, tr_no_445, 0, "actions 445 and 446 do not take it as a target")                    \
    X(trait, 4, tr_no_seckill, 1, "no instant kill; units of rank 2 and 3 get it")                 \
    X(trait, 5, tr_no_crit, 1, "no critical hits and no sneak attacks")                            \
    X(trait, 6, tr_no_flank, 1, "cannot be flanked")                                               \
    X(trait, 7, tr_bloodless, 1, "no blood: draining and vampiric effects fail")                   \
    X(trait, 8, tr_no_abi_dmg, 1, "immune to every ability damage (conditions 34 to 39)")          \
    X(trait, 9, tr_no_body_dmg, 1, "immune to body ability damage (conditions 34 to 36)")          \
    X(trait, 10, tr_no_disease, 1, "immune to diseases (_conds_disease) and power 2422")           \
    X(trait, 11, tr_free_web, 0, "immune to the web areas of powers 137 and 323")                  \
    X(trait, 12, tr_sure_foot, 0, "immune to the area of power 124; hard ground counts as plain")  \
    X(trait, 60, tr_race_no_ench, 0, "a race trait: no bonus against key word 0x2000 conditions")  \
    X(trait, 70, tr_race_brave, 0, "a race trait: +2 against fear conditions")                     \

// Sites of the fixed world whose role the world rules fix (kept by "wlds/wld_1_sites.txt"; a world
// test holds the bundled list to them). Not part of OMB_FIXED_IDS: their record is a site line.
#define OMB_FIXED_SITES(X)                                                                         \
    X(site, 26, size4_village, 1, "a village that always gets town size 4")                        \
    X(site, 64, size6_city, 1, "a city that always gets town size 6")                              \
    X(site, 62, adv_guild_a, 1, "a city with an adventurers' guild")                               \
    X(site, 63, adv_guild_b, 1, "a city with an adventurers' guild")                               \
    X(site, 77, adv_guild_c, 1, "a city with an adventurers' guild; the bank's second choice")     \
    X(site, 78, adv_guild_d, 1, "a city with an adventurers' guild; the bank's last choice")       \
    X(site, 55, cft_guild_a, 1, "a city with a crafters' guild")                                   \
    X(site, 69, cft_guild_b, 1, "a city with a crafters' guild")                                   \
    X(site, 75, cft_guild_c, 1, "a capital with a crafters' guild; the bank's third choice")       \
    X(site, 76, cft_guild_d, 1, "a city with a crafters' guild; the first town to get the bank")  \
    X(site, 138, bank_dgn, 0, "a quest stage's texts make it the bank's dungeon (not a bundled site)")

// Terrains of "_wld_terrs_db" that the world parties' work keys on (their places in the table are
// the rules'; the records carry no key, so the name is the bundled terrain's). Not part of
// OMB_FIXED_IDS: a world test holds the bundled table to them.
#define OMB_FIXED_WTERRS(X)                                                                        \
    X(wterr, 1, grassland, 0, "work ground of the professions without a list of their own")         \
    X(wterr, 4, light_forest, 0, "work ground of the professions without a list of their own")      \
    X(wterr, 5, scrubland, 0, "work ground of the professions without a list of their own")         \
    X(wterr, 6, tundra, 0, "work ground of the professions without a list of their own")            \
    X(wterr, 7, forest, 0, "work ground of professions 3005 and 3002 and those without a list")     \
    X(wterr, 8, deep_forest, 0, "work ground of professions 3005 and 3002 and those without a list") \
    X(wterr, 9, hills, 0, "work ground of profession 3005 and those without a list")                \
    X(wterr, 10, rocky_hills, 0, "work ground of professions 3001, 3005, 3010 and those without a list") \
    X(wterr, 11, mountains, 0, "work ground of professions 3001, 3005, 3010 and those without a list") \
    X(wterr, 12, swamp, 0, "work ground of profession 3005 and those without a list")               \
    X(wterr, 13, marsh, 0, "work ground of professions 3000, 3020, 3001 and those without a list")  \
    X(wterr, 14, steppe, 0, "work ground of professions 3001, 3005 and those without a list")       \
    X(wterr, 15, desert, 0, "work ground of professions 3000, 3020, 3001 and those without a list") \
    X(wterr, 16, dunes, 0, "work ground of professions 3000, 3020 and those without a list")        \
    X(wterr, 17, lake, 0, "water: profession 3002 may work next to it")                             \
    X(wterr, 18, river, 0, "water: profession 3002 may work next to it")                            \
    X(wterr, 19, bog_pools, 0, "water: profession 3002 may work next to it")                        \
    X(wterr, 20, coastal_water, 0, "water: profession 3002 may work next to it")

// Arena one-off upgrades of "arn_subs_db" that the market keys on.
#define OMB_FIXED_ASUBS(X)                                                                         \
    X(asub, 201, arn_cft_mw, 1, "the market's craft category that makes masterwork")                \
    X(asub, 202, arn_cft_e0, 1, "the market's craft category that raises a plain enhancement")      \
    X(asub, 203, arn_cft_e1, 1, "the market's craft category of one rolled effect")                 \
    X(asub, 204, arn_cft_e2, 1, "the market's craft category of two rolled effects")                \
    X(asub, 205, arn_cft_e3, 1, "the market's craft category of three rolled effects")              \
    X(asub, 206, arn_cft_e4, 1, "the market's craft category of four rolled effects")               \
    X(asub, 207, arn_cft_alsv, 1, "the market's craft category of material 8")                      \
    X(asub, 208, arn_cft_mith, 1, "the market's craft category of material 9")                      \
    X(asub, 209, arn_cft_adam, 1, "the market's craft category of material 10")                     \
    X(asub, 210, arn_cft_dkwd, 1, "the market's craft category of material 11")                     \
    X(asub, 211, arn_cft_up_2, 1, "raising items of rarity 2; any of 211-215 opens raising")        \
    X(asub, 212, arn_cft_up_3, 1, "raising items of rarity 3")                                      \
    X(asub, 213, arn_cft_up_4, 1, "raising items of rarity 4")                                      \
    X(asub, 214, arn_cft_up_5, 1, "raising items of rarity 5")                                      \
    X(asub, 215, arn_cft_up_6, 1, "raising items of rarity 6")                                      \
    X(asub, 216, arn_cft_reenc, 1, "the market's craft category that draws effects anew")           \
    X(asub, 217, arn_cft_lk_1, 1, "lock of the first effect when effects are drawn anew (216 + i)") \
    X(asub, 218, arn_cft_lk_2, 1, "lock of the second effect")                                      \
    X(asub, 219, arn_cft_lk_3, 1, "lock of the third effect")                                       \
    X(asub, 220, arn_cft_lk_4, 1, "lock of the fourth effect")                                      \
    X(asub, 221, arn_cft_csbow, 0, "kept: the composite-strength mark is crafted without it")          \
    X(asub, 222, arn_cft_mxbow, 1, "the market's craft category of the mighty bow mark")            \
    X(asub, 301, arn_mw_eqpts, 1, "masterwork gear on sale; masterwork ammunition and special-material gear") \
    X(asub, 302, arn_magic_eqpts, 1, "enchanted gear on sale; enhanced ammunition; stock rarity 2 to 3") \
    X(asub, 303, arn_eqpts_e1, 1, "gear with one rolled effect on sale; stock rarity one step up")  \
    X(asub, 304, arn_eqpts_e2, 1, "gear with two rolled effects on sale; stock rarity one step up") \
    X(asub, 305, arn_eqpts_e3, 1, "gear with three rolled effects on sale; stock rarity one step up") \
    X(asub, 306, arn_eqpts_e4, 1, "gear with four rolled effects on sale")                          \
    X(asub, 307, arn_eqpts_alsv, 1, "gear and ammunition of material 8 on sale")                    \
    X(asub, 308, arn_eqpts_mith, 1, "gear and ammunition of material 9 on sale")                    \
    X(asub, 309, arn_eqpts_adam, 1, "gear and ammunition of material 10 on sale")                   \
    X(asub, 310, arn_eqpts_dkwd, 1, "gear and ammunition of material 11 on sale")                   \
    X(asub, 311, arn_wond_2, 1, "wondrous items of rarity 2 on sale; any of 311-315 opens the category") \
    X(asub, 312, arn_wond_3, 1, "wondrous items of rarity 3 on sale")                               \
    X(asub, 313, arn_wond_4, 1, "wondrous items of rarity 4 on sale")                               \
    X(asub, 314, arn_wond_5, 1, "wondrous items of rarity 5 on sale")                               \
    X(asub, 315, arn_wond_6, 1, "wondrous items of rarity 6 on sale")                               \
    X(asub, 316, arn_potions, 1, "potions on sale; the limited stock has no random potions")        \
    X(asub, 401, arn_shelf_1, 1, "a pre-buy slot of the market (each of 401-405 owned is one)")     \
    X(asub, 402, arn_shelf_2, 1, "a pre-buy slot")                                                  \
    X(asub, 403, arn_shelf_3, 1, "a pre-buy slot")                                                  \
    X(asub, 404, arn_shelf_4, 1, "a pre-buy slot")                                                  \
    X(asub, 405, arn_shelf_5, 1, "a pre-buy slot")

// Skill operations of "skl_ops" that the skill-attempt dialog keys on.
#define OMB_FIXED_SKL_OPS(X)                                                                       \
    X(skl_op, 1020, op_find_trap, 1, "search a suspicious place; found, it becomes a disarm")      \
    X(skl_op, 1022, op_srch_sup, 1, "search with the request's DC")                                 \
    X(skl_op, 1030, op_disarm, 1, "disarm a trap: the trap's disarm DC, +5 from afar")              \
    X(skl_op, 1040, op_pick_lock, 1, "pick a lock: the item's lock DC, a lockpick per try")

// Site types of "wsite_types" that the rules key on.
#define OMB_FIXED_SITE_TPS(X)                                                                      \
    X(site_tp, 71, estate, 1, "a town of size 2, as a city")                                        \
    X(site_tp, 73, port, 1, "a town of size 2, as a city")

// Miscellaneous encounters of "misc_encs" that the skill attempts and the dungeon key on.
#define OMB_FIXED_MISC_ENCS(X)                                                                     \
    X(menc, 5, bag_chest, 1, "a locked container opened from the bag")                             \
    X(menc, 10, trap_spot, 1, "a dungeon room's trap: searched, then disarmed")                     \
    X(menc, 11, locked_chest, 1, "a dungeon room's locked chest")

// Business types of "_bus_tps_db" that the rules key on.
#define OMB_FIXED_BUS_TPS(X)                                                                       \
    X(bus_tp, 11, stall, 1, "always offered when a business is founded")                       \
    X(bus_tp, 17, weaponsmith, 1, "a delivery may add a masterwork item: chance s + count + 19") \
    X(bus_tp, 18, armourer, 1, "a delivery may add a masterwork item: chance s + count + 19")  \
    X(bus_tp, 19, bowyer, 1, "a delivery may add a masterwork item: chance s + count + 19")    \
    X(bus_tp, 20, enchanter, 1, "a delivery may add an enchanted item: chance s + 5 count + 15") \
    X(bus_tp, 22, alchemist, 1, "potions of 494 and 495 are delivered one by one, each its own type")

// Every row.
#define OMB_FIXED_IDS(X) \
    OMB_FIXED_CONDS(X) OMB_FIXED_PCONDS(X) OMB_FIXED_PWRS(X) OMB_FIXED_CLSS(X) OMB_FIXED_RACES(X) \
        OMB_FIXED_MONS(X) OMB_FIXED_UNIT_TPS(X) OMB_FIXED_SKLS(X) OMB_FIXED_ITM_TPLS(X) \
            OMB_FIXED_DMG_TPS(X) OMB_FIXED_TRAITS(X) OMB_FIXED_TILES(X) OMB_FIXED_LTPLS(X) OMB_FIXED_ASUBS(X) OMB_FIXED_SKL_OPS(X) \
                OMB_FIXED_BUS_TPS(X) OMB_FIXED_SITE_TPS(X) OMB_FIXED_MISC_ENCS(X)

// Fixed id: one constant per row, named kind_key (fid::cond_prone).
namespace fid {
// X(cond, 55, prone, 1, "...") becomes inline constexpr int32_t cond_prone = 55; and the need and
// meaning columns are dropped. The semicolon is part of this macro because the rows have no
// separator between them, so any other macro passed as X has to bring its own. Two rows of one
// kind with the same key would define one constant twice and fail to compile, but two keys on the
// same id compile without a word, so a repeated id has to be caught in another way. Being inline,
// the constants may be defined in every source file that includes the header.
#define OMB_FID_CONST(kind, id, key, need, meaning) inline constexpr int32_t kind##_##key = id;
// The macro's name is handed down as X through OMB_FIXED_IDS to each list in it, and every row
// there calls it. Sites and world terrains are outside that list, so they need the two calls of
// their own below to get constants such as fid::site_size6_city (64) and fid::wterr_forest (7).
// Code that goes over OMB_FIXED_IDS will not meet those rows. A new list gets constants only if it
// is added to OMB_FIXED_IDS or expanded here, before the #undef that keeps the helper macro from
// reaching files that include this header.
OMB_FIXED_IDS(OMB_FID_CONST)
OMB_FIXED_SITES(OMB_FID_CONST)
OMB_FIXED_WTERRS(OMB_FID_CONST)
#undef OMB_FID_CONST
}  // namespace fid
