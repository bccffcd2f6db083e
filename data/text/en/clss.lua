-- Classes by id (1 to 1000), creature types ("u_tps", class id 1000 + type), creature subtypes,
-- defence kinds and the class id lists.
--
-- Numbers used throughout:
--   pri_abis: ability indices in priority order (0 str, 1 dex, 2 con, 3 int, 4 wis, 5 cha).
--   flags: 0x1 good attack, 0x2 average attack, 0x4 good fortitude, 0x8 good reflex, 0x10 good will,
--          0x400 familiar, 0x800 bonus feats from level 10, 0x1000 advances any other caster,
--          0x2000 bonus feat at level 1 and advancement from level 2, 0x4000 advances an arcane
--          caster, 0x8000 advances a divine caster, 0x20000 advancement counts half up to level 10,
--          0x200000 (unit types) carries gear that grows with its level.
--   spl_src: 1 arcane, 2 divine. spls_per_lv: new spells a level, -1 every spell, -2 from known_spls.
--   profs: powers given with the class; a negative id takes that power away.
--   x_pwrs: triples {power, first level, every n levels}.

-- Spell table rows: nine entries (spell levels 1 to 9) a level; -1 ends a row early. Spell level r
-- is first reached at level first_ring_at(r) and grows by one a level up to per_ring_max.
local function spell_rows(levels, first_ring_at, per_ring_max)
  local t = {}
  for lv = 1, levels do
    local row = {}
    for r = 1, 9 do
      local n = lv - first_ring_at(r) + 1
      if n <= 0 then break end
      row[#row + 1] = math.min(n, per_ring_max)
    end
    while #row < 9 do row[#row + 1] = -1 end
    for _, v in ipairs(row) do t[#t + 1] = v end
  end
  return t
end

local function odd_rings(r) return 2 * r - 1 end
local function even_rings(r) return r == 1 and 1 or 2 * r end

-- Skill ids of the class skill lists.
local skl_climb, skl_swim, skl_ride, skl_intim, skl_athl = 1, 2, 3, 20, 5
local skl_hide, skl_silent, skl_traps, skl_locks, skl_tumble = 18, 7, 58, 60, 10
local skl_lore, skl_arcana, skl_heal, skl_faith, skl_nature = 11, 12, 40, 14, 15
local skl_perform, skl_persuade, skl_spot, skl_listen, skl_craft = 39, 17, 54, 19, 25
local skl_survival, skl_concentr, skl_bluff, skl_sense, skl_langs = 21, 44, 24, 28, 35

clss2 = {
  [1] = { k = "cls_warrior", n = "Warrior", d = "A trained fighter at home in any armour and with any weapon.",
          s_brf = "Armour, weapons and bonus feats.", hd = 10, skl_pts = 2, aln = 20, flags = 0x1 + 0x4,
          bns_feat = 2, bns_feat_e = 3, pri_abis = { 0, 2, 1, 4, 3, 5 },
          cls_skls = { skl_climb, skl_swim, skl_ride, skl_intim, skl_athl, skl_craft },
          pri_skls = { skl_athl, skl_intim, skl_ride },
          profs = { 29, 2052, 43, 44, 47, 48, 49 }, sel_pwrs = { [1] = { 600, 606, 608 } } },
  [2] = { k = "cls_priest", n = "Priest", d = "A servant of a god who heals allies and turns the dead.",
          hd = 8, skl_pts = 2, flags = 0x2 + 0x4 + 0x10, spl_src = 2, spl_abi = 4, spls_per_lv = -1,
          day_spls = spell_rows(20, odd_rings, 4), day_spls_bns = 1, pri_abis = { 4, 2, 0 },
          cls_skls = { skl_heal, skl_faith, skl_concentr, skl_lore }, pri_skls = { skl_concentr, skl_heal },
          profs = { 29, 43, 47, 48 }, lv_pwrs = { [1] = 807 }, cvt_spls = { 126 },
          langs_ex = { 5, 6, 7 } },
  [3] = { k = "cls_mage", n = "Mage", d = "A scholar of the arcane who prepares spells from a book.",
          hd = 4, skl_pts = 2, flags = 0x10 + 0x400, spl_src = 1, spl_abi = 3, spls_per_lv = 2,
          day_spls = spell_rows(20, odd_rings, 4), pri_abis = { 3, 1, 2 }, edl_div = 1,
          bns_feat = 5, cls_skls = { skl_arcana, skl_lore, skl_concentr, skl_craft },
          pri_skls = { skl_arcana, skl_concentr }, profs = { 29 }, langs_ex = { 9, 11, 12 } },
  [4] = { k = "cls_cutpurse", n = "Cutpurse", d = "A quick and cunning specialist who strikes from hiding.",
          hd = 6, skl_pts = 8, flags = 0x2 + 0x8, pri_abis = { 1, 3, 2 },
          cls_skls = { skl_hide, skl_silent, skl_traps, skl_locks, skl_tumble, skl_bluff, skl_spot },
          pri_skls = { skl_hide, skl_silent, skl_traps }, profs = { 29, 2060, 47 },
          x_pwrs = { 334, 1, 2, 1060, 3, 3 }, lv_pwrs = { [4] = 2447 } },
  [5] = { k = "cls_berserker", n = "Berserker", d = "A wild fighter whose fury makes up for any lack of training.",
          hd = 12, skl_pts = 4, aln = 0, flags = 0x1 + 0x4, pri_abis = { 0, 2, 1 },
          cls_skls = { skl_climb, skl_swim, skl_intim, skl_athl, skl_survival },
          pri_skls = { skl_athl, skl_survival }, profs = { 29, 2052, 43, 47, 48 },
          lv_pwrs = { [1] = 343, [2] = 2447 }, x_pwrs = { 348, 7, 3 } },
  [6] = { k = "cls_ascetic", n = "Ascetic", d = "A disciplined fighter whose hands and feet are weapons.",
          hd = 8, skl_pts = 4, aln = 13, flags = 0x2 + 0x4 + 0x8 + 0x10, pri_abis = { 4, 1, 0, 2 },
          cls_skls = { skl_tumble, skl_climb, skl_listen, skl_spot, skl_concentr },
          pri_skls = { skl_tumble, skl_concentr }, profs = { 29, 2072 },
          lv_pwrs = { [1] = { 382, 384 }, [2] = 355, [4] = 387, [7] = 390, [11] = 1590, [13] = 393,
                      [15] = 394, [20] = 398 } },
  [7] = { k = "cls_mystic", n = "Mystic", d = "A seeker of hidden truths whose mind is a shield.",
          hd = 6, skl_pts = 6, flags = 0x2 + 0x10, pri_abis = { 4, 3, 1 },
          cls_skls = { skl_lore, skl_sense, skl_concentr, skl_persuade }, pri_skls = { skl_sense, skl_lore },
          profs = { 29, 47 }, langs_auto = { 12 } },
  [8] = { k = "cls_templar", n = "Templar", d = "A holy warrior sworn to fight the wicked and shield the weak.",
          hd = 10, skl_pts = 2, aln = 1, flags = 0x1 + 0x4, spl_src = 2, spl_abi = 4, spls_per_lv = -1,
          day_spls = spell_rows(20, function(r) return ({ 4, 8, 11, 14 })[r] or 99 end, 3),
          ring_lvs = { 0, 4, 8, 11, 14 }, cl_div = 2, pri_abis = { 0, 5, 2, 4 },
          cls_skls = { skl_ride, skl_heal, skl_faith, skl_persuade }, pri_skls = { skl_ride, skl_faith },
          profs = { 29, 2052, 43, 47, 48, 49 },
          lv_pwrs = { [1] = { 870, 871 }, [2] = { 1020, 1021 }, [3] = 1023, [4] = 807 },
          langs_rp = { 5 } },
  [9] = { k = "cls_pathfinder", n = "Pathfinder", d = "A hunter and scout of the wild lands.",
          hd = 8, skl_pts = 6, flags = 0x1 + 0x4 + 0x8, pri_abis = { 1, 4, 0 },
          cls_skls = { skl_survival, skl_nature, skl_hide, skl_silent, skl_spot, skl_listen },
          pri_skls = { skl_survival, skl_spot }, profs = { 29, 2052, 47 },
          sel_pwrs = { [2] = { 606, 608 }, [6] = { 607, 609 } }, lv_pwrs = { [4] = 605 }, edl_div = 2, edl_mod = -3 },
  [10] = { k = "cls_wildspeaker", n = "Wildspeaker", d = "A keeper of the old ways who takes the shapes of beasts.",
           hd = 8, skl_pts = 4, aln = 9, flags = 0x2 + 0x4 + 0x10, spl_src = 2, spl_abi = 4, spls_per_lv = -1,
           day_spls = spell_rows(20, odd_rings, 4), pri_abis = { 4, 2, 1 },
           cls_skls = { skl_nature, skl_survival, skl_heal, skl_concentr }, pri_skls = { skl_nature, skl_concentr },
           profs = { 29, 2083, 47, 48, 43, -44 }, langs_auto = { 20 }, edl_div = 1 },
  [11] = { k = "cls_minstrel", n = "Minstrel", d = "A wandering singer whose songs hold a little magic.",
           hd = 6, skl_pts = 6, flags = 0x2 + 0x8 + 0x10, spl_src = 1, spl_abi = 5, spls_per_lv = -2,
           known_spls = spell_rows(20, function(r) return 3 * r - 1 end, 4),
           day_spls = spell_rows(20, function(r) return 3 * r - 1 end, 3),
           ring_lvs = { 0, 2, 5, 8, 11, 14, 17 }, pri_abis = { 5, 1, 3 },
           cls_skls = { skl_perform, skl_persuade, skl_bluff, skl_lore, skl_tumble, skl_langs },
           pri_skls = { skl_perform, skl_persuade }, profs = { 29, 2052, 47 },
           lv_pwrs = { [1] = { 1081, 1082, 1086 }, [3] = 1085, [6] = 1083, [9] = 1084, [12] = 1559,
                       [15] = 1560, [18] = 1561 } },
  [12] = { k = "cls_sorcerer", n = "Sorcerer", d = "Magic runs in the blood: a few spells, cast again and again.",
           hd = 4, skl_pts = 2, flags = 0x10 + 0x400, spl_src = 1, spl_abi = 5, spls_per_lv = -2,
           known_spls = spell_rows(20, even_rings, 3), day_spls = spell_rows(20, even_rings, 6),
           ring_lvs = { 0, 1, 4, 6, 8, 10, 12, 14, 16, 18 },
           pri_abis = { 5, 1, 2 }, edl_div = 1, cls_skls = { skl_arcana, skl_concentr, skl_bluff },
           pri_skls = { skl_concentr, skl_arcana }, profs = { 29 } },
  [50] = { k = "cls_spellblade", n = "Spellblade", d = "A warrior who weaves spells between sword strokes.",
           hd = 8, skl_pts = 2, adv = 1, flags = 0x1 + 0x4 + 0x2000 + 0x4000, pri_abis = { 0, 3, 2 },
           cls_skls = { skl_arcana, skl_concentr, skl_athl }, profs = { 2052, 47, 48 },
           lv_pwrs = { [6] = 1211 }, req_bab = 4, req_arcane_lv = 1, req_pwrs = { 2052 } },
  [21] = { k = "cls_man_at_arms", n = "Man-at-Arms", d = "A hired sword who follows the party into battle.",
           hd = 8, skl_pts = 2, flags = 0x1 + 0x4, pri_abis = { 0, 2, 1 }, cls_skls = { skl_athl, skl_intim },
           profs = { 29, 2052, 47 } },
  [23] = { k = "cls_expert", n = "Expert", d0 = "A master of a craft or trade, hired for skill rather than for battle.",
           d = "A skilled worker, not a fighter.", hd = 6, skl_pts = 6, flags = 0x2 + 0x10,
           cls_skls = { skl_craft, skl_lore, skl_persuade, skl_heal }, profs = { 29, 47 } },
  [25] = { k = "cls_commoner", n = "Commoner", d = "An ordinary person of the towns and fields.",
           d0 = "A hand for simple work.", hd = 4, skl_pts = 2, profs = { 29 } },
  [31] = { k = "cls_creature", n = "Creature", d = "A monster that grows by its own kind.", hd = 8 },
  [32] = { k = "cls_hierophant", n = "Hierophant", d = "A high servant of a god whose presence heartens allies.",
           hd = 8, skl_pts = 2, adv = 1, flags = 0x2 + 0x4 + 0x10 + 0x8000, pri_abis = { 4, 5 },
           cls_skls = { skl_faith, skl_heal, skl_concentr },
           lv_pwrs = { [1] = 271, [2] = 272, [3] = 273, [4] = 274, [5] = 275, [6] = 276 },
           req_divine_lv = 2, req_skls = { skl_faith, 8 }, req_races = { -1 } },
  [37] = { k = "cls_dragon_heir", n = "Dragon Heir", d = "The blood of a dragon ancestor wakes: claws, scales and breath.",
           hd = 12, skl_pts = 2, adv = 10, flags = 0x2 + 0x4 + 0x10 + 0x4000 + 0x20000, pri_abis = { 5, 0, 2 },
           cls_skls = { skl_arcana, skl_lore, skl_persuade }, lv_pwrs = { [1] = 1272, [3] = 1273 },
           bns_feat_e = 4, req_langs = { 9 }, req_skls = { skl_lore, 6 }, req_races = { 3, 5, 10, 12, 20, 27, 40 } },
  [38] = { k = "cls_blade_dancer", n = "Blade Dancer", d = "A nimble duellist who fights in light armour with one blade.",
           hd = 10, skl_pts = 4, adv = 1, flags = 0x1 + 0x8, pri_abis = { 1, 3, 0 },
           cls_skls = { skl_tumble, skl_perform, skl_bluff }, lv_pwrs = { [1] = { 1304, 1306 } },
           x_pwrs = { 1310, 2, 2 }, req_bab = 6, req_snk_atk = 1, req_pwrs = { 608 }, req_skls = { skl_tumble, 5, skl_perform, 3 } },
  [47] = { k = "cls_theurge", n = "Theurge", d = "A caster who joins two kinds of magic in one.",
           hd = 4, skl_pts = 2, adv = 1, flags = 0x10 + 0x1000 + 0x800, bns_feat = 5,
           pri_abis = { 3, 4 }, lv_pwrs = { [5] = 1407, [10] = 1408 },
           req_arcane_lv = 2, req_divine_lv = 2, req_ex = 1, req_spls_ex = 2 },
  [48] = { k = "cls_elementalist", n = "Elementalist", d = "An arcane caster bound to a spirit of the elements.",
           hd = 4, skl_pts = 2, adv = 1, flags = 0x10 + 0x4000, edl_div = 1, edl_mod = 2, pri_abis = { 3, 2 },
           req_free_arcane = 1, req_cl = 3, req_spls = { 705 }, req_langs = { 11 } },
}

-- Class id lists.
_clss_core = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 }
_clss_adv = { 50, 32, 37, 38, 47, 48 }
_clss_pc = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 50, 32, 37, 38, 47, 48 }
_clss_pc_all = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 50, 32, 37, 38, 47, 48, 23, 25 }
_clss_npc = { 21, 23, 25 }
_clss_mon = { 31 }
_clss_spl_ico = { 2, 3, 10, 11, 12 }
_clss_robe = { 3, 11, 12, 47, 48 }
_clss_rng_cstr = { 3, 12, 48 }
_clss_cmn_mle = { 1, 5, 6, 8, 9, 21, 25, 38, 50 }
_clss_arc_lv = { 3, 11, 12, 48 }
-- Favoured enemies: creature types, or type x 100 + subtype.
_fav_enms = { 9, 8, 14, 10, 15, 6, 3, 4, 7, 108, 111, 501, 506 }

