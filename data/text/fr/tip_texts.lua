-- Textes des infobulles qui expliquent un lien.

li_spl_ring = "Sorts du cercle %d"
s_pending = "Pas encore calculé."

s_hp = "Points de vie"
s_spd = "Vitesse"
s_mov_f = "Déplacement"
s_init = "Initiative"
s_bab_ex = "Attaque de base avec bonus épique"
s_ac = "Classe d'armure"
s_save_ft = "Vigueur"
s_save_rf = "Réflexes"
s_save_wl = "Volonté"
s_cmd = "Défense de manœuvre"
s_tc = "Défense de contact"
s_fc = "Défense pris au dépourvu"

s_max_atk_m = "Attaques au contact par round"
s_max_atk_r = "Attaques à distance par round"
s_tatk_m = "Attaque de contact"
s_tatk_r = "Attaque de contact à distance"
s_spl_dc = "Difficulté des sorts"
s_cmb = "Bonus de manœuvre"
s_turn_ud = "Renvoi des morts"

s_abis_base = "Caractéristiques de base"
s_sacts = "Actions spéciales"
s_traits = "Traits"
s_conds = "États"
s_dtls = "Détails"
s_feats = "Dons"
s_skls_trn = "Compétences apprises"
s_cls_list = "Classes"
s_nwpn_d = "Les armes naturelles frappent sans être tenues et ne peuvent être ôtées."
s_hro = "Règle maison facultative"
s_skl_2s = "Compétences secondaires"
s_langs = "Langues"
s_skls = "Compétences"
s_hr = "Règles maison"

gold_piece = { n = "Or", d = "Les pièces et la valeur de ce que porte le groupe." }
s_bank_balance = "Compte en banque"
s_itms_sum_g = "Valeur des objets"
s_total_assets = "Avoir total"

imxs = {
  [0] = { n = "Aucune", d = "Aucune immunité." },
  [1] = { n = "Magie", d = "Insensible aux sorts et effets magiques." },
  [2] = { n = "Esprit", d = "Charmes, contraintes et peur ne trouvent aucun esprit à saisir." },
  [3] = { n = "Chimères", d = "Les illusions de l'esprit ne le trompent pas." },
  [4] = { n = "Dégâts de précision", d = "Les attaques sournoises ne trouvent aucun point faible." },
  [5] = { n = "Coups critiques", d = "Un coup critique n'inflige que des dégâts normaux." },
  [6] = { n = "Prise en tenaille", d = "Ne peut être pris en tenaille." },
  [7] = { n = "Absorption", d = "Ni vie ni sang ne peuvent lui être pris." },
  [8] = { n = "Dégâts de caractéristique", d = "Ses caractéristiques ne peuvent être affaiblies." },
  [9] = { n = "Dégâts physiques de caractéristique", d = "Force, dextérité et constitution ne peuvent être affaiblies." },
  [10] = { n = "Maladie", d = "Les maladies ne prennent pas." },
  [11] = { n = "Toiles", d = "Toiles et filaments ne le retiennent pas." },
  [12] = { n = "Solidité", d = "Les objets ignorent une part de chaque coup." },
}

spl_cats = {
  [0] = { n = "Aucune école", d = "Un sort d'aucune école." },
  [1] = { n = "Protection", d = "Sorts qui protègent, bloquent et bannissent." },
  [2] = { n = "Appel", d = "Sorts qui font venir créatures et choses d'ailleurs." },
  [3] = { n = "Vision", d = "Sorts qui révèlent le caché." },
  [4] = { n = "Charme", d = "Sorts qui influencent les esprits." },
  [5] = { n = "Forces", d = "Sorts d'énergie brute : feu, givre et foudre." },
  [6] = { n = "Mirage", d = "Sorts qui trompent les sens." },
  [7] = { n = "Arts funèbres", d = "Sorts de vie et de mort." },
  [8] = { n = "Façonnage", d = "Sorts qui changent la nature des choses." },
  [9] = { n = "Arts communs", d = "Sorts que partagent tous les lanceurs." },
}
