-- Power records by id (1 to 3999): orders, attacks, spells, actions, feats, class features and
-- creature traits, with the id lists that the rules read by name. A record with "cost" is an action.
--
-- Numbers used throughout:
--   cost: 1 free, 2 move, 3 standard, 4 full turn.
--   cat: 0 none, 1 general, 2 class feature, 3 spellcasting, 4 weapons, 5 armour, 6 melee,
--        7 two weapons, 8 thrown, 9 ranged, 10 manoeuvres, 11 skills.
--   atk: 0 no roll, 1 melee, 2 ranged, 3 melee touch, 4 ranged touch, 5 spell, 6 manoeuvre,
--        7 turning, 8 intimidation, 9 feint, 10 healing, 11 special.
--   def: 0 none, 1 armour, 2 fortitude, 3 reflex, 4 will, 5 manoeuvre, 6 intimidation,
--        7 sense motive, 8 touch, 9 flat-footed.
--   rng: -12 movement speed, -1 weapon range, 0 self, 1 touch, 4 close, 8 medium, 12 long,
--        64 and more the whole battlefield, other values squares.
--   aoe: 0 one target, -1 burst, -2 spray, -3 line, -4 whole battlefield, -5 two targets,
--        -6 three targets, -7 chain; a positive a covers (2a + 1) x (2a + 1) squares.
--   flags: 0x1 provokes no attacks of opportunity, 0x4 and 0x20 no prerequisite line, 0x10 spell,
--          0x40 gained with a class level, 0x10000 targets cells, 0x20000 helpful, 0x200000 undead only, 0x8000000 stacks.
--   flags2: 0x1 works on cells, 0x20 a switch (action kind 2).
--   uses: bit 0 limited uses per day, 0x100 limited uses per turn.
--   func (handlers): 60 lasting spell resistance, 65 school focus, 70 hurt reaction, 80 light,
--                    81 darkness, 82 and 83 summoning.
--
-- Spell lists: arcane spells go to classes 3 (prepares spells) and 12 (knows spells), divine
-- spells to class 2; a few are shared with classes 8, 10 and 11 through "lvs" at their own rings.

pwrs2 = {}

-- Class bits of "clss".
local cls_arcane = 0x1008  -- classes 3 and 12
local cls_divine = 0x4     -- class 2

-- Spell schools.
local sch_abj, sch_conj, sch_div, sch_ench, sch_evo, sch_illu, sch_necro, sch_trans = 1, 2, 3, 4, 5, 6, 7, 8

-- Every spell in the order the spell lists show them.
_spl_ids = {}

