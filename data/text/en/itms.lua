-- Item templates read from the scripts (ids outside 1..249, which are built into the program), and
-- the global item id lists that loot, shops and crafting draw from.
--
-- Fields of a template:
--   k key; n name; d description; t item type (5..16 worn, 17 bag, 18 consumable, 19..29 raw
--   materials: 19 stone, 22 ore, 24 wood, 29 special; 30 art, 31 miscellaneous, 32 trap, 34 esc);
--   cost price in gold; wt weight; f flags (0x1 bag may be coloured, 0x20 effect price times rarity);
--   lv level (0 any); rare rarity 0..6; tier; drop weight among its type; hard hardness;
--   lock_dc; mine_dc; raw_mat; max_uses charges of a new item; bes built-in effect ids (at most four).
--   bag_loot: one (chance, amount) pair per id of "main_ress", then (loot kind, weight, parameter)
--   triples; loot kinds 111 wondrous, 112 plain weapons or armour, 113 enchanted weapons or armour,
--   130 potions, 140 raw materials of "valid_mat_tps", 188 an entry of "lady_loot"; any other kind
--   is an item type (1 weapons, 4 armour ...). The parameter is the maker's flags.
--   Traps (t 32): sub kind, tgr trigger, rst reset, srch_dc, dis_dc, bypass_srch, bypass_lock,
--   atk_tp, atk, atks (1 when missing), tgts (1 when missing), half_ref, half_wil, dmgs damage text.
-- Ids 2910-2960, 5010-5190, 5210, 5310, 5321, 5420, 5520 and 6010 are kept free for the raw
-- materials of the crafting recipes.

