-- Unit sheet: section headings, figures and detail rows, each with the explanation its tooltip shows.
s_defs = { n = "Defences", d = "Armour class first, then the three saving throws: Fortitude, Reflex and Will." }
s_atks = { n = "Attacks", d = "The best attack bonus, the base attack bonus in brackets, and one line per attack." }
s_sacts = { n = "Special actions", d = "Actions the unit can take besides its attacks." }
s_traits = { n = "Traits", d = "Lasting qualities of the creature: senses, immunities, resistances." }
s_conds = { n = "Conditions", d = "Effects acting on the unit now, and the auras it stands in." }
s_dtls = { n = "Details", d = "Attack and defence figures in full." }
s_feats = { n = "Feats", d = "Talents the unit has learnt." }
hp = { n = "Hit points", d = "Current hit points (temporary ones first) out of the maximum. At 0 the unit falls." }
spd = { n = "Speed", d = "Distance the unit can move in one move action." }
init = { n = "Initiative", d = "Added to the roll that sets the order of turns." }
s_mov_f = { n = "Flying", d = "Speed in the air; only while lightly loaded." }
s_pending = "Not chosen yet"
s_skl_pts_left = { n = "Skill points left", d = "Points still to spend on skills." }
can_ao = { n = "Attack of opportunity ready", d = "The unit can still strike a foe that leaves its reach this round." }
s_bab_ex = { n = "Base attack above level 20", d = "Base attack with the bonus for levels above 20." }
s_max_atk_m = { n = "Best melee attack", d = "The highest melee attack bonus." }
s_max_atk_r = { n = "Best ranged attack", d = "The highest ranged attack bonus." }
s_tatk_m = { n = "Melee touch attack", d = "Attack bonus when a touch is enough in melee." }
s_tatk_r = { n = "Ranged touch attack", d = "Attack bonus when a touch is enough at range." }
s_cmb = { n = "Manoeuvre bonus", d = "Bonus to trip, shove, grab and disarm." }
s_cmd = { n = "Manoeuvre defence", d = "What a foe's manoeuvre must reach." }
s_ac = { n = "Armour class", d = "What an attack roll must reach to hit." }
s_tc = { n = "Touch armour class", d = "Armour class against touch attacks: armour does not count." }
s_fc = { n = "Flat-footed armour class", d = "Armour class when caught unready: dexterity does not count." }
s_save_ft = { n = "Fortitude", d = "Saving throw against poison, disease and bodily harm." }
s_save_rf = { n = "Reflex", d = "Saving throw against blasts and traps." }
s_save_wl = { n = "Will", d = "Saving throw against charms and fear." }
s_sr = { n = "Spell resistance", d = "A spell must beat this with its caster's roll to affect the unit." }
s_unsr = { n = "Spell penetration", d = "Added to the caster's roll against spell resistance." }
s_spl_dc = { n = "Spell difficulty", d = "Base difficulty of the unit's spells before their ring." }
s_turn_ud = { n = "Turn undead", d = "Strength of the unit's turning of the undead." }
