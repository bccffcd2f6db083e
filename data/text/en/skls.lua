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
  [4] = { k = "skl_intim", n = "Intimidate", d = "Cow others with threats and a grim look.", abi = 5 },
  [5] = { k = "skl_athl", n = "Athletics", d = "Run, jump and lift.", abi = 0 },
  [6] = { k = "skl_hide", n = "Hide", d = "Stay out of sight.", abi = 1 },
  [7] = { k = "skl_silent", n = "Move Silently", d = "Walk without a sound.", abi = 1 },
  [8] = { k = "skl_traps", n = "Disable Device", d = "Find the spring of a trap and jam it.", b = "Disarm traps.",
          abi = 3, flags = learned, t = "Trapsmith", td = "Disarms the traps of the dungeons for a fee." },
  [9] = { k = "skl_locks", n = "Open Lock", d = "Pick locks with fine tools.", abi = 1, flags = team2 },
  [10] = { k = "skl_tumble", n = "Tumble", d = "Roll past foes and soften falls.", abi = 1, syns = { 5 } },
  [11] = { k = "skl_lore", n = "Lore", d = "Old tales, heraldry and the names of things.", abi = 3, feat_3 = 622 },
  [12] = { k = "skl_arcana", n = "Arcana", d = "Know spells and magic items when you see them.", abi = 3, syns = { 11 } },
  [13] = { k = "skl_heal", n = "Heal", d = "Bind wounds and treat poison.", abi = 4 },
  [14] = { k = "skl_faith", n = "Faith", d = "The rites and the gods.", abi = 4 },
  [15] = { k = "skl_nature", n = "Nature", d = "Plants, beasts and weather.", abi = 4, fami = 2 },
  [16] = { k = "skl_perform", n = "Perform", d = "Sing, play and hold a crowd.", abi = 5 },
  [17] = { k = "skl_persuade", n = "Persuade", d = "Win others over with words.", abi = 5, syns = { 23, 24 } },
  [18] = { k = "skl_spot", n = "Spot", d = "Notice what others miss; small folk see from where nobody looks.",
           b = "Notice hidden things.", abi = 4, feat_2 = 605 },
  [19] = { k = "skl_listen", n = "Listen", d = "Hear what goes on behind a door.", abi = 4, feat_2 = 605, fami = 1 },
  [20] = { k = "skl_craft", n = "Craft", d = "Make useful things with your hands.", b = "Make things.", abi = 3,
           flags = learned },
  [21] = { k = "skl_survival", n = "Survival", d = "Find food and the way in the wild.", abi = 4 },
  [22] = { k = "skl_concentr", n = "Concentration", d = "Keep a spell going through pain and noise.", abi = 2 },
  [23] = { k = "skl_bluff", n = "Bluff", d = "Make others believe what is not so.", abi = 5 },
  [24] = { k = "skl_sense", n = "Sense Motive", d = "See through a lie.", abi = 4 },
  [28] = { k = "skl_search", n = "Search", d = "Comb a room for doors, traps and loot.", abi = 3, flags = team3,
           feat_10 = 634 },
  [35] = { k = "skl_langs", n = "Languages", d = "Each rank is one more language spoken." },
  [39] = { k = "skl_know", n = "Knowledge", d = "Book learning of one field.", b = "Learning.", abi = 3, flags = learned },
  [40] = { k = "skl_know_hist", n = "Knowledge (History)", abi = 3, major = 39 },
  [41] = { k = "skl_know_plane", n = "Knowledge (Planes)", abi = 3, major = 39 },
  [44] = { k = "skl_know_rel", n = "Knowledge (Religion)", abi = 3, major = 39, feat_4 = 615 },
  [54] = { k = "skl_balance", n = "Balance", d = "Keep your footing on ice and ledges.", abi = 1 },
  [1007] = { k = "skl_lift", n = "Heave", d = "Two pull together to move a boulder.", abi = 0, flags = team2 },
  [3003] = { k = "skl_craft_smith", n = "Smithing", abi = 3, major = 20, flags = learned },
  [3004] = { k = "skl_craft_alch", n = "Alchemy", abi = 3, major = 20, flags = learned },
  [3005] = { k = "skl_craft_bow", n = "Bowyery", abi = 3, major = 20, flags = learned },
  [3033] = { k = "skl_prof_cook", n = "Cooking", d = "Feed a party on little.", abi = 4, flags = learned },
  [3035] = { k = "skl_prof_sail", d = "Handle a boat.", abi = 4, flags = learned },
}

-- The skills of player characters in display order, and the lists of the businesses and followers.
_skls_pc = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 21, 22, 23, 24, 28, 35, 40, 44,
             54, 1007, 3003, 3004, 3005, 3033, 3035 }
_skls_life = { 13, 3003, 3004 }
_skls_life_adv1 = { 3005, 3033 }
_skls_vlg = { 13, 15, 16 }
_skls_rd_exp = { 20, 13, 16, 18 }
_skls_team = { 3003 }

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
  [2001] = { k = "op_search", n = "Search", skl = 28, csr = 15, h = 1 },
  [2002] = { k = "op_untrap", n = "Disarm", skl = 8, csr = 16, h = 1, f = 0x80 },
  [2003] = { k = "op_unlock", n = "Pick the Lock", skl = 9, csr = 16, h = 1, f = 0x80 },
  [2004] = { k = "op_climb", n = "Climb", skl = 1, h = 1 },
  [2005] = { k = "op_rest", n = "Rest", skl = 0, h = 8 },
  [2006] = { k = "op_forage", n = "Forage", skl = 21, h = 3 },
  [2007] = { k = "op_listen", skl = 19, h = 1 },
  [2010] = { k = "op_dig", n = "Dig", skl = 0, csr = 17, h = 5 },
}

-- Familiar kinds.
famis = {
  [1] = { k = "fami_cat", n = "Cat" },
  [2] = { k = "fami_owl", n = "Owl" },
  [3] = { k = "fami_toad", n = "Toad" },
}