itms = {
  -- Worn items, two of each type 5..16: one priced by its cost, one by its effects and rarity.
  [7050] = { k = "w_circlet_tin", n = "Tin Circlet", d = "A plain band of tin worn across the brow.", t = 5, cost = 12, wt = 0.5, drop = 4 },
  [7051] = { k = "w_circlet_owl", n = "Owl-Eye Circlet", d = "Its polished stones keep the wearer's thoughts clear.", t = 5, f = 0x20, rare = 2, bes = { 11 }, wt = 0.5, drop = 2, lv = 3 },
  [7052] = { k = "w_circlet_star", n = "Starglass Diadem", d = "Faint lights drift inside its crystal.", t = 5, f = 0x20, rare = 5, bes = { 12, 13 }, wt = 0.5, drop = 1, lv = 12, tier = 3 },
  [7060] = { k = "w_sash_cord", n = "Corded Sash", d = "A wide sash of braided cord.", t = 6, cost = 8, wt = 1, drop = 4 },
  [7061] = { k = "w_sash_ox", n = "Ox-Hide Girdle", d = "Whoever buckles it on feels the strength of a draught ox.", t = 6, f = 0x20, rare = 2, bes = { 14 }, wt = 1, drop = 2, lv = 2 },
  [7062] = { k = "w_sash_giant", n = "Girdle of the Hill Folk", d = "Stitched from the hide of something very large.", t = 6, f = 0x20, rare = 4, bes = { 14, 15 }, wt = 1, drop = 1, lv = 9, tier = 2 },
  [7070] = { k = "w_mantle_wool", n = "Wool Mantle", d = "Warm, grey and thoroughly ordinary.", t = 7, cost = 5, wt = 2, drop = 5 },
  [7071] = { k = "w_mantle_fog", n = "Fogweave Mantle", d = "Its edges seem to blur when it moves.", t = 7, f = 0x20, rare = 3, bes = { 16 }, wt = 1, drop = 2, lv = 5 },
  [7072] = { k = "w_mantle_ash", n = "Ashen Mantle", d = "Sparks that land on it go out at once.", t = 7, f = 0x20, rare = 4, bes = { 17 }, wt = 1, drop = 1, lv = 8, tier = 2 },
  [7080] = { k = "w_vest_quilt", n = "Quilted Vest", d = "Thick padding worn under a coat.", t = 8, cost = 10, wt = 3, drop = 4 },
  [7081] = { k = "w_vest_ward", n = "Warding Vest", d = "Tiny sigils are sewn into every seam.", t = 8, f = 0x20, rare = 3, bes = { 18 }, wt = 2, drop = 2, lv = 4 },
  [7090] = { k = "w_robe_linen", n = "Linen Robe", d = "A long robe of undyed linen.", t = 9, cost = 6, wt = 2, drop = 5 },
  [7091] = { k = "w_robe_sage", n = "Robe of the Lamplit Study", d = "Favoured by scholars who read through the night.", t = 9, f = 0x20, rare = 3, bes = { 19, 20 }, wt = 2, drop = 2, lv = 6 },
  [7100] = { k = "w_bracer_hide", n = "Hide Bracers", d = "Stiff leather guards for the forearms.", t = 10, cost = 9, wt = 1, drop = 4 },
  [7101] = { k = "w_bracer_iron", n = "Bracers of the Bulwark", d = "They turn aside blows that should have landed.", t = 10, f = 0x20, rare = 2, bes = { 21 }, wt = 1, drop = 2, lv = 3 },
  [7110] = { k = "w_glove_work", n = "Work Gloves", d = "Rough gloves with a good grip.", t = 11, cost = 2, wt = 0.5, drop = 5 },
  [7111] = { k = "w_glove_quick", n = "Quickfinger Gloves", d = "Thin gloves that make every hand nimble.", t = 11, f = 0x20, rare = 2, bes = { 22 }, wt = 0.5, drop = 2, lv = 3 },
  [7120] = { k = "w_boot_road", n = "Road Boots", d = "Sturdy boots for long marches.", t = 12, cost = 7, wt = 2, drop = 5 },
  [7121] = { k = "w_boot_hare", n = "Harefoot Boots", d = "The wearer's stride lengthens without effort.", t = 12, f = 0x20, rare = 3, bes = { 23 }, wt = 1, drop = 2, lv = 5 },
  [7130] = { k = "w_mask_cloth", n = "Cloth Mask", d = "Keeps out dust and curious looks.", t = 13, cost = 3, wt = 0.2, drop = 4 },
  [7131] = { k = "w_mask_night", n = "Nightglass Mask", d = "The world looks brighter through its lenses.", t = 13, f = 0x20, rare = 3, bes = { 24 }, wt = 0.2, drop = 2, lv = 5 },
  [7140] = { k = "w_pendant_bone", n = "Bone Pendant", d = "A carved charm on a leather thong.", t = 14, cost = 4, wt = 0.1, drop = 5 },
  [7141] = { k = "w_pendant_hearth", n = "Hearthstone Pendant", d = "It stays warm even in the coldest wind.", t = 14, f = 0x20, rare = 2, bes = { 25 }, wt = 0.1, drop = 2, lv = 2 },
  [7142] = { k = "w_pendant_vigil", n = "Pendant of the Long Vigil", d = "Its bearer needs little sleep and less fear.", t = 14, f = 0x20, rare = 5, bes = { 25, 26, 27 }, wt = 0.1, drop = 1, lv = 14, tier = 3 },
  [7150] = { k = "w_ring_brass", n = "Brass Ring", d = "A simple ring that turns fingers green.", t = 15, cost = 2, wt = 0, drop = 5 },
  [7151] = { k = "w_ring_still", n = "Ring of Still Water", d = "A blue stone set in a silver band.", t = 15, f = 0x20, rare = 3, bes = { 28 }, wt = 0, drop = 2, lv = 4 },
  [7152] = { k = "w_ring_four", n = "Ring of the Four Winds", d = "Four tiny gems circle its band.", t = 15, f = 0x20, rare = 6, bes = { 28, 29, 30, 31 }, wt = 0, drop = 1, lv = 16, tier = 4 },
  [7160] = { k = "w_token_copper", n = "Copper Token", d = "A lucky coin with a hole bored through it.", t = 16, cost = 1, wt = 0, drop = 5 },
  [7161] = { k = "w_token_clover", n = "Clover Token", d = "Good fortune seems to follow it around.", t = 16, f = 0x20, rare = 2, bes = { 32 }, wt = 0, drop = 2, lv = 2 },

  -- Bags and chests: contents by main resource, then by loot kind.
  [8010] = { k = "b_sack", n = "Sack", d = "A rough sack tied with string.", t = 17, f = 0x1, cost = 1, wt = 1, drop = 5,
             bag_loot = { 40, 3, 20, 2, 1, 10, 0, 130, 5, 1 } },
  [8020] = { k = "b_chest_small", n = "Small Chest", d = "A wooden box with an iron hasp.", t = 17, f = 0x1, cost = 10, wt = 10, lock_dc = 15, hard = 5, drop = 3,
             bag_loot = { 60, 5, 40, 4, 113, 10, 0, 111, 3, 0, 130, 5, 2 } },
  [8030] = { k = "b_chest_iron", n = "Iron-Bound Chest", d = "Heavy, banded and locked.", t = 17, cost = 40, wt = 40, lock_dc = 25, hard = 10, drop = 2, lv = 5,
             bag_loot = { 80, 10, 60, 8, 1, 5, 1, 4, 5, 1, 111, 6, 1 } },
  [8050] = { k = "b_crate", n = "Supply Crate", d = "Nailed shut and stencilled with a merchant's mark.", t = 17, cost = 3, wt = 15, hard = 5, drop = 3, lv = 2,
             bag_loot = { 30, 4, 70, 6, 113, 4, 0, 130, 2, 0, 112, 4, 8, 140, 3, 0, 188, 2, 0 } },
  [8040] = { k = "b_purse", n = "Leather Purse", d = "A drawstring purse that clinks when shaken.", t = 17, f = 0x1, cost = 2, wt = 0.5, drop = 4,
             bag_loot = { 20, 1 } },

  -- Consumables.
  [8110] = { k = "c_salve", n = "Jar of Salve", d = "A pungent salve that closes small wounds.", t = 18, cost = 25, wt = 0.5, max_uses = 5, drop = 4 },
  [8120] = { k = "c_lantern_oil", n = "Lantern Oil", d = "Enough oil for several long nights.", t = 18, cost = 2, wt = 1, max_uses = 3, drop = 5 },
  [8130] = { k = "c_chalk", n = "Marking Chalk", d = "For marking walls in twisting corridors.", t = 18, cost = 1, wt = 0.2, max_uses = 10, drop = 5 },
  [8140] = { k = "c_smoke_stick", n = "Smoke Stick", d = "Lit at one end, it fills a room with thick smoke.", t = 18, cost = 20, wt = 0.5, drop = 3 },
  [8150] = { k = "c_rations", n = "Trail Rations", d = "Hard bread, dried fruit and smoked meat for one day.", t = 18, cost = 1, wt = 1, drop = 6 },

  -- Raw materials.
  [3010] = { k = "r_granite", n = "Granite Block", d = "Grey stone that splits cleanly.", t = 19, rare = 1, cost = 3, wt = 20, mine_dc = 12, drop = 5 },
  [3011] = { k = "r_moonmarble", n = "Moonmarble", d = "Pale stone with a faint silver sheen.", t = 19, rare = 4, cost = 60, wt = 20, mine_dc = 22, drop = 1 },
  [3200] = { k = "r_coal", n = "Lump of Coal", d = "Black and dusty; it burns hot.", t = 25, rare = 1, cost = 1, wt = 2, mine_dc = 10, drop = 5 },
  [3210] = { k = "r_flax", n = "Bundle of Flax", d = "Fibres ready for the spinning wheel.", t = 26, rare = 1, cost = 1, wt = 1, drop = 5 },
  [3220] = { k = "r_iron_ore", n = "Iron Ore", d = "Reddish rock heavy with metal.", t = 22, rare = 1, cost = 4, wt = 10, mine_dc = 14, drop = 5 },
  [3221] = { k = "r_starsilver_ore", n = "Starsilver Ore", d = "Flecks of bright metal glitter in the stone.", t = 22, rare = 5, cost = 120, wt = 10, mine_dc = 26, drop = 1 },
  [3230] = { k = "r_clay", n = "Potter's Clay", d = "Smooth wet clay from a riverbank.", t = 28, rare = 1, cost = 1, wt = 5, drop = 5 },
  [3240] = { k = "r_pine", n = "Pine Log", d = "Straight, resinous timber.", t = 24, rare = 2, cost = 2, wt = 15, mine_dc = 8, drop = 5 },
  [3241] = { k = "r_ironwood", n = "Ironwood Log", d = "Dense dark wood that dulls axes.", t = 24, rare = 3, cost = 40, wt = 25, mine_dc = 20, drop = 1 },
  [3250] = { k = "r_hide", n = "Raw Hide", d = "An untanned skin.", t = 27, rare = 1, cost = 2, wt = 4, drop = 4 },
  [3260] = { k = "r_bone", n = "Bone Pieces", d = "Cleaned bones for carving.", t = 28, rare = 1, cost = 1, wt = 2, drop = 4 },
  [3270] = { k = "r_herbs", n = "Wild Herbs", d = "A bunch of fragrant leaves.", t = 28, rare = 1, cost = 1, wt = 0.2, drop = 5 },
  [3280] = { k = "r_resin", n = "Amber Resin", d = "Sticky sap hardening into amber.", t = 28, rare = 2, cost = 5, wt = 0.5, drop = 3 },
  [3290] = { k = "r_emberdust", n = "Emberdust", d = "Glowing dust that is never quite cold.", t = 29, rare = 4, cost = 80, wt = 0.1, drop = 1 },
  [3300] = { k = "r_garnet_rough", n = "Rough Garnet", d = "A dull red stone that would shine once cut.", t = 20, rare = 2, cost = 20, wt = 0.2, drop = 3 },
  [3310] = { k = "r_sapphire", n = "Cut Sapphire", d = "A clear blue gem, faceted by a patient hand.", t = 21, rare = 3, cost = 100, wt = 0.1, drop = 2 },
  [5320] = { k = "r_salt_rock", n = "Rock Salt", d = "A slab of salt cut from a deep seam.", t = 28, rare = 1, cost = 2, wt = 5, mine_dc = 10, drop = 3 },
  [5430] = { k = "r_hide_raw", n = "Raw Hide", d = "The skin of a beast, still to be tanned.", t = 27, rare = 1, cost = 4, wt = 3, drop = 3 },
  [5510] = { k = "r_feathers", n = "Bundle of Feathers", d = "Long feathers fit for fletching or for quills.", t = 28, rare = 1, cost = 2, wt = 0.5, drop = 3 },

  -- Art.
  [8310] = { k = "a_statuette", n = "Jade Statuette", d = "A sleeping fox carved from green jade.", t = 30, cost = 150, wt = 1, drop = 3 },
  [8311] = { k = "a_tapestry", n = "Faded Tapestry", d = "A hunting scene in threads of gold and blue.", t = 30, cost = 300, wt = 8, drop = 2, lv = 4 },
  [8313] = { k = "a_music_box", n = "Brass Music Box", d = "It plays a lullaby nobody quite remembers.", t = 30, cost = 220, wt = 2, drop = 2, lv = 6 },
  [8312] = { k = "a_goblet", n = "Silver Goblet", d = "Engraved with the crest of a forgotten house.", t = 30, cost = 80, wt = 1, drop = 4 },

  -- Miscellaneous.
  [8410] = { k = "m_rope", n = "Coil of Rope", d = "Fifty feet of hemp rope.", t = 31, cost = 1, wt = 10, drop = 5 },
  [8411] = { k = "m_mirror", n = "Hand Mirror", d = "Useful for looking round corners.", t = 31, cost = 10, wt = 0.5, drop = 3 },
  [8412] = { k = "m_bedroll", n = "Bedroll", d = "A blanket rolled around a thin mattress.", t = 31, cost = 1, wt = 5, drop = 5 },
  [8413] = { k = "m_grapnel", n = "Grappling Hook", d = "Three iron prongs on a ring.", t = 31, cost = 1, wt = 4, drop = 4 },
  [9110] = { k = "m_surgeon_kit", n = "Field Surgeon's Satchel", d = "Needles, thread and bandages for treating the wounded.", t = 31, cost = 50, wt = 1, drop = 3 },
  [9120] = { k = "m_lock_roll", n = "Locksmith's Roll", d = "A leather roll of fine picks and tension bars.", t = 31, cost = 30, wt = 1, drop = 3 },
  [9122] = { k = "m_bent_wires", n = "Bent Wires", d = "Makeshift picks; better than bare hands.", t = 31, cost = 1, wt = 0.2, drop = 5 },
  [9124] = { k = "m_lockpicks", n = "Lockpicks", d = "A few slim picks, good for one stubborn lock each.", t = 31, cost = 3, wt = 0.1, drop = 5 },
  -- Credits given as items (gold, supplies, spell materials): the count is the amount; they never
  -- drop as items of their own.
  [9010] = { k = "itm_gold", n = "Gold", d = "Coins of the realm.", t = 31, cost = 0, wt = 0 },
  [9020] = { k = "itm_supplies", n = "Supplies", d = "Food, water and firewood for the road.", t = 31, cost = 0, wt = 0 },
  [9030] = { k = "itm_spell_mats", n = "Spell Materials", d = "Powders, herbs and trinkets that spells consume.", t = 31, cost = 0, wt = 0 },
  [9000] = { k = "itm_xp", n = "Experience", d = "Lessons learned: every member gains this much experience.", t = 31, cost = 0, wt = 0 },
  [9001] = { k = "itm_guild_xp", n = "Guild Experience", d = "Standing with the adventurers' guild.", t = 31, cost = 0, wt = 0 },
  [8420] = { k = "m_letter", n = "Letter", d = "A folded sheet closed with a wax seal.", t = 31, cost = 0, wt = 0 },
  -- Reward placeholders: the player chooses (or a crate rolls) a weapon, armour or ornament.
  [9210] = { k = "ph_cm_rise_0", n = "Masterwright's Token, Rising 1", d = "Choose a weapon, armour or ornament of the masterwrights; finer the higher your level.", t = 31, cost = 0, wt = 0 },
  [9211] = { k = "ph_cm_rise_1", n = "Masterwright's Token, Rising 2", d = "Choose a weapon, armour or ornament of the masterwrights; finer the higher your level.", t = 31, cost = 0, wt = 0 },
  [9212] = { k = "ph_cm_rise_2", n = "Masterwright's Token, Rising 3", d = "Choose a weapon, armour or ornament of the masterwrights; finer the higher your level.", t = 31, cost = 0, wt = 0 },
  [9213] = { k = "ph_rise_0", n = "Armoury Token, Rising 1", d = "Choose a weapon, armour or ornament; finer the higher your level.", t = 31, cost = 0, wt = 0 },
  [9214] = { k = "ph_rise_1", n = "Armoury Token, Rising 2", d = "Choose a weapon, armour or ornament; finer the higher your level.", t = 31, cost = 0, wt = 0 },
  [9215] = { k = "ph_rise_2", n = "Armoury Token, Rising 3", d = "Choose a weapon, armour or ornament; finer the higher your level.", t = 31, cost = 0, wt = 0 },
  [9216] = { k = "ph_rnd_rise_0", n = "Sealed Armoury Crate, Rising 1", d = "Opens into a random weapon, armour or ornament; finer the higher your level.", t = 31, cost = 0, wt = 0 },
  [9217] = { k = "ph_rnd_rise_1", n = "Sealed Armoury Crate, Rising 2", d = "Opens into a random weapon, armour or ornament; finer the higher your level.", t = 31, cost = 0, wt = 0 },
  [9218] = { k = "ph_rnd_rise_2", n = "Sealed Armoury Crate, Rising 3", d = "Opens into a random weapon, armour or ornament; finer the higher your level.", t = 31, cost = 0, wt = 0 },
  [9220] = { k = "ph_cm_grade_0", n = "Masterwright's Token, Grade 0", d = "Choose a weapon, armour or ornament of the masterwrights, of grade 0.", t = 31, cost = 0, wt = 0 },
  [9221] = { k = "ph_cm_grade_1", n = "Masterwright's Token, Grade 1", d = "Choose a weapon, armour or ornament of the masterwrights, of grade 1.", t = 31, cost = 0, wt = 0 },
  [9222] = { k = "ph_cm_grade_2", n = "Masterwright's Token, Grade 2", d = "Choose a weapon, armour or ornament of the masterwrights, of grade 2.", t = 31, cost = 0, wt = 0 },
  [9223] = { k = "ph_cm_grade_3", n = "Masterwright's Token, Grade 3", d = "Choose a weapon, armour or ornament of the masterwrights, of grade 3.", t = 31, cost = 0, wt = 0 },
  [9224] = { k = "ph_cm_grade_4", n = "Masterwright's Token, Grade 4", d = "Choose a weapon, armour or ornament of the masterwrights, of grade 4.", t = 31, cost = 0, wt = 0 },
  [9225] = { k = "ph_cm_grade_5", n = "Masterwright's Token, Grade 5", d = "Choose a weapon, armour or ornament of the masterwrights, of grade 5.", t = 31, cost = 0, wt = 0 },
  [9226] = { k = "ph_cm_grade_6", n = "Masterwright's Token, Grade 6", d = "Choose a weapon, armour or ornament of the masterwrights, of grade 6.", t = 31, cost = 0, wt = 0 },
  [9230] = { k = "ph_grade_0", n = "Armoury Token, Grade 0", d = "Choose a weapon, armour or ornament of grade 0.", t = 31, cost = 0, wt = 0 },
  [9231] = { k = "ph_grade_1", n = "Armoury Token, Grade 1", d = "Choose a weapon, armour or ornament of grade 1.", t = 31, cost = 0, wt = 0 },
  [9232] = { k = "ph_grade_2", n = "Armoury Token, Grade 2", d = "Choose a weapon, armour or ornament of grade 2.", t = 31, cost = 0, wt = 0 },
  [9233] = { k = "ph_grade_3", n = "Armoury Token, Grade 3", d = "Choose a weapon, armour or ornament of grade 3.", t = 31, cost = 0, wt = 0 },
  [9234] = { k = "ph_grade_4", n = "Armoury Token, Grade 4", d = "Choose a weapon, armour or ornament of grade 4.", t = 31, cost = 0, wt = 0 },
  [9235] = { k = "ph_grade_5", n = "Armoury Token, Grade 5", d = "Choose a weapon, armour or ornament of grade 5.", t = 31, cost = 0, wt = 0 },
  [9236] = { k = "ph_grade_6", n = "Armoury Token, Grade 6", d = "Choose a weapon, armour or ornament of grade 6.", t = 31, cost = 0, wt = 0 },
  [9240] = { k = "ph_rnd_grade_0", n = "Sealed Armoury Crate, Grade 0", d = "Opens into a random weapon, armour or ornament of grade 0.", t = 31, cost = 0, wt = 0 },
  [9241] = { k = "ph_rnd_grade_1", n = "Sealed Armoury Crate, Grade 1", d = "Opens into a random weapon, armour or ornament of grade 1.", t = 31, cost = 0, wt = 0 },
  [9242] = { k = "ph_rnd_grade_2", n = "Sealed Armoury Crate, Grade 2", d = "Opens into a random weapon, armour or ornament of grade 2.", t = 31, cost = 0, wt = 0 },
  [9243] = { k = "ph_rnd_grade_3", n = "Sealed Armoury Crate, Grade 3", d = "Opens into a random weapon, armour or ornament of grade 3.", t = 31, cost = 0, wt = 0 },
  [9244] = { k = "ph_rnd_grade_4", n = "Sealed Armoury Crate, Grade 4", d = "Opens into a random weapon, armour or ornament of grade 4.", t = 31, cost = 0, wt = 0 },
  [9245] = { k = "ph_rnd_grade_5", n = "Sealed Armoury Crate, Grade 5", d = "Opens into a random weapon, armour or ornament of grade 5.", t = 31, cost = 0, wt = 0 },
  [9246] = { k = "ph_rnd_grade_6", n = "Sealed Armoury Crate, Grade 6", d = "Opens into a random weapon, armour or ornament of grade 6.", t = 31, cost = 0, wt = 0 },
  -- Monster drops named by the monsters' loot lists.
  [8430] = { k = "healing_draught", n = "Healing Draught", d = "A bitter herbal brew that eases pain.", t = 31, cost = 25, wt = 0.5, drop = 3 },
  [8431] = { k = "bone_crown", n = "Bone Crown", d = "A circlet of yellowed finger bones.", t = 30, cost = 200, wt = 1, drop = 1 },
  [8432] = { k = "drake_scale", n = "Drake Scale", d = "A hard, glossy scale the size of a palm.", t = 28, rare = 2, cost = 20, wt = 0.5, drop = 2 },

  -- Traps.
  [8210] = { k = "t_needle", n = "Poisoned Needle", d = "A needle springs from the lock.", t = 32, sub = 1, tgr = 1, rst = 0, srch_dc = 20, dis_dc = 20, atk_tp = 1, atk = 8, dmgs = "1d2p", lv = 1 },
  [8220] = { k = "t_blades", n = "Scything Blades", d = "Blades sweep out of the walls.", t = 32, sub = 2, tgr = 2, rst = 1, srch_dc = 22, dis_dc = 21, atk_tp = 1, atk = 10, atks = 2, tgts = 2, dmgs = "2d6s", lv = 4 },
  [8230] = { k = "t_fire_rune", n = "Fire Rune", d = "A glyph that bursts into flame.", t = 32, sub = 3, tgr = 1, rst = 0, srch_dc = 26, dis_dc = 26, bypass_srch = 1, atk_tp = 2, half_ref = 1, tgts = 4, dmgs = "4d6f", lv = 7 },
  [8240] = { k = "t_gas", n = "Choking Gas", d = "A cloud of yellow gas fills the room.", t = 32, sub = 4, tgr = 2, rst = 2, srch_dc = 21, dis_dc = 22, bypass_lock = 1, atk_tp = 3, half_wil = 1, dmgs = "1d6a", lv = 3 },

  -- Escape.
  [8510] = { k = "e_rope_ladder", n = "Rope Ladder", d = "Climb out of here and back to the surface.", t = 34, cost = 5, wt = 3 },
}