-- Creature types. A unit of a type has class id 1000 + type. The rules key on types 1 to 15
-- (humanoid 1, elemental 6, animal 9, mindless 11 to 13, undead 14, construct 15 ...).
u_tps = {
  [1] = { k = "ut_humanoid", n = "Humanoid", d = "People of the towns and their wild kin.", hd = 8, skl_pts = 2, flags = 0x8 + 0x200000, profs = { 29 } },
  [2] = { k = "ut_mon_humanoid", n = "Monstrous Humanoid", d = "A humanoid with monstrous traits.", hd = 8, skl_pts = 2, flags = 0x1 + 0x8 + 0x10 + 0x200000, profs = { 29, 2052 } },
  [3] = { k = "ut_giant", n = "Giant", d = "A humanoid of huge size.", hd = 8, skl_pts = 2, pri_abis = { 0, 2 }, flags = 0x2 + 0x4 + 0x200000, profs = { 29, 2052, 47 } },
  [4] = { k = "ut_fey", n = "Fey", d = "A spirit of the woods and waters.", hd = 6, skl_pts = 6, flags = 0x8 + 0x10, spl_abi = 5 },
  [5] = { k = "ut_outsider", n = "Outsider", d = "A being from another plane.", hd = 8, skl_pts = 8, flags = 0x1 + 0x4 + 0x8 + 0x10, spl_abi = 5 },
  [6] = { k = "ut_elemental", n = "Elemental", d = "A spirit of fire, water, air or earth.", hd = 8, skl_pts = 2, flags = 0x2 + 0x4 },
  [7] = { k = "ut_aberration", n = "Aberration", d = "A creature of wrong shape and alien mind.", hd = 8, skl_pts = 2, flags = 0x2 + 0x10 },
  [8] = { k = "ut_beast", n = "Magical Beast", d = "A beast with strange powers.", hd = 10, skl_pts = 2, flags = 0x1 + 0x4 + 0x8 },
  [9] = { k = "ut_animal", n = "Animal", d = "A beast of the natural world.", hd = 8, skl_pts = 2, pri_abis = { 0, 1, 2 }, flags = 0x2 + 0x4 + 0x8 },
  [10] = { k = "ut_dragon", n = "Dragon", d = "A great winged reptile of legend.", hd = 12, skl_pts = 6, pri_abis = { 0, 2, 5, 3 }, flags = 0x1 + 0x4 + 0x8 + 0x10, spl_abi = 5 },
  [11] = { k = "ut_vermin", n = "Vermin", d = "A giant insect or spider.", hd = 8, skl_pts = 0, flags = 0x2 + 0x4 },
  [12] = { k = "ut_ooze", n = "Ooze", d = "A mindless, shapeless mass.", hd = 10, skl_pts = 0, flags = 0x2 },
  [13] = { k = "ut_plant", n = "Plant", d = "A walking tree or a creeping vine.", hd = 8, skl_pts = 0, flags = 0x2 + 0x4 },
  [14] = { k = "ut_undead", n = "Undead", d = "A dead body moved by dark magic.", hd = 12, skl_pts = 4, aln = 13, pri_abis = { 0, 1, 5 }, flags = 0x2 + 0x10 },
  [15] = { k = "ut_construct", n = "Construct", d = "A thing of stone, metal or wood brought to life.", hd = 10, skl_pts = 0, flags = 0x2 },
  [16] = { k = "ut_swarm", n = "Swarm", d = "Countless tiny creatures that act as one.", hd = 8, skl_pts = 0, aln = 9, flags = 0x2 + 0x4 },
}

