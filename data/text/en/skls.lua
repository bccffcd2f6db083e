-- Skills by id, the named skill lists, the skill operations on map objects and the familiar kinds.
--
--   abi: key ability 0 strength, 1 dexterity, 2 constitution, 3 intelligence, 4 wisdom, 5 charisma;
--        left out: no key ability.
--   flags: 0x2 learned (not every unit has it), 0x2000 two party members work together,
--          0x4000 three party members work together.
--   major: the skill group it belongs to; syns: skills whose 5 ranks give +2 here;
--   feat_2, feat_3, feat_4, feat_10: powers giving that bonus; fami: familiar kind giving +3.

local learned, team2, team3 = 0x2, 0x2000, 0x4000

skls = {
  [1] = { k = "skl_climb", n = "Climb", d = "Scale walls, cliffs and ropes.", abi = 0, syns = { 5 } },
  [2] = { k = "skl_swim", n = "Swim", d = "Keep afloat and move through water.", abi = 0 },
  [3] = { k = "skl_ride", n = "Ride", d = "Stay in the saddle and guide a mount in battle.", abi = 1 },
  [5] = { k = "skl_athl", n = "Athletics", d = "Run, jump and lift.", abi = 0 },
  [7] = { k = "skl_silent", n = "Move Silently", d = "Walk without a sound.", abi = 1 },
  [10] = { k = "skl_tumble", n = "Tumble", d = "Roll past foes and soften falls.", abi = 1, syns = { 5 } },
  [11] = { k = "skl_lore", n = "Lore", d = "Old tales, heraldry and the names of things.", abi = 3, feat_3 = 622 },
  [12] = { k = "skl_arcana", n = "Arcana", d = "Know spells and magic items when you see them.", abi = 3, syns = { 11 } },
  [14] = { k = "skl_faith", n = "Faith", d = "The rites and the gods.", abi = 4 },
  [15] = { k = "skl_nature", n = "Nature", d = "Plants, beasts and weather.", abi = 4, fami = 7 },
  [17] = { k = "skl_persuade", n = "Persuade", d = "Win others over with words.", abi = 5, syns = { 24, 28 } },
  [18] = { k = "skl_hide", n = "Hide", d = "Stay out of sight; small folk find cover where nobody looks.", abi = 1 },
  [19] = { k = "skl_listen", n = "Listen", d = "Hear what goes on behind a door.", abi = 4, feat_2 = 605, fami = 5 },
  [20] = { k = "skl_intim", n = "Intimidate", d = "Cow others with threats and a grim look.", abi = 5 },
  [21] = { k = "skl_survival", n = "Survival", d = "Find food and the way in the wild.", abi = 4 },
  [24] = { k = "skl_bluff", n = "Bluff", d = "Make others believe what is not so.", abi = 5 },
  [25] = { k = "skl_craft", n = "Craft", d = "Make useful things with your hands.", b = "Make things.", abi = 3,
           flags = learned },
  [26] = { k = "skl_balance", n = "Balance", d = "Keep your footing on ice and ledges.", abi = 1 },
  [27] = { k = "skl_lift", n = "Heave", d = "Two pull together to move a boulder.", abi = 0, flags = team2 },
  [28] = { k = "skl_sense", n = "Sense Motive", d = "See through a lie.", abi = 4 },
  [30] = { k = "skl_know", n = "Knowledge", d = "Book learning of one field.", b = "Learning.", abi = 3, flags = learned },
  [31] = { k = "skl_know_hist", n = "Knowledge (History)", abi = 3, major = 30 },
  [32] = { k = "skl_know_plane", n = "Knowledge (Planes)", abi = 3, major = 30 },
  [35] = { k = "skl_langs", n = "Languages", d = "Each rank is one more language spoken." },
  [36] = { k = "skl_perform_song", n = "Perform (Song)", abi = 5, major = 39 },
  [37] = { k = "skl_perform_strings", n = "Perform (Strings)", abi = 5, major = 39 },
  [39] = { k = "skl_perform", n = "Perform", d = "Sing, play and hold a crowd.", abi = 5 },
  [40] = { k = "skl_heal", n = "Heal", d = "Bind wounds and treat poison.", abi = 4 },
  [44] = { k = "skl_concentr", n = "Concentration", d = "Keep a spell going through pain and noise.", abi = 2 },
  [50] = { k = "skl_search", n = "Search", d = "Comb a room for doors, traps and loot.", abi = 3, flags = team3,
           feat_10 = 634 },
  [54] = { k = "skl_spot", n = "Spot", d = "Notice what others miss: traps, hidden chests, a glint in the dark.",
           b = "Notice hidden things.", abi = 4, feat_2 = 605 },
  [58] = { k = "skl_traps", n = "Disable Device", d = "Find the spring of a trap and jam it.", b = "Disarm traps.",
          abi = 3, flags = learned, t = "Trapsmith", td = "Disarms the traps of the dungeons for a fee." },
  [60] = { k = "skl_locks", n = "Open Lock", d = "Pick locks with fine tools.", abi = 1, flags = team2 },
  [1007] = { k = "skl_know_rel", n = "Knowledge (Religion)", abi = 3, major = 30, feat_4 = 615 },
  [3003] = { k = "skl_craft_smith", n = "Smithing", abi = 3, major = 25, flags = learned },
  [3004] = { k = "skl_craft_alch", n = "Alchemy", abi = 3, major = 25, flags = learned },
  [3005] = { k = "skl_craft_bow", n = "Bowyery", abi = 3, major = 25, flags = learned },
  [3033] = { k = "skl_prof_cook", n = "Cooking", d = "Feed a party on little.", abi = 4, flags = learned },
  [3035] = { k = "skl_prof_sail", n = "Sailing", d = "Handle a boat.", abi = 4, flags = learned },
  [3000] = { k = "skl_prof_3000", n = "Salt Panning", d = "Boil and rake salt from brine and salt flats.", abi = 4, flags = learned },
  [3001] = { k = "skl_prof_3001", n = "Mining", d = "Cut ore and stone from the ground.", abi = 4, flags = learned },
  [3002] = { k = "skl_prof_3002", n = "Fishing", d = "Net and line for the day's catch.", abi = 4, flags = learned },
  [3007] = { k = "skl_prof_3007", n = "Weaving", d = "Spin and weave cloth.", abi = 4, flags = learned },
  [3008] = { k = "skl_prof_3008", n = "Tanning", d = "Cure hides into leather.", abi = 4, flags = learned },
  [3010] = { k = "skl_prof_3010", n = "Quarrying", d = "Split building stone from the rock.", abi = 4, flags = learned },
  [3020] = { k = "skl_prof_3020", n = "Glassblowing", d = "Melt sand into glass and shape it.", abi = 4, flags = learned },
  [4001] = { k = "skl_prof_4001", n = "Pottery", d = "Throw and fire pots.", abi = 4, flags = learned },
  [4002] = { k = "skl_prof_4002", n = "Brewing", d = "Brew ale and beer.", abi = 4, flags = learned },
  [4003] = { k = "skl_prof_4003", n = "Carpentry", d = "Build with timber.", abi = 4, flags = learned },
  [4004] = { k = "skl_prof_4004", n = "Masonry", d = "Build with stone.", abi = 4, flags = learned },
  [4006] = { k = "skl_prof_4006", n = "Cartwrighting", d = "Build carts and wheels.", abi = 4, flags = learned },
  [4040] = { k = "skl_craft_goods", n = "Goods Crafting", d = "Make trade goods, ten at a time.", abi = 4, flags = learned },
  [4050] = { k = "skl_weaponsmith", n = "Weaponsmithing", d = "Forge blades and heads for weapons.", abi = 4, flags = learned },
  [4060] = { k = "skl_armoursmith", n = "Armoursmithing", d = "Make armour and shields.", abi = 4, flags = learned },
  [4070] = { k = "skl_enchanter", n = "Enchanting", d = "Lay lasting magic on arms, armour and trinkets.", abi = 3, flags = learned },
  -- The followers' professions.
  [3030] = { k = "skl_porter", n = "Porterage", d = "Carry heavy loads over long roads without tiring.", abi = 0,
             flags = learned, t = "Porter", td = "Carries for the party: the more experienced, the heavier the load." },
  [3034] = { k = "skl_provisioner", n = "Wayfinding", d = "Find the short way across any land, and food along it.",
             abi = 4, flags = learned, t = "Ranger", td = "Leads the party across the land and forages for supplies." },
  [3044] = { k = "skl_sage", n = "Scholarship", d = "Reflect on every fight and journey, and teach what was learned.",
             abi = 3, flags = learned, t = "Sage", td = "Raises the experience the party gains and trains the other followers." },
  [4005] = { k = "skl_lockpicker", n = "Lock Work", d = "Make and mend the fine tools that open locks.", abi = 1,
             flags = learned, t = "Lock Picker", td = "Makes lock picks every ten days and opens locks and traps." },
  [4009] = { k = "skl_brewer", n = "Potion Brewing", d = "Brew healing draughts and tonics from herbs.", abi = 3,
             flags = learned, t = "Potion Maker", td = "Brews potions for the party every ten days." },
  [38] = { k = "skl_trade", n = "Trade", d = "Buy, sell and keep a house of business.", b = "Business.", abi = 4,
           flags = learned },
  [3050] = { k = "skl_trade_shop", n = "Shopkeeping", d = "Keep a shop: stock, prices and customers.", abi = 4, major = 38,
             flags = learned },
  [3051] = { k = "skl_trade_inn", n = "Innkeeping", d = "Run an inn: rooms, kitchen and cellar.", abi = 4, major = 38,
             flags = learned },
  [3052] = { k = "skl_trade_cart", n = "Carting", d = "Move goods by road and keep the wagons rolling.", abi = 4,
             major = 38, flags = learned },
  [5020] = { k = "skl_wondrous", n = "Wondrous Crafting", d = "Make rings, cloaks and other wondrous items.", abi = 3, flags = learned },
}