-- Traps of every attack kind: 4 ranged touch, 5 fortitude, 6 reflex, 7 will, 8 pit, 9 sure hit.
itms[8250] = { k = "t_dart_volley", n = "Dart Volley", d = "Darts hiss out of holes along the corridor.", t = 32, sub = 1, tgr = 2, rst = 2, f = 1, srch_dc = 22, dis_dc = 22, atk_tp = 4, atks = -3, tgts = 3, dmgs = "1d4p", lv = 2 }
itms[8260] = { k = "t_spore_cloud", n = "Spore Cloud", d = "A burst of choking spores.", t = 32, sub = 4, tgr = 1, rst = 0, srch_dc = 20, dis_dc = 21, atk_tp = 5, tgts = 4, dmgs = "2d4t", lv = 3 }
itms[8270] = { k = "t_falling_stones", n = "Falling Stones", d = "The ceiling comes down in a rain of rock.", t = 32, sub = 2, tgr = 2, rst = 0, f = 1, srch_dc = 23, dis_dc = 24, atk_tp = 6, tgts = 4, dmgs = "3d6b", lv = 5 }
itms[8280] = { k = "t_dread_glyph", n = "Glyph of Dread", d = "A rune that fills the mind with terror.", t = 32, sub = 3, tgr = 1, rst = 0, srch_dc = 25, dis_dc = 25, atk_tp = 7, dmgs = "2d6o", lv = 6 }
itms[8290] = { k = "t_pit", n = "Hidden Pit", d = "The floor gives way over a deep shaft.", t = 32, sub = 2, tgr = 2, rst = 2, srch_dc = 20, dis_dc = 20, atk_tp = 8, dmgs = "10d6b", lv = 4 }
itms[8300] = { k = "t_lightning_seal", n = "Lightning Seal", d = "A seal that looses a bolt at whoever breaks it.", t = 32, sub = 3, tgr = 1, rst = 0, srch_dc = 27, dis_dc = 27, atk_tp = 9, dmgs = "3d6l", lv = 8 }

