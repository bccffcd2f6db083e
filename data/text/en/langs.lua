-- Alignments, languages and monster ranks with their English texts.

-- Alignments 1 to 9 stand for themselves; 10 to 20 stand for groups of them ("ns"), and a monster
-- made with a group alignment gets one of its members. 20 is any alignment.
u_alns = {
  [1] = { k = "lg", n = "Lawful good", d = "Keeps its word and protects the weak." },
  [2] = { k = "ng", n = "Neutral good", d = "Does what good it can, with or without rules." },
  [3] = { k = "cg", n = "Chaotic good", d = "Follows its conscience, whatever the law says." },
  [4] = { k = "ln", n = "Lawful neutral", d = "Order and tradition come first." },
  [5] = { k = "nn", n = "Neutral", d = "Takes no side between law and chaos, good and evil." },
  [6] = { k = "cn", n = "Chaotic neutral", d = "Values its own freedom above all else." },
  [7] = { k = "le", n = "Lawful evil", d = "Uses rules and ranks to get what it wants." },
  [8] = { k = "ne", n = "Neutral evil", d = "Does whatever serves it best." },
  [9] = { k = "ce", n = "Chaotic evil", d = "Destroys and torments on a whim." },
  [10] = { k = "any_good", n = "Any good", d = "Any of the three good alignments.", ns = { 1, 2, 3 } },
  [11] = { k = "any_evil", n = "Any evil", d = "Any of the three evil alignments.", ns = { 7, 8, 9 } },
  [12] = { k = "any_lawful", n = "Any lawful", d = "Any of the three lawful alignments.", ns = { 1, 4, 7 } },
  [13] = { k = "any_chaotic", n = "Any chaotic", d = "Any of the three chaotic alignments.", ns = { 3, 6, 9 } },
  [14] = { k = "any_neutral", n = "Any neutral", d = "Neutral on at least one of the two axes.",
           ns = { 2, 4, 5, 6, 8 } },
  [15] = { k = "non_good", n = "Any but good", d = "Any alignment that is not good.", ns = { 4, 5, 6, 7, 8, 9 } },
  [16] = { k = "non_evil", n = "Any but evil", d = "Any alignment that is not evil.", ns = { 1, 2, 3, 4, 5, 6 } },
  [17] = { k = "non_lawful", n = "Any but lawful", d = "Any alignment that is not lawful.",
           ns = { 2, 3, 5, 6, 8, 9 } },
  [18] = { k = "non_chaotic", n = "Any but chaotic", d = "Any alignment that is not chaotic.",
           ns = { 1, 2, 4, 5, 7, 8 } },
  [19] = { k = "extreme", n = "Any extreme", d = "Committed on both axes.", ns = { 1, 3, 7, 9 } },
  [20] = { k = "any", n = "Any", d = "No alignment is required.", ns = { 1, 2, 3, 4, 5, 6, 7, 8, 9 } },
}

-- Languages by id; "ti" is 0 for the common tongue, 1 for the normal and 2 for the rare languages.
_langs_db = {
  [0] = { k = "common", n = "Common", d = "The everyday speech of the towns and roads.", ti = 0 },
  [1] = { k = "elvish", n = "Elvish", d = "A flowing, musical tongue of the forest folk.", ti = 1 },
  [2] = { k = "dwarvish", n = "Dwarvish", d = "Hard consonants carved for halls of stone.", ti = 1 },
  [3] = { k = "gnomish", n = "Gnomish", d = "Quick and full of technical words.", ti = 1 },
  [4] = { k = "halfling", n = "Halfling", d = "A homely speech of farms and hearths.", ti = 1 },
  [5] = { k = "orcish", n = "Orcish", d = "Harsh, short and loud.", ti = 1 },
  [6] = { k = "goblin", n = "Goblin", d = "A chattering speech shared by goblins and their larger kin.", ti = 1 },
  [7] = { k = "giant", n = "Giant", d = "The slow, booming speech of the giants.", ti = 1 },
  [8] = { k = "draconic", n = "Draconic", d = "The ancient speech of dragons, used in many old books of magic.", ti = 1 },
  [9] = { k = "sylvan", n = "Sylvan", d = "The speech of dryads, satyrs and other fey.", ti = 1 },
  [10] = { k = "old_imperial", n = "Old Imperial", d = "The written tongue of a fallen empire.", ti = 2 },
  [11] = { k = "fiendish", n = "Fiendish", d = "Spoken by the creatures of the lower planes.", ti = 2 },
  [12] = { k = "celestial", n = "Celestial", d = "Spoken by the creatures of the upper planes.", ti = 1 },
  [13] = { k = "primordial", n = "Primordial", d = "The root of the four elemental dialects.", ti = 1 },
  [14] = { k = "trade_cant", n = "Traders' Cant", d = "A mixed speech heard in every market from coast to mountains.", ti = 1 },
  [15] = { k = "tidal", n = "Tidal", d = "The elemental dialect of water.", ti = 1 },
  [16] = { k = "windborne", n = "Windborne", d = "The elemental dialect of air.", ti = 1 },
  [17] = { k = "ember", n = "Ember", d = "The elemental dialect of fire.", ti = 1 },
  [18] = { k = "bedrock", n = "Bedrock", d = "The elemental dialect of earth.", ti = 1 },
  [19] = { k = "beast_cant", n = "Beast Cant", d = "Growls and calls that clever beasts understand.", ti = 2 },
  [20] = { k = "grove_runes", n = "Grove Runes", d = "The secret signs of the guardians of the wild.", ti = 2 },
  [21] = { k = "shadow_signs", n = "Shadow Signs", d = "Hand signs and chalk marks of the city's thieves.", ti = 2 },
  [22] = { k = "gnollish", n = "Gnollish", d = "Yips and barks of the hyena-folk.", ti = 1 },
  [23] = { k = "marsh", n = "Marsh Tongue", d = "The hissing speech of the swamp dwellers.", ti = 1 },
  [24] = { k = "grave_speech", n = "Grave Speech", d = "Whispers of the restless dead.", ti = 2 },
}

_langs_all = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24 }
-- What a race's choice -1 stands for, and what the language skill teaches.
_langs_norm = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 14, 15, 16, 17, 18, 22, 23 }
-- Found only through quests and events.
_lans_rare = { 10, 11, 19, 20, 21, 24 }

s_langs = "Languages"
s_langs_d = "The languages the character speaks: one more for each point of intelligence bonus, chosen from the race's list."

-- Monster ranks by number; their keys and figures are fixed in the program.
uranks = {
  [0] = { n = "", d = "" },
  [1] = { n = "Normal", d = "An ordinary creature of its kind." },
  [2] = { n = "Elite", d = "A hardened creature: twice the hit points, experience and strength of its kind." },
  [3] = { n = "Solo", d = "A creature that fights a whole party alone: five times the hit points, experience and strength." },
  [4] = { n = "Minion", d = "A weak creature that falls to a single hit, worth a quarter of its kind." },
}

-- How cleverly a creature fights in battle.
ai_types = {
  [1] = { n = "Instinct", d = "Strikes at whatever is nearest." },
  [2] = { n = "Tactics", d = "Picks its ground and helps its allies." },
  [3] = { n = "Cunning", d = "Weighs every position and every foe." },
}

-- Encounter difficulties.
enc_diffs = {
  [1] = { n = "Easy", d = "Fewer or weaker enemies than the party." },
  [2] = { n = "Normal", d = "Enemies a match for the party." },
  [3] = { n = "Hard", d = "More or stronger enemies than the party." },
}