-- The skills of player characters in display order, and the lists of the businesses and followers.
-- The lists show a header whenever the key ability changes, and after the constitution skills (the
-- special ones) no other header: so the order keeps each ability together and puts them last.
_skls_pc = { 35,
             1, 2, 5, 27,
             3, 18, 7, 60, 10, 26,
             58, 11, 12, 31, 1007, 50, 3003, 3004, 3005,
             40, 14, 15, 54, 19, 21, 28, 3033, 3035,
             20, 36, 37, 17, 24,
             44 }
_skls_life = { 40, 3003, 3004, 3050, 3051, 3052 }
_skls_life_adv1 = { 3005, 3033 }
_skls_vlg = { 40, 15, 39 }
_skls_rd_exp = { 25, 40, 39, 54 }
_skls_team = { 3030, 3034, 3044, 4005, 4009 }

-- Special notes of a skill in its information text.
function skl_sp_xs(id)
  if id == 18 then
    return "Small creatures get +4, large ones -4."
  elseif id == 35 then
    return "Each rank teaches one language of your choice."
  end
  return ""
end

-- Things a party can do to map objects.
skl_ops = {
  [2001] = { k = "op_search", n = "Search", skl = 50, csr = 15, h = 1 },
  [2002] = { k = "op_untrap", n = "Disarm", skl = 58, csr = 16, h = 1, f = 0x80 },
  [2003] = { k = "op_unlock", n = "Pick the Lock", skl = 60, csr = 16, h = 1, f = 0x80 },
  [2004] = { k = "op_climb", n = "Climb", skl = 1, h = 1 },
  [2005] = { k = "op_rest", n = "Rest", skl = 0, h = 8 },
  [2006] = { k = "op_forage", n = "Forage", skl = 21, h = 3 },
  [2007] = { k = "op_listen", skl = 19, h = 1 },
  [2010] = { k = "op_dig", n = "Clear by Hand", skl = 0, csr = 16, h = 5 },
  -- Work on the tiles of a local map: an operation per yielding tile kind (f 0x80: walked to, then
  -- done once, never planned).
  [2020] = { k = "op_fell", n = "Fell Timber", skl = 4003, csr = 17, h = 3 },
  [2030] = { k = "op_break", n = "Break Rock", skl = 27, csr = 18, h = 4 },
  [2040] = { k = "op_mine", n = "Mine Ore", skl = 3001, csr = 18, h = 4 },
  [2050] = { k = "op_quarry", n = "Quarry Stone", skl = 3010, csr = 18, h = 4 },
  [2060] = { k = "op_salt", n = "Cut Salt", skl = 3000, csr = 17, h = 2 },
  [3010] = { k = "op_walk", n = "Walk", skl = 0, csr = 3, f = 0x80 },
  [3020] = { k = "op_enter", n = "Enter", skl = 0, csr = 13, f = 0x80 },
  [3021] = { k = "op_leave", n = "Leave", skl = 0, csr = 12, f = 0x80 },
  [3022] = { k = "op_up", n = "Go Up", skl = 0, csr = 13, f = 0x80 },
  [3023] = { k = "op_down", n = "Go Down", skl = 0, csr = 13, f = 0x80 },
  [40] = { k = "op_treat", n = "Treat", skl = 40, csr = 14, h = 1 },
  [58] = { k = "op_disarm_trap", n = "Disarm Trap", skl = 58, csr = 15, h = 1 },
  -- Skill attempts of the attempt dialog: f 0x2 the roll is hidden (taken as 20), 0x4 tools are
  -- needed, 0x8 a lockpick is spent by every try.
  [1020] = { k = "op_find_trap", n = "Search for Traps", skl = 54, f = 0x2 },
  [1022] = { k = "op_srch_sup", n = "Search", skl = 54 },
  [1030] = { k = "op_disarm", n = "Disarm", skl = 58, f = 0x4 },
  [1040] = { k = "op_pick_lock", n = "Pick the Lock", skl = 60, f = 0xC },
}

-- Familiar kinds: 1 hit points, 2 fortitude, 3 reflex, 4 bluff, 5 listen, 6 search, 7 woodland
-- lore, 8 mining lore; kind 0 is none.
famis = {
  [0] = { k = "fami_0", n = "No familiar" },
  [1] = { k = "fami_hp", n = "Marsh newt", d = "Its keeper gains hit points." },
  [2] = { k = "fami_ft", n = "Ash toad", d = "Its keeper is hardier: +2 fortitude." },
  [3] = { k = "fami_rf", n = "Quill weasel", d = "Its keeper is quicker: +2 reflex." },
  [4] = { k = "fami_bluff", n = "Mocking jay", d = "Its keeper lies more easily." },
  [5] = { k = "fami_listen", n = "Lantern moth", d = "Its keeper hears better." },
  [6] = { k = "fami_search", n = "Grey rat", d = "Its keeper finds hidden things." },
  [7] = { k = "fami_wood", n = "Fen owl", d = "Its keeper knows the woods." },
  [8] = { k = "fami_mine", n = "Cave bat", d = "Its keeper knows the deep places." },
}