-- Global item id lists.
-- Item effects that switch a rule on for the wearer (read by id from the wearer's effect list).
_swc_ies = { 92, 93, 94, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113 }
itms_wpn = { 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50,
             51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 229, 230, 233, 234, 235, 236, 237,
             238, 239, 240, 241, 242, 243, 244, 245, 246, 247, 248 }
itms_amr = { 67, 68, 69, 70, 71, 72, 73, 74, 75, 76 }
itms_amo = { 166, 167, 168 }
itms_wpn_amr = { 27, 28, 29, 32, 33, 34, 38, 39, 40, 44, 45, 50, 51, 56, 57, 60, 61, 63, 65, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76 }
_itms_wpn_amr_cm = { 27, 33, 40, 51, 57, 61, 68, 70, 75 }
itms_wpn_amr_amo = { 27, 33, 40, 51, 57, 61, 63, 65, 68, 70, 75, 166, 167, 168 }
itms_wpn_amr_low = { 27, 31, 47, 49, 56, 60, 65, 67, 68, 74 }
itms_wpn_amr_2 = { 34, 36, 40, 46, 53, 59, 61, 64, 71, 72, 73, 76 }
itms_wpn_amr_amo_2 = { 34, 36, 40, 46, 61, 64, 71, 73, 76, 166, 167 }
_itms_hr_dwpn = { 239, 242 }
_itms_wond = { 7050, 7051, 7052, 7060, 7061, 7062, 7070, 7071, 7072, 7080, 7081, 7090, 7091, 7100, 7101, 7110, 7111,
               7120, 7121, 7130, 7131, 7140, 7141, 7142, 7150, 7151, 7152, 7160, 7161 }
_itms_wond_base = { 7051, 7061, 7071, 7081, 7091, 7101, 7111, 7121, 7131, 7141, 7151, 7161 }
_itms_wond_skl = { 7091, 7111, 7131 }
_itms_wond_cm = { 7061, 7101, 7121, 7141 }
itms_good = { 179, 180, 181, 185, 186, 192, 194, 196, 203, 205, 215, 217, 218, 221, 224, 226 }
_itms_chest_traps = { 8210, 8220, 8230, 8240 }
valid_mat_tps = { 19, 20, 22, 24 }
main_ress = { 3010, 3240 }
_itms_mat_a_vlg = { 3010, 3240, 3210 }
_itms_mat_a_cty = { 3010, 3240, 3220, 3210, 3230 }
_itms_mat_a_cpt = { 3010, 3240, 3220, 3210, 3230, 3280 }
_itms_mat_b_vlg = { 3200, 3250, 3270 }
_itms_mat_b_cty = { 3200, 3250, 3260, 3270 }
_itms_mat_b_cpt = { 3200, 3250, 3260, 3270, 5320 }
_itms_mat_c_vlg = { 3241 }
_itms_mat_c_cty = { 3241, 3011 }
_itms_mat_c_cpt = { 3241, 3011, 3221, 3290 }
cmn_res_rates = { 3010, 40, 3240, 40, 3220, 15, 3200, 5 }
cmn_res_rpt_rates = { 1, 60, 2, 30, 3, 10 }

-- Lady luck's loot: (item id, weight) pairs drawn by loot kind 188.
lady_loot = { 9010, 30, 9020, 15, 9030, 15, 9110, 5, 9124, 20, 7150, 5, 8010, 5, 3011, 5 }
-- Custom bags: a chest whose contents seed is a key holds exactly these items.
cust_bags = { [777001] = "m_surgeon_kit;m_lockpicks,3;r_moonmarble,2" }


-- Bag colours: the colour ids (cids) a bag may come in.
bag_cids = { 1, 2, 3, 4 }

-- Chest variants by chest material id: lv_mod is added to the template's level when the material
-- is chosen by level; lock_dc_mod is added to the template's lock difficulty.
chest_vars = {
  [1010] = { lv_mod = 0, lock_dc_mod = 0 },
  [11] = { lv_mod = 3, lock_dc_mod = 3 },
  [1011] = { lv_mod = 6, lock_dc_mod = 8 },
}

-- Skills of the skill-group item effects, by ability index (0 strength .. 5 charisma).
_ie_skls = {
  [0] = { 1, 2, 5, 27 },
  [1] = { 3, 7, 10, 18, 26, 60 },
  [2] = { 44 },
  [3] = { 11, 12, 25, 30, 50, 58 },
  [4] = { 14, 15, 19, 21, 28, 40, 54 },
  [5] = { 17, 20, 24, 39 },
}