-- Adds a spell: the spell bit, the spellcasting category and a standard action unless given.
local function spell(id, rec)
  rec.flags = (rec.flags or 0) + 0x10
  rec.cat = 3
  rec.cost = rec.cost or 3
  pwrs2[id] = rec
  _spl_ids[#_spl_ids + 1] = id
end

-- Orders every unit can give in battle.
pwrs2[1] = { k = "ord_move", n = "Move", d = "Walk to another square within your speed.", cost = 2, rng = -12, flags = 0x10004 }
pwrs2[4] = { k = "ord_swap_wpns", n = "Change Weapons", d = "Put away what you hold and take up your other weapon set.", cost = 2, rng = 0, flags = 0x20004 }
pwrs2[5] = { k = "ord_use_itm", n = "Use an Item", d = "Drink, read or wield an item from your belt.", cost = 3, rng = 0, flags = 0x20004 }
pwrs2[6] = { k = "ord_delay", n = "Delay", d = "Let the others act first and take your turn at the end of the round.", cost = 1, rng = 0, flags = 0x20005 }
pwrs2[10] = { k = "ord_end_turn", n = "End Turn", d = "Spend what is left of your turn catching your breath.", cost = 1, rng = 0, flags = 0x20005 }
pwrs2[423] = { k = "ord_end_state", n = "Break Off", d = "End a stance or a fury of your own.", cost = 1, rng = 0, flags = 0x20005 }
pwrs2[424] = { k = "ord_end_spell", n = "Dismiss Spell", d = "Let one of your own lasting spells fade.", cost = 1, rng = 0, flags = 0x20005 }
pwrs2[2900] = { k = "ord_end_area", n = "Quench Area", d = "Put out a light or lift a darkness that you called up.", cost = 1, rng = 0, flags = 0x20001 }

-- The two basic attacks.
pwrs2[2] = { k = "atk_melee", n = "Strike", d = "Attack an adjacent foe with the weapon in hand.", cost = 3, rng = 1, atk = 1, def = 1, dmgs = "W1", flags = 0x4 }
pwrs2[3] = { k = "atk_ranged", n = "Shoot", d = "Loose a missile or throw a weapon at a foe in range.", cost = 3, rng = -1, atk = 2, def = 1, dmgs = "W1", flags = 0x80004 }

-- Spells, ring 1: the small ones every caster starts with, then the rest.
spell(700, { k = "spl_spark", n = "Spark", d = "A crackling spark leaps from your finger to a foe.", lv = 1, clss = cls_arcane, school = sch_evo, atk = 4, def = 8, rng = 8, dmgs = "1d3l" })
spell(701, { k = "spl_frost_needle", n = "Frost Needle", d = "A sliver of ice flies at a nearby foe.", lv = 1, clss = cls_arcane, school = sch_evo, atk = 4, def = 8, rng = 4, dmgs = "1d3c" })
spell(702, { k = "spl_glimmer", n = "Glimmer", d = "A patch of ground shines with a steady silver light.", lv = 1, clss = cls_arcane + cls_divine, school = sch_evo, rng = 8, aoe = 1, area_dur = "2d4", func = 80, flags = 0x10000, flags2 = 0x1 })
spell(703, { k = "spl_stem_bleed", n = "Stem the Bleeding", d = "Closes the wounds of a dying ally so that it bleeds no more.", lv = 1, clss = cls_divine, school = sch_conj, rng = 1, flags = 0x20000, conds_del = { 76, 13 }, u = "stops the bleeding of a dying character" })
spell(704, { k = "spl_guiding_word", n = "Guiding Word", d = "A whispered word steadies an ally's aim.", lv = 1, clss = cls_divine, school = sch_div, rng = 4, flags = 0x20000, conds = "enhance,m,,1", u = "+1 to attack rolls for a minute" })
spell(126, { k = "spl_mend", n = "Mend Wounds", d = "Warm light closes cuts and bruises.", lv = 1, clss = cls_divine, lvs = { 10, 1, 8, 1 }, school = sch_conj, atk = 10, rng = 1, flags = 0x20000, dmgs = "1d8+1/0+1/0+5e", u = "heals %s" })
spell(705, { k = "spl_force_darts", n = "Force Darts", d = "Three darts of pure force strike foes you choose; they never miss.", lv = 1, clss = cls_arcane, school = sch_evo, rng = 8, aoe = -6, dmgs = "1d4+1g" })
spell(706, { k = "spl_sleep_mist", n = "Sleep Mist", d = "A drowsy mist sends the weak-willed to sleep.", lv = 1, clss = cls_arcane, lvs = { 11, 1 }, school = sch_ench, atk = 5, def = 4, rng = 8, aoe = 1, tgt_lv_le = 2, conds = "sleep,cl_m" })
spell(707, { k = "spl_ward_faith", n = "Ward of Faith", d = "Allies around you fight with holy confidence.", lv = 1, clss = cls_divine, lvs = { 8, 1 }, school = sch_ench, rng = 0, aoe = 2, flags = 0x20000 + 0x40000, conds = "bless,cl_m,h,1" })
spell(708, { k = "spl_acid_spit", n = "Acid Spit", d = "A gob of acid burns a foe; it hurts more as you grow in power.", lv = 1, clss = cls_arcane, school = sch_conj, atk = 4, def = 8, rng = 8, dmgs = "1d6/2+0/5+0a" })
spell(709, { k = "spl_thorn_snare", n = "Thorn Snare", d = "Thorny vines burst from the ground and hold whoever stands there.", lv = 1, clss = cls_divine, lvs = { 10, 1 }, school = sch_trans, atk = 5, def = 3, rng = 6, aoe = 1, area_dur = "1d4", flags2 = 0x1, conds = "entangled,cl_ma" })
spell(731, { k = "spl_knit_iron", n = "Knit Iron", d = "Bent plates and cracked joints of a living statue mend.", lv = 1, clss = cls_arcane, school = sch_trans, atk = 10, rng = 1, flags = 0x20000, dmgs = "1d8+1/0+1/0+5r,cons" })
spell(736, { k = "spl_grave_chill", n = "Grave Chill", d = "Your touch carries the cold of the tomb.", lv = 1, clss = cls_divine, school = sch_necro, atk = 3, def = 8, rng = 1, dmgs = "1d8n;~1d4n" })
spell(146, { k = "spl_borrowed_vigor", n = "Borrowed Vigor", d = "A rush of borrowed life keeps you standing a little longer.", lv = 1, clss = cls_arcane + cls_divine, school = sch_necro, rng = 0, flags = 0x20000, u = "%s temporary hit points", conds = "tmp_hp,cl_h,,1d10;!spl_borrowed_vigor,cl_h" })

-- Spells, ring 2.
spell(710, { k = "spl_flame_lash", n = "Flame Lash", d = "A whip of fire cracks across a nearby foe.", lv = 2, clss = cls_arcane, school = sch_evo, atk = 4, def = 8, rng = 4, dmgs = "2d6f", cd = 2 })
spell(711, { k = "spl_sound_burst", n = "Sound Burst", d = "A deafening peal shakes everyone in the area.", lv = 2, clss = cls_divine, lvs = { 11, 2 }, school = sch_evo, atk = 5, def = 2, rng = 8, aoe = 1, dmgs = "1d8o", conds = "stun,1" })
spell(712, { k = "spl_veil", n = "Veil", d = "You fade from sight until you attack.", lv = 2, clss = cls_arcane, lvs = { 11, 2 }, school = sch_illu, rng = 0, flags = 0x20000, conds_self = "invis,cl_m", u = "the drinker fades from sight until it attacks" })
spell(713, { k = "spl_giant_vigor", n = "Giant's Vigor", d = "An ally's muscles swell with the strength of a giant.", lv = 2, clss = cls_arcane + cls_divine, school = sch_trans, rng = 1, flags = 0x20000, conds_add = { 73 }, u = "more Strength for a minute a caster level" })
spell(714, { k = "spl_hush", n = "Hush", d = "No sound can be made inside the area.", lv = 2, clss = cls_divine, lvs = { 11, 2 }, school = sch_illu, atk = 5, def = 4, rng = 8, aoe = 2, area_dur = 5, flags2 = 0x1, conds = "silence,cl" })
spell(739, { k = "spl_servant", n = "Conjure Servant", d = "A small creature of smoke appears to fight for you.", lv = 2, clss = cls_arcane, school = sch_conj, rng = 4, func = 82, ns = { 28 }, v = 1, flags = 0x10000 })
spell(740, { k = "spl_sound_ring", n = "Ring of Sound", d = "A ring of sound bursts from you and batters everyone beside you.", lv = 2, clss = cls_arcane, school = sch_evo, atk = 5, def = 2, rng = 1, aoe = -1, dmgs = "2d6o" })
spell(741, { k = "spl_twin_bolt", n = "Twin Bolt", d = "Two bolts of fire strike two foes you choose.", lv = 2, clss = cls_arcane, school = sch_evo, atk = 4, def = 8, rng = 8, aoe = -5, dmgs = "2d6f" })
spell(492, { k = "spl_bark_hide", n = "Bark Hide", d = "Your skin grows thick as old bark and blunts the blows that land.", lv = 2, clss = cls_divine, lvs = { 10, 2 }, school = sch_trans, rng = 1, flags = 0x20000, u = "each blow loses %d damage, until %d damage in all is turned", conds = "!spl_bark_hide,cl_m" })
spell(494, { k = "spl_elem_resist", n = "Resist Element", d = "The bite of one element - fire, cold, lightning or acid - grows dull.", lv = 2, clss = cls_arcane + cls_divine, school = sch_abj, rng = 1, flags = 0x20000, u = "ignores the first %d damage of each hit of its element", conds = "!spl_elem_resist,cl_m" })

-- Spells, ring 3.
spell(715, { k = "spl_fire_burst", n = "Fire Burst", d = "A bead of flame bursts into a ball of fire, one die per level.", lv = 3, clss = cls_arcane, school = sch_evo, atk = 5, def = 3, rng = 12, aoe = 2, dmgs = "1d6/1+0/10+0f", cd = 3 })
spell(716, { k = "spl_lightning_line", n = "Lightning Line", d = "A stroke of lightning runs through every foe in a line.", lv = 3, clss = cls_arcane, school = sch_evo, atk = 5, def = 3, rng = 12, aoe = -3, dmgs = "1d6/1+0/10+0l" })
spell(717, { k = "spl_hasten", n = "Hasten", d = "Up to three allies move and strike faster.", lv = 3, clss = cls_arcane, lvs = { 11, 3 }, school = sch_trans, rng = 8, aoe = -6, flags = 0x20000 + 0x40000, conds = "haste,cl", u = "moves and strikes faster" })
spell(718, { k = "spl_cleanse", n = "Cleanse", d = "Drives sickness, poison and blindness from an ally.", lv = 3, clss = cls_divine, lvs = { 10, 3 }, school = sch_conj, rng = 1, flags = 0x20000, conds_del = { 20, 21, 24, 25, 12, 29 }, u = "drives out sickness, poison and blindness" })
spell(719, { k = "spl_hold_foe", n = "Hold Foe", d = "Binds a foe's limbs; it may struggle free each round.", lv = 3, clss = cls_divine, school = sch_ench, atk = 5, def = 4, rng = 8, conds = "held,cl,r" })
spell(720, { k = "spl_call_beast", n = "Call Beast", d = "A wild animal answers your call and fights beside you.", lv = 3, clss = cls_divine, lvs = { 10, 2 }, school = sch_conj, rng = 4, func = 82, ns = { 11, 13 }, v = 1, flags = 0x10000 })
spell(131, { k = "spl_deflect_ward", n = "Deflecting Ward", d = "A shimmering ward turns blows aside from an ally; it grows stronger with the caster.", lv = 3, clss = cls_arcane + cls_divine, school = sch_abj, rng = 1, flags = 0x20000, u = "armour class +%d against every blow", conds = "!spl_deflect_ward,cl_m" })
spell(461, { k = "spl_bright_hope", n = "Bright Hope", d = "Hope lifts an ally: its attacks, damage and saves improve for a while.", lv = 3, clss = cls_arcane + cls_divine, lvs = { 10, 3 }, school = sch_ench, rng = 1, flags = 0x20000, u = "+2 to attacks, damage and saves", conds = "!spl_bright_hope,cl_m" })
spell(495, { k = "spl_elem_ward", n = "Ward of Elements", d = "A shimmering ward drinks the damage of one element until it is spent.", lv = 3, clss = cls_arcane + cls_divine, school = sch_abj, rng = 1, flags = 0x20000, u = "absorbs %d damage of its element", conds = "!spl_elem_ward,cl_m" })

-- Spells, ring 4.
spell(721, { k = "spl_hail", n = "Hailstorm", d = "Hail pounds the area and the ground stays slick with ice for a while.", lv = 4, clss = cls_arcane, lvs = { 10, 4 }, school = sch_evo, rng = 12, aoe = 3, area_dur = "1d4", dmgs = "3d6b;2d6c", cd = 4 })
spell(722, { k = "spl_venom_touch", n = "Venom Touch", d = "Your touch fills a foe's blood with venom.", lv = 4, clss = cls_divine, school = sch_necro, atk = 3, def = 8, rng = 1, dmgs = "1d10t", conds = "poison;con_dmg,,,1d4" })
spell(723, { k = "spl_stone_skin", n = "Stone Skin", d = "Your skin turns as hard as granite and turns aside the next blows.", lv = 4, clss = cls_arcane, school = sch_abj, rng = 0, flags = 0x20000, cond_dur = -10, cond_flags = 0x20000, sev_v = 4, conds_self = "!spl_stone_skin,cl_m,,10" })

-- Spells, ring 5.
spell(165, { k = "spl_call_back", n = "Call Back the Fallen", d = "Calls a fallen ally back from the brink of death.", lv = 5, clss = cls_divine, school = sch_conj, rng = 1, flags = 0x20000, cd = 5 })
spell(724, { k = "spl_frost_fan", n = "Frost Fan", d = "A fan of freezing air spreads from your hands.", lv = 5, clss = cls_arcane, school = sch_evo, atk = 5, def = 3, rng = 4, aoe = -2, dmgs = "1d6/1+0/15+0c" })
spell(725, { k = "spl_shroud", n = "Shroud of Night", d = "Unnatural darkness fills the area for a while.", lv = 5, clss = cls_arcane + cls_divine, school = sch_evo, rng = 8, aoe = 2, area_dur = "2d6", func = 81, flags = 0x10000, flags2 = 0x1 })

-- Spells, ring 6.
spell(726, { k = "spl_chain_bolt", n = "Chain Bolt", d = "A bolt leaps from foe to foe, one more for every three levels.", lv = 6, clss = cls_arcane, school = sch_evo, atk = 5, def = 3, rng = 12, aoe = -7, dmgs = "1d6/1+0/20+0l" })
spell(727, { k = "spl_wither", n = "Withering Word", d = "A word of death takes half of what life a foe has left.", lv = 6, clss = cls_divine, school = sch_necro, atk = 5, def = 2, rng = 4, dmgs = "P50n" })
spell(728, { k = "spl_renewal", n = "Renewal", d = "Restores a quarter of an ally's strength at once and ends its fatigue.", lv = 6, clss = cls_divine, lvs = { 10, 6 }, school = sch_conj, atk = 10, rng = 1, flags = 0x20000, dmgs = "H25", conds_del = { 22 } })

-- Spells, ring 7.
spell(729, { k = "spl_unmaking", n = "Unmaking Ray", d = "A grey ray tears at the very substance of a foe.", lv = 7, clss = cls_arcane, school = sch_trans, atk = 4, def = 8, rng = 8, dmgs = "10d6v" })
spell(730, { k = "spl_holy_flame", n = "Holy Flame", d = "Pale fire that only the undead feel.", lv = 7, clss = cls_divine, school = sch_evo, atk = 5, def = 3, rng = 8, aoe = 2, flags = 0x200000, dmgs = "1d8/1+0/20+0e,ud" })

-- Spells, ring 8.
spell(732, { k = "spl_thunder_clap", n = "Thunder Clap", d = "A clap of thunder deafens and batters a wide area.", lv = 8, clss = cls_arcane, school = sch_evo, atk = 5, def = 2, rng = 12, aoe = 3, dmgs = "8d6o", conds = "~deaf,ma" })
spell(733, { k = "spl_blade_storm", n = "Storm of Blades", d = "Spinning blades of light cut and stab everyone in the area.", lv = 8, clss = cls_divine, school = sch_evo, atk = 5, def = 3, rng = 8, aoe = 2, dmgs = "1d6/1+0/15+0s;1d6/1+0/15+0p" })

-- Spells, ring 9.
spell(734, { k = "spl_word_ending", n = "Word of Ending", d = "A single word that ends a life.", lv = 9, clss = cls_arcane, school = sch_necro, atk = 5, def = 2, rng = 8, dmgs = "P100v" })
spell(735, { k = "spl_quake", n = "Quake", d = "The whole battlefield heaves and splits.", lv = 9, clss = cls_divine, school = sch_trans, atk = 5, def = 3, rng = 64, aoe = -4, dmgs = "20d6b", conds = "prone,1" })

-- Actions that cast a spell: wands, draughts, scrolls and innate gifts.
pwrs2[850] = { k = "itm_spark_wand", n = "Spark Wand", d = "A wand of sparks.", cost = 3, spl = 700 }
pwrs2[851] = { k = "itm_mend_draught", n = "Mending Draught", d = "A draught that mends wounds.", cost = 3, spl = 126 }
pwrs2[852] = { k = "itm_fire_scroll", n = "Scroll of Fire Burst", d = "A scroll that holds one fire burst.", cost = 3, spl = 715 }
pwrs2[853] = { k = "itm_frost_staff", n = "Frost Staff", d = "A staff that breathes frost.", cost = 3, spl = 724 }
pwrs2[854] = { k = "itm_vigor_tonic", n = "Vigor Tonic", d = "A tonic of giant strength.", cost = 3, spl = 713 }
pwrs2[855] = { k = "itm_sleep_charm", n = "Sleep Charm", d = "A charm that sends foes to sleep.", cost = 3, spl = 706 }
pwrs2[856] = { k = "tr_innate_shroud", n = "Innate Shroud", d = "The creature can call darkness at will.", cost = 3, spl = 725, t2 = 6, uses = 1, v = 3 }

-- Other actions of characters and creatures.
pwrs2[800] = { k = "act_power_strike", n = "Power Strike", d = "A slow, crushing blow that deals double weapon damage.", cost = 3, rng = 1, atk = 1, def = 1, dmgs = "W2", cd = 3, cat = 6 }
pwrs2[801] = { k = "act_heavy_throw", n = "Heavy Throw", d = "Hurl your weapon with all your might.", cost = 3, rng = -1, atk = 2, def = 1, dmgs = "W1;1d6p", cd = 2, cat = 8, flags = 0x80000 }
pwrs2[802] = { k = "act_drain_touch", n = "Draining Touch", d = "A cold touch that drains life even when it barely grazes.", cost = 3, rng = 1, atk = 3, def = 8, dmgs = "1d6n;~1d4n" }
pwrs2[803] = { k = "act_spit_venom", n = "Spit Venom", d = "A jet of venom at a nearby foe.", cost = 3, rng = 4, atk = 4, def = 8, dmgs = "1d6t", conds = "poison", uses = 1, v = 3 }
pwrs2[804] = { k = "act_dread_gaze", n = "Dread Gaze", d = "A stare that fills a foe with fear.", cost = 3, rng = 4, atk = 5, def = 4, conds = "fear_s,m", cd = 3 }
pwrs2[805] = { k = "act_trip", n = "Trip", d = "Sweep a foe off its feet.", cost = 3, rng = 1, atk = 6, def = 5, conds = "prone", cat = 10 }
pwrs2[806] = { k = "act_grapple", n = "Grapple", d = "Seize a foe and hold it fast.", cost = 3, rng = 1, atk = 6, def = 5, conds = "grappled,btl", cat = 10 }
pwrs2[807] = { k = "cf_turn_dead", n = "Turn the Dead", d = "Holy power sears the undead around you.", cost = 3, rng = 0, aoe = 3, atk = 7, def = 4, u_flags = "ud", dmgs = "2d6e,ud", conds = "fear_f,m,,,ud", uses = 1, v = 3, flags = 0x40 + 0x200000, cat = 2 }
pwrs2[808] = { k = "act_demoralize", n = "Demoralize", d = "Threats and a grim look shake a foe's nerve.", cost = 3, rng = 4, atk = 8, def = 6, conds = "fear_s,2", cat = 11 }
pwrs2[809] = { k = "act_feint", n = "Feint", d = "A false move that leaves a foe open.", cost = 2, rng = 1, atk = 9, def = 7, conds = "flat,1", cat = 11 }
pwrs2[810] = { k = "act_bind_wounds", n = "Bind Wounds", d = "Bandage an ally; skill grows with level.", cost = 3, rng = 1, atk = 10, flags = 0x20000, dmgs = "1d4/2+0/5+0e", cd = 2, cat = 11 }
-- The five combat manoeuvres: for manoeuvre N, N + 1 is its improved feat and N + 2 its greater
-- feat, except that manoeuvre 95 uses 97 and 98 (98 is also a creature trait). 1591 adds its v to
-- manoeuvre 95; 2466 spares manoeuvre 99 from provoking.
pwrs2[92] = { k = "mnv_trip", n = "Sweep", d = "Hook a foe's legs and bring it down.", cost = 3, rng = 1, atk = 6, def = 5, conds = "prone", cat = 10 }
pwrs2[93] = { k = "mnv_trip_imp", n = "Deft Sweep", d = "+2 to sweep and to resist a sweep; sweeping no longer drops your guard.", abis = { 0, 0, 0, 13 }, cat = 10 }
pwrs2[94] = { k = "mnv_trip_gr", n = "Felling Sweep", d = "+2 more to sweep; a swept foe drops its guard to everyone near it.", req_pwrs = { 93 }, cat = 10 }
pwrs2[95] = { k = "mnv_95", n = "Wrestle", d = "Close in and wrestle a foe into your grip.", cost = 3, rng = 1, atk = 6, def = 5, conds = "gripped", cat = 10 }
pwrs2[97] = { k = "mnv_95_imp", n = "Iron Grip", d = "+2 to wrestle and to resist a wrestler; wrestling no longer drops your guard.", cat = 10 }
pwrs2[99] = { k = "mnv_99", n = "Shove", d = "Drive a foe one square back.", cost = 3, rng = 1, atk = 6, def = 5, cat = 10 }
pwrs2[100] = { k = "mnv_99_imp", n = "Firm Shove", d = "+2 to shove and to stand against a shove; shoving no longer drops your guard.", cat = 10 }
pwrs2[101] = { k = "mnv_99_gr", n = "Reeling Shove", d = "+2 more to shove; a shoved foe drops its guard to everyone near it.", req_pwrs = { 100 }, cat = 10 }
pwrs2[102] = { k = "mnv_102", n = "Haul", d = "Step back and drag a foe along with you.", cost = 3, rng = 1, atk = 6, def = 5, cat = 10 }
pwrs2[103] = { k = "mnv_102_imp", n = "Strong Haul", d = "+2 to haul and to resist a haul; hauling no longer drops your guard.", cat = 10 }
pwrs2[104] = { k = "mnv_102_gr", n = "Stumbling Haul", d = "+2 more to haul; a hauled foe drops its guard to everyone near it.", req_pwrs = { 103 }, cat = 10 }
pwrs2[105] = { k = "mnv_105", n = "Barge Past", d = "Shoulder through a foe's square to the far side, maybe knocking it flat.", cost = 3, rng = 1, atk = 6, def = 5, cat = 10 }
pwrs2[106] = { k = "mnv_105_imp", n = "Sure Barge", d = "+2 to barge and to resist a barge; barging no longer drops your guard.", cat = 10 }
pwrs2[107] = { k = "mnv_105_gr", n = "Trampling Barge", d = "+2 more to barge; a foe you knock flat drops its guard to everyone near it.", req_pwrs = { 106 }, cat = 10 }
pwrs2[1591] = { k = "mnv_95_v", n = "Bear Hug", d = "Your wrestling holds are stronger: adds its value to wrestling and to resisting it.", v = 2, flags = 0x4, cat = 10 }
pwrs2[2466] = { k = "mnv_99_imp_2", n = "Shoulder Charge", d = "You shove without dropping your guard.", flags = 0x4, cat = 10 }
pwrs2[811] = { k = "act_def_stance", n = "Defensive Stance", d = "Plant your feet and give up moving to turn every blow.", cost = 1, rng = 0, flags = 0x20000, flags2 = 0x20, conds_self = "def_stance,ds", cat = 6 }
pwrs2[812] = { k = "act_take_cover", n = "Take Cover", d = "Drop low behind whatever shelter there is.", cost = 1, rng = 0, flags = 0x20000, flags2 = 0x20, conds_self = "prone,btl" }
pwrs2[813] = { k = "act_charge", n = "Charge", d = "Rush a foe within your speed and strike with your full weight.", cost = 4, rng = -12, atk = 1, def = 1, dmgs = "W1;1d6b", round_atk_mod = 2, cat = 6 }
pwrs2[814] = { k = "act_bane_strike", n = "Bane Strike", d = "A blow that burns the dead and the unliving.", cost = 3, rng = 1, atk = 1, def = 1, dmgs = "W1;2d6e,non_live", uses = 1, v = 2, cat = 6 }
pwrs2[815] = { k = "act_self_wound", n = "Blood Price", d = "Spend your own blood to fuel a fury; you choose how much.", cost = 1, rng = 0, dmgs = "Cv", pwr_v = 50 }
pwrs2[563] = { k = "act_linger", n = "Lingering Affliction", d = "A curse that eats at a foe until it shakes it off.", cost = 3, rng = 4, atk = 11, def = 2, conds = "disease", uses = 1, v = 1 }

-- Skill actions.
pwrs2[820] = { k = "act_shadow", n = "Slip into Shadow", d = "Vanish among the shadows.", cost = 2, rng = 0, flags = 0x20000, conds_self = "hidden,btl", cat = 11 }
pwrs2[821] = { k = "act_field_dress", n = "Field Dressing", d = "Stop an ally's bleeding.", cost = 3, rng = 1, atk = 10, flags = 0x20000, conds_del = { 13 }, cat = 11 }

-- Help and summoning actions the battle AI weighs apart from the others.
pwrs2[163] = { k = "help_163", n = "Healing Hands", d = "Lay your hands on a wounded ally and ease its hurts.", cost = 3, rng = 1, atk = 10, flags = 0x20000, dmgs = "1d6/2+0/5+0e", uses = 2, v = 1, cat = 11 }
pwrs2[581] = { k = "help_581", n = "Mending Salve", d = "Smear a stinging salve on an ally's wounds.", cost = 3, rng = 1, atk = 10, flags = 0x20000, dmgs = "1d8e", uses = 1, v = 1, cat = 11 }
pwrs2[583] = { k = "help_583", n = "Rallying Balm", d = "A sharp-smelling balm that heals a little and steadies a shaken ally.", cost = 3, rng = 1, atk = 10, flags = 0x20000, dmgs = "1d4e", conds_del = { 30 }, uses = 1, v = 1, cat = 11 }
pwrs2[322] = { k = "help_322", n = "Steady Word", d = "Calm words that drive fear from an ally.", cost = 2, rng = 2, flags = 0x20000, conds_del = { 30, 31 }, cat = 11 }

-- Detection, smiting and guard powers.
pwrs2[870] = { k = "act_sense_malice", n = "Sense Malice", d = "Feel the ill will of the creatures around you.", cost = 2, rng = 64, tgt_flags = 0x1, tgt_aln = 11, flags = 0x40, cat = 2 }
pwrs2[871] = { k = "cf_smite", n = "Smite the Wicked", d = "Your next blow against a wicked foe strikes true and hard.", cost = 0, v = 1, tgt_aln = 11, uses = 1, flags = 0x40 + 0x20000000, flags2 = 0x20, cat = 2 }
pwrs2[872] = { k = "ft_watchful_guard", n = "Watchful Guard", d = "You can strike at several foes who drop their guard in one round.", abis = { 0, 13 }, v = 1, cat = 6 }
pwrs2[882] = { k = "act_hunter_mark", n = "Mark of the Hunter", d = "Mark a foe as your quarry for the rest of the battle.", cost = 2, rng = 12, cond_dur = 10000, cond_flags = 0x4000000, sev_v = 1, conds = "!act_hunter_mark" }

-- Class features. Those without a class list get one at start-up from the classes that grant them.
local cf = 0x40
pwrs2[334] = { k = "cf_sneak", n = "Sneak Strike", d = "Extra damage of 1d6 per rank against a foe caught off guard.", flags = cf + 0x8000000, v = 1, cat = 2 }
pwrs2[343] = { k = "cf_fury", n = "Battle Fury", d = "Fly into a fury that makes you stronger and tougher.", cost = 1, rng = 0, flags = cf + 0x20000 + 0x20000000, flags2 = 0x20, uses = 1, conds_self = "rage,rage,,4", cat = 2 }
pwrs2[348] = { k = "cf_thick_hide", n = "Thick Hide", d = "Shrug off a little of every blow.", flags = cf + 0x8000000, v = 1, cat = 2 }
pwrs2[355] = { k = "cf_deflect", n = "Deflect Missiles", d = "Knock an arrow out of the air once a round.", flags = cf, uses = 0x100, v = 1, cat = 2 }
pwrs2[382] = { k = "cf_open_hand", n = "Open Hand", d = "Your fists are weapons; more blows come with practice.", flags = cf, cat = 2 }
pwrs2[384] = { k = "cf_inner_poise", n = "Inner Poise", d = "Calm insight guards you as well as armour.", flags = cf, cat = 2 }
pwrs2[387] = { k = "cf_spirit_fist", n = "Spirit Fist", d = "Your unarmed blows overcome more kinds of defences as you rise.", flags = cf, cat = 2 }
pwrs2[390] = { k = "cf_mend_body", n = "Mend the Body", d = "Heal your own wounds by will alone.", cost = 3, rng = 0, atk = 10, flags = cf + 0x20000 + 0x800, uses = 1, dmgs = "Ce", cat = 2 }
pwrs2[393] = { k = "cf_mind_magic", n = "Mind over Magic", d = "Spells aimed at you often fail.", flags = cf, v = 10, cat = 2 }
pwrs2[394] = { k = "cf_still_palm", n = "Stilling Palm", d = "A touch that can stop a heart some time later.", flags = cf, uses = 1, kws = 0x2000, cond_dur = 10000, cond_flags = 0x400, sev_lv = 3, sev_v = 8, cat = 2 }
pwrs2[398] = { k = "cf_body_stone", n = "Body of Stone", d = "Your body has become as hard as the mountain.", flags = cf, v = 10, cat = 2 }
pwrs2[1020] = { k = "cf_heal_touch", n = "Healing Touch", d = "Lay your hands on an ally and heal as much as you choose of your daily pool.", cost = 3, rng = 1, atk = 10, flags = cf + 0x20000 + 0x800, uses = 1, dmgs = "Ce", cat = 2 }
pwrs2[1021] = { k = "cf_bearing", n = "Blessed Bearing", d = "Your confidence protects you: charisma adds to every save.", flags = cf, cat = 2 }
pwrs2[1023] = { k = "cf_aura_valour", n = "Aura of Valour", d = "Allies near you fight harder.", flags = cf, v = 4, v0 = 2, cat = 2 }
pwrs2[1210] = { k = "rng_hand", n = "Distant Hand", d = "Work a trap from a safe distance: disarming is 5 harder, but a trap that goes off reaches nobody.", flags = cf, uses = 3, cat = 2 }
pwrs2[1060] = { k = "cf_trap_instinct", n = "Trap Instinct", d = "An eye for traps and quick feet to escape them.", flags = cf + 0x8000000, v = 1, v_max = 6, cat = 2 }
pwrs2[1081] = { k = "cf_road_songs", n = "Road Songs", d = "Songs learned on the road that stir allies and sway foes.", flags = cf, cat = 2 }
pwrs2[1082] = { k = "song_courage", n = "Song of Courage", d = "Allies who hear you fight bravely.", cost = 3, rng = 6, aoe = -4, flags = cf + 0x40000 + 0x1000000, uses = 1, v = 1, v_max = 4, cond_dur = -100010, cond_flags = 0x20000, conds = "!song_courage,co_cl,,1", cat = 2 }
pwrs2[1083] = { k = "song_captivate", n = "Song of Captivation", d = "Foes stand and listen, forgetting to fight.", cost = 3, rng = 8, atk = 5, def = 4, flags = cf + 0x2000000, uses = 1, v = 1, cond_dur = -100010, cond_flags = 0x8, sev_lv = 3, sev_v = 5, conds = "!song_captivate", cat = 2 }
pwrs2[1084] = { k = "song_endurance", n = "Song of Endurance", d = "Allies find hidden reserves of strength.", cost = 3, rng = 6, aoe = -4, flags = cf + 0x40000 + 0x1000000, uses = 1, conds = "!song_endurance,co_cl", cat = 2 }
pwrs2[1085] = { k = "song_warding", n = "Song of Warding", d = "A song that breaks the words of enemy spells.", cost = 3, rng = 0, aoe = 3, flags = cf + 0x40000 + 0x1000000, uses = 1, conds = "!song_warding,co_cl", cat = 2 }
pwrs2[1086] = { k = "song_calm", n = "Song of Calm", d = "Soothes frightened allies.", cost = 3, rng = 6, aoe = 3, flags = cf + 0x40000 + 0x1000000, uses = 1, conds = "-fear_s;-fear_f", cat = 2 }
pwrs2[1211] = { k = "cf_stagger_blow", n = "Staggering Blow", d = "A strike that leaves a foe reeling.", cost = 3, rng = 1, atk = 1, def = 1, dmgs = "W1", conds = "dazed,1", flags = cf + 0x20000000, uses = 1, cat = 2 }
pwrs2[1272] = { k = "cf_dragon_blood", n = "Dragon Blood", d = "Dragon blood wakes in you: claws, scales and a fiery breath.", flags = cf, cat = 2 }
pwrs2[1273] = { k = "cf_breath", n = "Dragon Breath", d = "Breathe fire in a spray; it grows hotter with your level.", cost = 3, rng = 4, aoe = -2, atk = 5, def = 3, flags = cf, uses = 1, cd = 4, dmgs = "1d6/2+0/10+0f", cat = 2 }
pwrs2[1274] = { k = "flight", n = "Flight", d = "Flies over walls, water and pits while lightly loaded; it must land on open ground.", flags = 0x4 }
pwrs2[1304] = { k = "cf_keen_precision", n = "Keen Precision", d = "Your careful aim finds the gaps in armour.", cost = 1, rng = 0, flags = cf + 0x20000, flags2 = 0x20 + 0x40, v = 1, cat = 2 }
pwrs2[1306] = { k = "cf_dancer_guard", n = "Dancer's Guard", d = "Light on your feet, you add your training to your defence.", flags = cf, v_max = 5, cat = 2 }
pwrs2[1310] = { k = "cf_duel_ward", n = "Duellist's Ward", d = "Each rank makes you harder to hit in a duel.", flags = cf + 0x8000000, v = 1, v_max = 4, cat = 2 }
pwrs2[1407] = { k = "cf_spell_max", n = "Full Force", d = "Once a day a spell of yours strikes with its greatest force.", flags = cf, uses = 1, cat = 2 }
pwrs2[1408] = { k = "cf_spell_twice", n = "Double Force", d = "Once a day a spell of yours strikes with twice its force.", flags = cf, uses = 1, cat = 2 }
pwrs2[1559] = { k = "song_bewilder", n = "Song of Bewilderment", d = "A tangled tune that leaves foes confused.", cost = 3, rng = 8, aoe = 1, atk = 5, def = 4, flags = cf + 0x2000000, uses = 1, v = 2, cond_dur = -100010, cond_flags = 0x10, sev_lv = 2, sev_v = 4, conds = "confused,co_cl", cat = 2 }
pwrs2[1560] = { k = "song_haste", n = "Song of Swiftness", d = "A quick beat that quickens allies' steps, and throws the spells of its listeners off.", v = 10, cost = 3, rng = 6, aoe = -4, flags = cf + 0x20000 + 0x40000, uses = 1, conds = "!song_haste,co_cl", cat = 2 }
pwrs2[1561] = { k = "song_dirge", n = "Dirge", d = "A mournful tune that saps the will of foes.", cost = 3, rng = 8, aoe = 2, atk = 5, def = 4, flags = cf + 0x2000000, uses = 1, conds = "!song_dirge,co_cl", cat = 2 }
pwrs2[1565] = { k = "cf_wide_captivation", n = "Wide Captivation", d = "Your captivating songs hold more listeners.", flags = cf + 0x8000000, v = 1, req_pwrs = { 1083 }, cat = 2 }
pwrs2[1566] = { k = "cf_lasting_songs", n = "Lasting Songs", d = "The songs you sing stay with your listeners longer.", flags = cf + 0x8000000, v = 1, cat = 2 }
pwrs2[1590] = { k = "cf_deflect_more", n = "Many Hands", d = "Deflect more missiles every round.", flags = cf, v = 3, req_pwrs = { 355 }, cat = 2 }
pwrs2[2447] = { k = "cf_ever_alert", n = "Ever Alert", d = "You are never caught flat-footed.", flags = cf, cat = 2 }

-- Auras of a class, tested by the battle rules in this order.
local aura_names = {
  { "aura_rally", "Rallying Presence", "Allies beside you strike a little more surely." },
  { "aura_fierce", "Fierce Presence", "Allies beside you strike a little harder." },
  { "aura_resolve", "Aura of Resolve", "Allies near you stand firm against fear." },
  { "aura_warding", "Aura of Warding", "Allies next to you are harder to hit." },
  { "aura_dread", "Aura of Dread", "Foes next to you lose heart." },
  { "aura_calm", "Aura of Calm", "Allies next to you keep a clear head." },
}
for i, a in ipairs(aura_names) do
  pwrs2[270 + i] = { k = a[1], n = a[2], d = a[3], flags = cf, v = 1, v0 = 1, cat = 2 }
end

-- Feats.
pwrs2[13] = { k = "ft_hardy", n = "Hardy", d = "One more hit point per level, at least three.", v = 1, v0 = 3, cat = 1 }
pwrs2[1509] = { k = "ft_stone_hide", n = "Stone Hide", d = "Five more hit points; may be taken up to five times.", v = 5, x_max = 5, flags = 0x8000000, cat = 1 }
pwrs2[342] = { k = "ft_second_will", n = "Second Will", d = "One round after a spell grips your mind, you may try to shake it off.", lv = 6, abis = { 0, 0, 0, 0, 13 }, cat = 1 }
pwrs2[1617] = { k = "ft_broad_study", n = "Broadened Study", d = "Learn two spells of your classes that you do not know yet.", v = 2, req_cl = 1, cat = 3 }
pwrs2[1618] = { k = "ft_quick_gift", n = "Quickened Gift", d = "Choose a helpful gift of yours that you can use faster. The same gift used by anyone within 3 squares reaches you too.", req_cl = 5, v = 3, cat = 3 }
pwrs2[600] = { k = "ft_iron_grip", n = "Iron Grip", d = "A firm grip on your weapon: the first step of the blade path.", bab = 1, abis = { 13 }, cat = 6 }
pwrs2[601] = { k = "ft_sweep", n = "Sweeping Cut", d = "Follow through into the next foe after a kill.", bab = 2, key_req = 600, cat = 6 }
pwrs2[602] = { k = "ft_whirl", n = "Whirling Cut", d = "Sweep through several foes one after another.", bab = 4, key_req = 601, cat = 6 }
pwrs2[603] = { k = "ft_steel_storm", n = "Storm of Steel", d = "Strike every foe around you in one turn.", bab = 6, lv = 8, key_req = 602, cat = 6 }
pwrs2[604] = { k = "ft_quick_draw", n = "Quick Draw", d = "Draw a weapon in a blink.", flags = 0x20, cat = 1 }
pwrs2[605] = { k = "ft_keen_senses", n = "Keen Senses", d = "Little escapes your eyes and ears.", flags = 0x4, cat = 11 }
pwrs2[606] = { k = "ft_steady_aim", n = "Steady Aim", d = "Shoot into a melee without hitting your friends.", abis = { 0, 13 }, cat = 9 }
pwrs2[607] = { k = "ft_far_shot", n = "Far Shot", d = "Your shots carry further.", bab = 1, req_pwrs = { 606 }, cat = 9 }
pwrs2[608] = { k = "ft_twin_blades", n = "Twin Blades", d = "Fight with a weapon in each hand at less cost.", abis = { 0, 15 }, cat = 7 }
pwrs2[609] = { k = "ft_twin_master", n = "Twin Blade Mastery", d = "Strike again and again with both hands.", bab = 6, abis = { 0, 17 }, req_pwrs = { 608 }, cat = 7 }
pwrs2[639] = { k = "ft_shove", n = "Shove", d = "Push foes around without opening your guard.", abis = { 13 }, cat = 10 }
pwrs2[611] = { k = "ft_trip_strike", n = "Tripping Strike", d = "Knock foes down without opening your guard.", abis = { 0, 0, 0, 13 }, req_pwrs = { 639 }, cat = 10 }
pwrs2[612] = { k = "ft_hard_fists", n = "Hardened Fists", d = "Your spirit fist cracks even enchanted armour.", req_pwrs2 = { 387, 4 }, cat = 6 }
pwrs2[613] = { k = "ft_deep_cut", n = "Deeper Cut", d = "Your sneak strikes leave bleeding wounds.", req_pwrs2 = { 334, 3 }, cat = 6 }
pwrs2[614] = { k = "ft_extra_fury", n = "Extra Fury", d = "Fly into a fury twice more each day.", req_pwrs2 = { 343, 2 }, x_max = 3, cat = 1 }
pwrs2[615] = { k = "ft_polyglot", n = "Polyglot", d = "You pick up new tongues with ease.", req_ex = { -1, 3 }, cat = 11 }
pwrs2[616] = { k = "ft_claw_master", n = "Claw Mastery", d = "You use all your natural weapons with deadly skill.", req_ex = { -2, 2 }, bab = 3, cat = 6 }
pwrs2[617] = { k = "ft_dawn_oath", n = "Oath of the Dawn", d = "Swear to fight the dark; only the righteous may.", req_ex = { -3, 1 }, cat = 1 }
pwrs2[618] = { k = "ft_spell_bulwark", n = "Spell Bulwark", d = "Your resistance to magic also guards those beside you.", req_ex = { -4, 0 }, cat = 1 }
pwrs2[619] = { k = "ft_evo_master", n = "Master of Evocation", d = "Your evocations burn hotter than anyone's.", req_ex = { -5, sch_evo }, cat = 3 }
pwrs2[620] = { k = "ft_crown_spell", n = "Crowning Spell", d = "Your mightiest spell becomes a part of you.", req_ex = { -6, 0 }, cat = 3 }
pwrs2[621] = { k = "ft_arcane_crown", n = "Arcane Crown", d = "Your mightiest arcane spell answers your call at any time.", req_ex = { -7, 0 }, cat = 3 }
pwrs2[622] = { k = "ft_lore_keeper", n = "Lore Keeper", d = "Years of study in two fields pay off.", req_ex = { 5, 4, 12, 2 }, cat = 11 }
pwrs2[623] = { k = "ft_evo_focus", n = "Focused Evocation", d = "Your evocations are harder to resist.", req_cl = 1, func = 65, v = 1, v0 = sch_evo, cat = 3 }
pwrs2[624] = { k = "ft_potent", n = "Potent Casting", d = "Your spells break through resistance more often.", req_cl = 5, req_pwrs = { 623 }, cat = 3 }
pwrs2[625] = { k = "ft_battle_caster", n = "Battle Caster", d = "You keep your concentration in the thick of battle.", req_cl = 3, abis = { 0, 0, 13 }, cat = 3 }
pwrs2[626] = { k = "ft_fleet", n = "Fleet of Foot", d = "You move one square further each turn.", lv = 3, abis = { 0, 13 }, cat = 1 }
pwrs2[627] = { k = "ft_legend_vigor", n = "Legendary Vigor", d = "Your body shrugs off wounds like a hero of legend.", lv = 21, req_pwrs = { 13 }, cat = 1 }
pwrs2[628] = { k = "ft_shield_wall", n = "Shield Wall", d = "Your shield covers the ally beside you too.", bab = 1, req_pwrs = { 43 }, cat = 5 }
pwrs2[629] = { k = "ft_armour_grace", n = "Armoured Grace", d = "You move easily in light armour.", abis = { 0, 13 }, req_pwrs = { 47 }, cat = 5 }
pwrs2[630] = { k = "ft_hunter_eye", n = "Hunter's Eye", d = "Pick out the weak spot of a beast.", clss = 0x82, lv = 4, cat = 9 }
pwrs2[631] = { k = "ft_veteran", n = "Veteran Tactics", d = "Years of battle taught you when to hold and when to strike.", lvs = { 1, 4, 5, 6 }, cat = 1 }
pwrs2[632] = { k = "ft_wpn_mastery", n = "Weapon Mastery", d = "Your chosen weapons strike harder.", clss = 0x2, lv = 4, bab = 4, req_pwrs = { 2052 }, cat = 4 }
pwrs2[633] = { k = "ft_quick_throw", n = "Quick Throw", d = "Throw as fast as others strike.", abis = { 0, 13 }, bab = 2, cat = 8 }
pwrs2[634] = { k = "ft_skill_talent", n = "Skill Talent", d = "Two more ranks in a skill; may be taken many times.", x_max = 10, flags = 0x8000000, cat = 11 }
pwrs2[635] = { k = "ft_command_voice", n = "Commanding Voice", d = "Your orders are obeyed in the din of battle.", abis = { 0, 0, 0, 0, 0, 13 }, cat = 1 }
pwrs2[636] = { k = "ft_mountain", n = "Mountain's Endurance", d = "Twice-hardened skin that barely feels a blow.", req_pwrs2 = { 1509, 2 }, cat = 1 }
pwrs2[637] = { k = "ft_inner_calm", n = "Inner Calm", d = "Nothing breaks your calm.", abis = { 0, 0, 0, 0, 13 }, req_pwrs = { 342 }, cat = 1 }
pwrs2[638] = { k = "ft_all_round", n = "All-Round Talent", d = "Sound in body and mind alike.", abis = { 13, 13, 13, 13, 13, 13 }, lv = 6, cat = 1 }

-- Proficiencies.
pwrs2[29] = { k = "pf_simple", n = "Simple Weapons", d = "Use clubs, daggers, spears and other simple weapons.", flags = 0x20, cat = 4 }
pwrs2[2052] = { k = "pf_martial", n = "Martial Weapons", d = "Use swords, axes, bows and every other martial weapon.", flags = 0x20, cat = 4 }
pwrs2[43] = { k = "pf_shield", n = "Shields", d = "Fight with a shield.", flags = 0x20, cat = 5 }
pwrs2[44] = { k = "pf_tower_shield", n = "Tower Shields", d = "Fight behind a great tower shield.", req_pwrs = { 43 }, cat = 5 }
pwrs2[47] = { k = "pf_light_armour", n = "Light Armour", d = "Move freely in padded and leather armour.", flags = 0x20, cat = 5 }
pwrs2[48] = { k = "pf_medium_armour", n = "Medium Armour", d = "Fight in mail and scale.", req_pwrs = { 47 }, cat = 5 }
pwrs2[49] = { k = "pf_heavy_armour", n = "Heavy Armour", d = "Fight in plate.", req_pwrs = { 48 }, cat = 5 }

-- One training power per weapon group (groups 1 to 13), in group order.
local grp_names = {
  "Light Blades", "Heavy Blades", "Axes", "Picks", "Hammers", "Maces", "Staves",
  "Flails", "Spears", "Bows", "Crossbows", "Thrown Weapons", "Unarmed Fighting",
}
_pwrs_wp_grp = {}
for g, name in ipairs(grp_names) do
  local id = 2059 + g
  pwrs2[id] = { k = "pf_grp_" .. g, n = "Training: " .. name, d = "Use every weapon of this group.", wp_g = g, flags = 0x20, cat = 4 }
  _pwrs_wp_grp[#_pwrs_wp_grp + 1] = id
end

-- Training with single weapons (item templates).
pwrs2[2080] = { k = "pf_hand_blade", n = "Hand-and-a-Half Blade", d = "Wield the long hand-and-a-half blade in one hand.", wp_itms = { 40 }, bab = 1, cat = 4 }
pwrs2[2081] = { k = "pf_chain_whip", n = "Chain Whip", d = "Use the chain whip without tangling yourself.", wp_itms = { 55 }, bab = 1, cat = 4 }
pwrs2[2082] = { k = "pf_kin_weapons", n = "Kin Weapons", d = "The weapons of your people are familiar to you.", wp_itms = { 41, 42 }, flags = 0x20, cat = 4 }
pwrs2[2083] = { k = "pf_grove_blade", n = "Grove Blade", d = "The curved blade of the grove keepers is familiar to you.", wp_itms = { 32 }, flags = 0x20, cat = 4 }

-- Creature traits.
pwrs2[307] = { k = "tr_ponderous", n = "Ponderous", d = "Slow of mind and limb: at most one move or one action a turn.", flags = 0x4 }
pwrs2[880] = { k = "tr_spell_proof", n = "Spell-Proof Hide", d = "Magic slides off this creature's hide.", func = 60, v = 12, flags = 0x4 }
pwrs2[881] = { k = "tr_thorns", n = "Thorny Hide", d = "Whoever strikes it is pricked by thorns.", func = 70, v = 2, flags = 0x4, dmgs = "1d4p" }
pwrs2[2400] = { k = "tr_grab", n = "Grab", d = "A hit with its claws grabs a smaller foe.", flags = 0x4, cat = 6 }
pwrs2[2401] = { k = "tr_tail_lash", n = "Tail Lash", d = "It lashes with its tail beside its other attacks.", flags = 0x4, cat = 6 }
pwrs2[2402] = { k = "tr_rake", n = "Rake", d = "It rakes a held foe with its hind claws.", flags = 0x4, cat = 6 }

-- Resistance traits by damage type, five per type: the damage passes physical reduction, is
-- resisted fully, heals, is halved, or hurts twice as much.
local trait_kinds = {
  { "dt_pass_", "Pierces reduction: ", "Damage of this kind passes through physical damage reduction." },
  { "dt_imm_", "Immune: ", "Takes no damage of this kind." },
  { "dt_absorb_", "Absorbs: ", "Damage of this kind heals it." },
  { "dt_half_", "Resists: ", "Takes half damage of this kind." },
  { "dt_vuln_", "Vulnerable: ", "Takes double damage of this kind." },
}
local trait_types = {
  { "slash", "slashing" }, { "pierce", "piercing" }, { "blunt", "bludgeoning" }, { "fire", "fire" },
  { "cold", "cold" }, { "litn", "lightning" }, { "acid", "acid" }, { "tox", "poison" },
  { "rpr", "repair" }, { "pe", "positive energy" }, { "ne", "negative energy" }, { "void", "untyped" },
}
for kind, tk in ipairs(trait_kinds) do
  for t, tt in ipairs(trait_types) do
    pwrs2[200 + (kind - 1) * 12 + (t - 1)] = { k = tk[1] .. tt[1], n = tk[2] .. tt[2], d = tk[3], flags = 0x4 }
  end
end

-- Lists that the action bars, the feat picker, item making and the battle rules read.
_batk_acts = { 2, 3 }
_skl_acts = { 820, 821, 808, 809 }
_misc_acts = { 805, 806, 809, 811, 812, 813 }
_misc_acts_low = { 805, 806, 812 }
_key_acts = { 1, 4, 5, 6, 10, 423, 424 }
_key_acts_low = { 1, 6, 10, 423 }
_pwrs_detect = { 870 }
_pwrs_smite = { 871 }
_pwrs_tgr_lmt = { 872 }
_pwrs_wp_ex = { 2080, 2081 }
_pwrs_wp_race_cls = { 2082, 2083 }
_pwrs_wp_wpn = { 2080, 2081, 2082, 2083 }
_pwrs_wp = { 29, 2052, 2060, 2061, 2062, 2063, 2064, 2065, 2066, 2067, 2068, 2069, 2070, 2071, 2072, 2080, 2081, 2082, 2083 }
_pwrs_prof_shd_amr = { 43, 44, 47, 48, 49 }
_pwrs_prof_eqpt = { 29, 2052, 43, 44, 47, 48, 49 }
_pwrs_pc_feats = {
  13, 1509, 342, 600, 601, 602, 603, 604, 605, 606, 607, 608, 609, 639, 611, 612, 613, 614, 615,
  616, 617, 618, 619, 620, 621, 622, 623, 624, 625, 626, 627, 628, 629, 630, 631, 632, 633, 634,
  635, 636, 637, 638, 872, 1617, 1618, 2080, 2081, 44, 48, 49,
}

-- Condition rounds and grips: the grip powers of creatures, the powers that follow hit points, and
-- the powers whose conditions the start of a turn and the battle-wide check look at.
pwrs2[98] = { k = "tr_crushing_hold", n = "Crushing Hold", d = "It strikes again at a foe it holds every round.", flags = 0x4, cat = 6 }
pwrs2[292] = { k = "tr_squeeze", n = "Squeeze", d = "It squeezes a held foe every round.", flags = 0x4, cat = 6 }
pwrs2[293] = { k = "tr_crush", n = "Crush", d = "It crushes a held foe every round.", flags = 0x4, cat = 6 }
pwrs2[294] = { k = "tr_choke", n = "Choke", d = "It chokes a held foe every round.", flags = 0x4, cat = 6 }
pwrs2[295] = { k = "tr_constrict", n = "Constrict", d = "Its coils tighten around a held foe every round.", flags = 0x4, cat = 6 }
pwrs2[296] = { k = "tr_blood_drain", n = "Blood Drain", d = "It drinks the blood of a held foe and heals itself.", flags = 0x4, cat = 6 }
pwrs2[283] = { k = "tr_wounded_fury", n = "Wounded Fury", d = "Badly hurt, it fights on in a fury.", flags = 0x4, cond_dur = 10000, cond_flags = 0x20000, cat = 6 }
pwrs2[284] = { k = "tr_deep_fury", n = "Deep Fury", d = "Any wound angers it; badly hurt, it goes berserk.", flags = 0x4, cond_dur = 10000, cond_flags = 0x20000, cat = 6 }
pwrs2[180] = { k = "tr_frenzy", n = "Frenzy", d = "Lost in a frenzy, it attacks whatever stands nearest.", flags = 0x4, cond_dur = 3, sev_lv = 2, sev_v = 5, cat = 6 }
pwrs2[350] = { k = "act_open_guard", n = "Open Guard", d = "Draws a foe's guard aside: until your next turn it cannot use its agility against you.", cost = 2, rng = 1, atk = 9, def = 7, cond_dur = 1, sev_v = 2, conds = "!act_open_guard", cat = 10 }
pwrs2[465] = { k = "tr_stench", n = "Stench", d = "Creatures near it are sickened by poison in the air.", flags = 0x4, cond_dur = 10000, cat = 6 }
pwrs2[466] = { k = "tr_stench_cloud", n = "Stench Cloud", d = "The cloud of its stench.", flags = 0x4, cat = 6 }
pwrs2[485] = { k = "ft_poison_ward", n = "Poison Ward", d = "Poison in the blood does it no harm.", lv = 3, cond_dur = 10000, cond_flags = 0x20000, cat = 1 }
pwrs2[491] = { k = "act_tether", n = "Spirit Tether", d = "Binds a foe to you while it stays within reach of the tether.", cost = 3, rng = 4, atk = 5, def = 4, cond_dur = 10000, sev_v = 3, conds = "!act_tether", cat = 2 }
pwrs2[499] = { k = "tr_free_move", n = "Free Movement", d = "Grips and bonds slide off it.", flags = 0x4, cond_dur = 10000, cond_flags = 0x20000, cat = 6 }
pwrs2[883] = { k = "act_challenge", n = "Challenge", d = "Singles out one foe for the whole battle.", cost = 2, rng = 12, cond_dur = 10000, sev_v = 2, conds = "!act_challenge", cat = 2 }
pwrs2[567] = { k = "act_time_stop", n = "Stilled Hour", d = "The world holds its breath: you act turn after turn while everyone else stands frozen.", cost = 3, rng = 0, flags = 0x20000, uses = 1, v = 1, cond_dur = 2, cond_flags = 0x20000, conds_self = "!act_time_stop", cat = 2 }

-- Attack breakdown: the feat that eases fighting with a weapon in each hand.
pwrs2[65] = { k = "ft_two_wpn", n = "Two-Weapon Fighting", d = "Fighting with a weapon in each hand costs less.", cat = 1 }
-- Level development: every character feat is a feat to the pickers (flag 0x8).
for _, id in ipairs(_pwrs_pc_feats) do
  local p = pwrs2[id]
  if p and math.floor((p.flags or 0) / 8) % 2 == 0 then p.flags = (p.flags or 0) + 8 end
end
-- Creatures of instinct learn nothing as they grow, unless they are trained.
pwrs2[260] = { k = "tr_instinct", n = "Creature of Instinct", d = "It grows stronger but never learns a new trick.", flags = 0x4 }
pwrs2[261] = { k = "tr_trained", n = "Trained", d = "Patient training lets it learn as it grows.", flags = 0x4 }

-- Companions and traps: the bonus powers companions gain by level, the element rank of an
-- elemental companion, and the class features that soften traps and falls.
pwrs2[337] = { k = "cf_evasion", n = "Evasion", d = "A saved reflex save against an area or a trap leaves it unharmed, in light armour or none.", flags = 0x40, cat = 2 }
pwrs2[338] = { k = "cf_evasion_2", n = "Improved Evasion", d = "Even a failed reflex save costs it only half the damage, in light armour or none.", flags = 0x40, cat = 2 }
pwrs2[388] = { k = "slow_fall", n = "Slow Fall", d = "Close to a wall it falls gently: its class levels soften any fall.", flags = 0x40, cat = 2 }
pwrs2[1052] = { k = "cmp_link", n = "Companion Link", d = "It understands its master's signs and learns tricks quickly.", flags = 0x4, cat = 2 }
pwrs2[1053] = { k = "cmp_bond", n = "Companion Bond", d = "It stays beside its master and guards it.", flags = 0x4, cat = 2 }
pwrs2[1054] = { k = "cmp_share", n = "Shared Spells", d = "Spells its master casts on itself also reach the companion.", flags = 0x4, cat = 2 }
-- Summoning: 125 and 333 call at a cell, 150 raises a fallen unit; 1051 brings the animal companion;
-- 111 strengthens every creature its owner calls.
pwrs2[125] = { k = "summon_one", n = "Call Spirit Beast", d = "A beast of mist comes to fight for you; calling another sends the first away.", cost = 3, rng = 4, func = 82, ns = { 11, 61 }, v = 1, flags = 0x10000, cat = 2 }
pwrs2[333] = { k = "summon_two", n = "Twin Calling", d = "Two lesser elementals answer together; older ones are sent away.", cost = 3, rng = 4, func = 82, ns = { 201, 211 }, v = 1, flags = 0x10000, cat = 2 }
pwrs2[150] = { k = "act_animate_dead", n = "Raise the Fallen", d = "A fallen body rises again as a servant of yours.", cost = 3, rng = 4, func = 83, ns = { 10, 19 }, v = 1, flags = 0x10000, cat = 2 }
pwrs2[1051] = { k = "anm_cmp", n = "Animal Companion", d = "A loyal animal joins you at the start of every battle.", flags = 0x40, cat = 2 }
pwrs2[1420] = { k = "cf_elem_rank", n = "Elemental Rank", d = "Each time taken, a stronger elemental companion answers the call.", flags = 0x40 + 0x8000000, cat = 2 }
pwrs2[1423] = { k = "elem_res", n = "Elemental Resistance", d = "Its element's damage is reduced by 5 for each time taken.", flags = 0x40 + 0x8000000, v = 5, cat = 2 }
pwrs2[1429] = { k = "cmp_elem_ward", n = "Elemental Ward", d = "The elemental shrugs off its first wound each battle.", flags = 0x4, cat = 2 }
pwrs2[1430] = { k = "cmp_elem_surge", n = "Elemental Surge", d = "Once a battle the elemental strikes with doubled force.", flags = 0x4, cat = 2 }

-- Lasting areas: ground that keeps acting on whoever stands in it (area_dur in rounds or dice).
pwrs2[124] = { k = "area_fire", n = "Burning Ground", d = "Flames cling to the ground; fire spreads through it at once.", cost = 3, rng = 8, aoe = 1, area_dur = "1d4", flags = 0x10000, flags2 = 0x1 }
pwrs2[137] = { k = "area_web", n = "Web", d = "Sticky strands fill the area; fire burns them away.", cost = 3, rng = 8, aoe = 1, area_dur = "2d4", flags = 0x10000, flags2 = 0x1 }
pwrs2[323] = { k = "act_web", n = "Spin Web", d = "The creature spins a sticky web over the ground.", cost = 3, rng = 4, aoe = 1, area_dur = 5, flags = 0x10000, flags2 = 0x1 }
pwrs2[559] = { k = "area_559", n = "Bewildering Mist", d = "Who stands in the mist is slow of mind, and stays so for a while after leaving it.", cost = 3, rng = 8, aoe = 1, area_dur = "2d4", flags = 0x10000, flags2 = 0x1 }
pwrs2[178] = { k = "area_178", n = "Grasping Mire", d = "The ground turns to a mire that holds the feet.", cost = 3, rng = 8, aoe = 1, area_dur = "1d6", flags = 0x10000, flags2 = 0x1 }
pwrs2[2469] = { k = "area_178_ward", n = "Sure Footing", d = "The mire finds no hold under these feet.", flags = 0x4 }
pwrs2[305] = { k = "fire_area_imm", n = "Flame Walker", d = "Burning ground does not harm this creature.", flags = 0x4 }

-- Battlefield objects: lights and darknesses lying on a cell (func 80 light, 81 darkness; v the
-- bright radius; flags2 0x8 a light that can be put out and lit again).
pwrs2[523] = { k = "obj_523", n = "Lantern Spark", d = "A small flame hangs over a square and lights the ground around it.", cost = 3, rng = 8, func = 80, v = 3, flags = 0x10000, flags2 = 0x1 + 0x8, conds = "!obj_523,cl_m" }
pwrs2[524] = { k = "obj_dark_524", n = "Gloom", d = "A gloom that light spells still pierce.", cost = 3, rng = 8, func = 81, v = 3, flags = 0x10000, flags2 = 0x1 + 0x8, conds = "!obj_dark_524,cl" }
pwrs2[525] = { k = "obj_525", n = "Dawnstone", d = "A steady glow that lifts the gloom around it.", cost = 3, rng = 8, func = 80, v = 4, flags = 0x10000, flags2 = 0x1, conds = "!obj_525,cl_m" }
pwrs2[526] = { k = "obj_dark_526", n = "Deep Gloom", d = "A darkness no light spell pierces.", cost = 3, rng = 8, func = 81, v = 3, flags = 0x10000, flags2 = 0x1 + 0x8, conds = "!obj_dark_526,cl" }
pwrs2[597] = { k = "obj_light_597", n = "Wandering Light", d = "A light that drifts about the field, seeking what its maker has not seen yet.", cost = 3, rng = 6, func = 80, v = 2, flags = 0x10000, flags2 = 0x1 + 0x8, conds = "!obj_light_597,cl" }
pwrs2[598] = { k = "obj_598", n = "Fey Glow", d = "A shimmering glow outlines whoever stands in it.", cost = 3, rng = 8, func = 80, v = 1, flags = 0x10000, flags2 = 0x1, conds = "!obj_598,cl" }
pwrs2[599] = { k = "obj_599", n = "Sunlit Square", d = "A square of daylight on the field.", cost = 3, rng = 8, func = 80, v = 5, flags = 0x10000, flags2 = 0x1, conds = "!obj_599,cl_m" }

-- Senses.
pwrs2[2000] = { k = "dv_6", n = "Darkvision 6", d = "Sees without light up to 6 squares.", flags = 0x4 }
pwrs2[2001] = { k = "dv_12", n = "Darkvision 12", d = "Sees without light up to 12 squares.", flags = 0x4 }
pwrs2[2002] = { k = "dv_18", n = "Darkvision 18", d = "Sees without light up to 18 squares.", flags = 0x4 }
pwrs2[2003] = { k = "dv_24", n = "Darkvision 24", d = "Sees without light up to 24 squares.", flags = 0x4 }
pwrs2[2004] = { k = "dv_30", n = "Darkvision 30", d = "Sees without light up to 30 squares.", flags = 0x4 }
pwrs2[2005] = { k = "dv_36", n = "Darkvision 36", d = "Sees without light up to 36 squares.", flags = 0x4 }
pwrs2[2006] = { k = "dv_42", n = "Darkvision 42", d = "Sees without light up to 42 squares.", flags = 0x4 }
pwrs2[2007] = { k = "dv_48", n = "Darkvision 48", d = "Sees without light up to 48 squares.", flags = 0x4 }
pwrs2[2008] = { k = "dv_54", n = "Darkvision 54", d = "Sees without light up to 54 squares.", flags = 0x4 }
pwrs2[2009] = { k = "dv_60", n = "Darkvision 60", d = "Sees without light up to 60 squares.", flags = 0x4 }
pwrs2[2010] = { k = "low_light", n = "Low-Light Vision", d = "Sees faint light as dim and dim light as bright.", flags = 0x4 }
pwrs2[2011] = { k = "low_light_2", n = "Keen Night Eyes", d = "Sees faint light as dim and dim light as bright.", flags = 0x4 }
pwrs2[2014] = { k = "light_dazzle", n = "Light Sensitivity", d = "Bright light at the start of a battle dazzles it.", flags = 0x4 }
pwrs2[2015] = { k = "light_blind", n = "Light Blindness", d = "Bright light at the start of a battle blinds it for a round and dazzles it.", flags = 0x4 }

-- Follow-ups and attacks of opportunity: the cleave feats of creatures, the opportunist, and the
-- two effects battle fury (343) spreads: fear among lower foes ("v" the dice of its rounds, at
-- least 1d4) and fury among the allies within "v" squares.
pwrs2[50] = { k = "pwr_atk_melee", n = "Power Attack", d = "A melee blow that would hit even on a poor roll puts its spare margin into damage, twice over with both hands.", flags = 0x4, cat = 6 }
pwrs2[88] = { k = "pwr_atk_ranged", n = "Steady Draw", d = "A shot that would hit even on a poor roll puts its spare margin into damage.", flags = 0x4, cat = 6 }
pwrs2[51] = { k = "cleave", n = "Cleave", d = "When a blow fells a foe, strike at once another foe beside you; once a turn.", flags = 0x4, cat = 6 }
pwrs2[52] = { k = "cleave_more", n = "Great Cleave", d = "Cleave after every foe you fell, not only once a turn.", flags = 0x4, req_pwrs = { 51 }, cat = 6 }
pwrs2[53] = { k = "cleave_prone", n = "Felling Cleave", d = "Knocking a foe down lets you cleave as a kill does.", flags = 0x4, req_pwrs = { 51 }, cat = 6 }
pwrs2[336] = { k = "aoo_spells", n = "Opportunist", d = "Once a round, strike a foe beside you that someone else has just wounded in melee.", flags = 0x4, cat = 2 }
pwrs2[361] = { k = "act_361", n = "Terrible Fury", d = "Your battle fury frightens the foes you see of no more than twice your level.", flags = 0x4, v = 6, cat = 2 }
pwrs2[1535] = { k = "act_1535", n = "Rallying Fury", d = "Your battle fury spreads to the allies you choose within 2 squares.", flags = 0x4, v = 2, cat = 2 }
-- Situational attack and defence powers read by the roll modifiers (func 1 attack against listed
-- kinds, 2 defence against listed kinds, 40 defence against maneuvers, 50 against poison and sleep,
-- 71 charge powers).
pwrs2[3720] = { k = "ft_beast_bane", n = "Beast Bane", d = "Years of hunting make you strike beasts with sure aim.", func = 1, v = 2, ns0 = { 9 }, cat = 3 }
pwrs2[3721] = { k = "tr_wary_of_beasts", n = "Wary of Beasts", d = "Beasts find it hard to land a blow on you.", func = 2, v = 2, ns0 = { 9 }, cat = 3 }
pwrs2[3722] = { k = "tr_sure_stance", n = "Sure Stance", d = "Hard to trip, shove or throw down.", func = 40, v = 4, cat = 3 }
pwrs2[3723] = { k = "tr_iron_gut", n = "Iron Gut", d = "Poisons and sleeping draughts take hold of you less easily.", func = 50, v = 4, cat = 3 }
pwrs2[3724] = { k = "ft_lance_charge", n = "Lance Charge", d = "A charging blow with a lance strikes with twice the force.", func = 71, v0 = 0, v = 2, cat = 3 }
-- Hit rules: sudden kills, deflection, rending, evasion and the powers a hit or its damage reads.
pwrs2[72] = { k = "rend", n = "Rend", d = "Two claw hits on one foe in a turn tear it for extra damage.", flags = 0x4 }
pwrs2[76] = { k = "knock_down_2", n = "Felling Blow", d = "A two-handed melee hit may knock the foe down.", v = 30, cat = 6 }
pwrs2[279] = { k = "rend_279", n = "Savage Rend", d = "Two bites or claws on one foe tear it for 2d6 more.", flags = 0x4 }
pwrs2[280] = { k = "rend_ally", n = "Pack Rend", d = "A savage rend comes at once when a pack mate stands by the foe.", flags = 0x4 }
pwrs2[335] = { k = "sneak_str_dmg", n = "Crippling Strike", d = "A sneak attack also saps strength.", flags = 0x4, cat = 2 }
pwrs2[341] = { k = "roll_with_blow", n = "Roll with the Blow", d = "Once a battle, a blow that would drop you deals half.", cat = 2 }
pwrs2[356] = { k = "catch_missile", n = "Snatch Missiles", d = "Deflected missiles are caught; thrown ones can be sent back.", req_pwrs = { 355 }, flags2 = 0x20, cat = 2 }
pwrs2[357] = { k = "stun_fist", n = "Stunning Fist", d = "An unarmed hit stuns the foe unless it resists.", uses = 1, flags2 = 0x20, cat = 6 }
pwrs2[358] = { k = "stun_dc_2", n = "Dizzying Fist", d = "The stunning fist is 2 harder to resist.", req_pwrs = { 357 }, cat = 6 }
pwrs2[1205] = { k = "bow_slay", n = "Death Arrow", d = "A switched-on arrow from a long bow may slay outright.", v = 10, uses = 1, flags2 = 0x20, cat = 2 }
pwrs2[1240] = { k = "mark_slay", n = "Death Mark", d = "A sneak attack on a marked foe may slay it.", v = 10, cat = 2 }
pwrs2[1307] = { k = "deflect_alt", n = "Parry Missiles", d = "Knock a missile aside with a shield once a round.", uses = 0x100, v = 1, cat = 2 }
pwrs2[1316] = { k = "bns_dmg_cnt", n = "Brutal Blows", d = "+1 damage with weapons for each time taken.", v = 1, cat = 4 }
pwrs2[1530] = { k = "sneak_bleed", n = "Bleeding Cut", d = "A sneak attack leaves the foe bleeding for its sneak damage.", req_pwrs = { 334 }, cat = 2 }
pwrs2[1533] = { k = "dodge_once", n = "Uncanny Sidestep", d = "Once a battle, a weapon hit misses you after all.", uses = 1, cat = 2 }
pwrs2[1537] = { k = "fury_crit", n = "Raging Critical", d = "Critical hits in a fury add 1d6 per multiplier and deafen.", v = 106, v0 = 10, cat = 2 }
pwrs2[1548] = { k = "fav_enm_slay", n = "Hunter's Kill", d = "A critical hit on a favoured enemy may slay it.", v = 10, cat = 2 }
pwrs2[1571] = { k = "bow_slay_cnt", n = "Deadlier Arrow", d = "Death arrows are harder to survive.", v = 1, req_pwrs = { 1205 }, cat = 2 }
pwrs2[1572] = { k = "mark_slay_cnt", n = "Deadlier Mark", d = "Death marks are harder to survive.", v = 1, req_pwrs = { 1240 }, cat = 2 }
pwrs2[1576] = { k = "slay_str", n = "Crushing Critical", d = "A critical hit with a known weapon may slay.", v = 10, cat = 4 }
pwrs2[1588] = { k = "deflect_touch", n = "Deflect Rays", d = "Ranged touch spells can be deflected too.", req_pwrs = { 355 }, cat = 2 }
pwrs2[1594] = { k = "unarmed_slay", n = "Quivering Palm", d = "An unarmed critical hit with a natural roll of 19 or more slays.", v = 19, flags2 = 0x20, cat = 2 }
pwrs2[2406] = { k = "crush_prone", n = "Crushing Weight", d = "Its melee hits knock foes down.", flags = 0x4 }
pwrs2[2421] = { k = "tox_con", n = "Venomous Bite", d = "Melee hits poison: 1d6 constitution unless resisted.", flags = 0x4 }
pwrs2[2422] = { k = "tox_str_dex", n = "Wasting Bite", d = "Melee hits waste dexterity and constitution unless resisted.", flags = 0x4 }
pwrs2[2812] = { k = "crit_bns", n = "Critical Focus", d = "+4 to confirm critical hits.", v = 4, cat = 4 }
-- Damage shields and the counter attack of a creature.
pwrs2[3710] = { k = "dmg_shield_thorn", n = "Thorn Hide", d = "Who strikes it in melee takes 1d4 piercing.", v = 104, flags = 0x4 }
pwrs2[3711] = { k = "dmg_shield_fire", n = "Ember Skin", d = "Who strikes it in melee takes 1d6 fire.", v = 106, flags = 0x4 }
pwrs2[3712] = { k = "ctr_chance", n = "Lashing Answer", d = "30% of melee blows against it are answered at once.", v = 30, flags = 0x4 }

-- Powers whose effect is kept by id: banishing and dispels, teleports, restorations, and the two
-- grounds that change raising the dead.
pwrs2[151] = { k = "area_clear", n = "Unbinding", d = "Sends a called creature back, strips a spell from anyone else, or clears a square of a lasting area.", cost = 3, rng = 8, flags = 0x10 }
pwrs2[162] = { k = "teleport_rnd", n = "Blink", d = "The target vanishes and reappears somewhere within four squares; used on the ground, you step there.", cost = 3, rng = 4, flags = 0x10 }
pwrs2[392] = { k = "teleport_392", n = "Step Through", d = "Step through the air to a square you can see.", cost = 2, rng = 8, flags = 0x10000 }
pwrs2[2467] = { k = "teleport_2467", n = "Earth Glide", d = "Sink into the ground and rise again at a chosen square.", cost = 2, rng = 6, flags = 0x10000 }
pwrs2[482] = { k = "restore_lesser", n = "Lesser Restoration", d = "Eases exhaustion to fatigue, ends fatigue, and heals some ability damage.", cost = 3, rng = 1, flags = 0x10 + 0x20000 }
pwrs2[483] = { k = "restore", n = "Restoration", d = "Lifts level drains and one ability drain.", cost = 3, rng = 1, flags = 0x10 + 0x20000 }
pwrs2[484] = { k = "restore_greater", n = "Greater Restoration", d = "Lifts every drain and curse at once.", cost = 3, rng = 1, flags = 0x10 + 0x20000 }
pwrs2[610] = { k = "dispel", n = "Unweave Magic", d = "Each spell on the target may come undone against your caster level.", cost = 3, rng = 8, flags = 0x10 }
pwrs2[1087] = { k = "dispel_song", n = "Song of Unweaving", d = "A discordant tune that picks spells apart by your level as a singer.", cost = 3, rng = 8, cat = 2 }
pwrs2[477] = { k = "area_no_raise", n = "Hallowed Ground", d = "The dead lying here cannot be raised, and the undead here are easier to turn.", cost = 3, rng = 8, aoe = 1, area_dur = "2d4", flags = 0x10000, flags2 = 0x1 }
pwrs2[478] = { k = "area_raise_2", n = "Desecrated Ground", d = "Raising the dead here calls up two creatures, and the undead here are harder to turn.", cost = 3, rng = 8, aoe = 1, area_dur = "2d4", flags = 0x10000, flags2 = 0x1 }
-- Auras that reach the units around their owner, the lasting of songs, and two creature traits
-- that act on their neighbours.
pwrs2[271] = { k = "aura_rally", n = "Rallying Aura", d = "Allies within 3 squares gain +2 to attacks.", flags = 0x4 }
pwrs2[272] = { k = "aura_fierce", n = "Fierce Aura", d = "Allies within 3 squares deal 2 more damage.", flags = 0x4 }
pwrs2[273] = { k = "aura_resolve", n = "Aura of Resolve", d = "Hurt allies within 3 squares heal 3 hit points each turn.", v = 3, flags = 0x4 }
pwrs2[274] = { k = "aura_warding", n = "Searing Aura", d = "Foes next to it take 3 fire damage each turn.", v = 3, flags = 0x4 }
pwrs2[275] = { k = "aura_dread", n = "Noxious Aura", d = "Foes next to it take 2 poison damage each turn.", v = 2, flags = 0x4 }
pwrs2[276] = { k = "aura_calm", n = "Aura of Menace", d = "Foes next to it are frightened unless they resist.", flags = 0x4 }
pwrs2[1251] = { k = "aura_1251", n = "Wide Presence", d = "Its presence reaches 2 squares.", v0 = 2, flags = 0x4 }
pwrs2[1544] = { k = "aura_1023_rad", n = "Far-Reaching Valour", d = "Your aura of valour reaches 5 squares.", v = 5, req_pwrs = { 1023 }, cat = 2 }
pwrs2[1545] = { k = "aura_1251_rad", n = "Overwhelming Presence", d = "Its presence reaches 4 squares.", v = 4, flags = 0x4 }
pwrs2[1564] = { k = "song_dur_x", n = "Haunting Refrain", d = "Your songs stay with listeners who leave their reach twice as long.", v = 2, cat = 2 }
pwrs2[1567] = { k = "song_trait_2", n = "Song of the Deep Mind", d = "Your songs reach even mindless listeners, who resist them with +4.", v = 4, cat = 2 }
pwrs2[297] = { k = "fall_effect", n = "Death Spores", d = "When it falls, a cloud of spores poisons those next to it.", flags = 0x4 }
pwrs2[316] = { k = "swarm", n = "Crackling Swarm", d = "Each turn the swarm lashes out with 1d6 lightning per touching member at everyone within 4 squares.", flags = 0x4 }
pwrs2[111] = { k = "cmp_str_con", n = "Hardy Companions", d = "Your companions and summoned creatures gain +4 strength and constitution.", cat = 2 }