u_sub_tps_text = {
  [1] = { n = "Fire", d = "Made of or born in fire." },
  [2] = { n = "Cold", d = "At home in ice and snow." },
  [3] = { n = "Air", d = "A creature of wind and sky." },
  [6] = { n = "Evil", d = "Wickedness is its nature." },
  [7] = { n = "Good", d = "Goodness is its nature." },
  [8] = { n = "Goblinoid", d = "Kin of the goblins." },
  [9] = { n = "Reptilian", d = "Cold-blooded and scaled." },
  [10] = { n = "Shapechanger", d = "Can change its form." },
  [11] = { n = "Orc", d = "Kin of the orcs." },
  [12] = { n = "Incorporeal", d = "Has no body of flesh." },
  -- The rules give elementals of 16 and 17 good fortitude saves.
  [16] = { n = "Earth", d = "A creature of stone and soil." },
  [17] = { n = "Water", d = "A creature of the seas and rivers." },
}

-- Defence kinds, in the order of their built-in keys.
defs = {
  [0] = { n = "None", d = "No defence resists it." },
  [1] = { n = "Armour Class", d = "Armour, shield, dexterity and dodging keep blows away.", b = "AC" },
  [2] = { n = "Fortitude", d = "Toughness of body against poison, disease and death.", b = "Fort" },
  [3] = { n = "Reflex", d = "Quickness against blasts and traps.", b = "Ref" },
  [4] = { n = "Will", d = "Strength of mind against charms and fear.", b = "Will" },
  [5] = { n = "Manoeuvre Defence", d = "Resists trips, shoves and grapples.", b = "MD" },
  [6] = { n = "Nerve", d = "Resists threats and intimidation.", b = "Nrv" },
  [7] = { n = "Insight", d = "Sees through feints and lies.", b = "Ins" },
  [8] = { n = "Touch Defence", d = "Armour class against touch attacks, without armour or shield.", b = "Tch" },
  [9] = { n = "Flat-Footed Defence", d = "Armour class when caught off guard, without dexterity.", b = "FF" },
}

s_any = "Any class"
s_cvt_spls = "Spells that prepared ones can turn into"
