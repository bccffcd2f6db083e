-- Textes des infobulles qui expliquent un lien.

li_spl_ring = "Sorts du cercle %d"

s_hp = "Points de vie"
s_spd = "Vitesse"
s_init = "Initiative"


s_abis_d = "Ce dont l'unité est faite : force, agilité, santé, esprit, intuition et présence."
s_eqpts_d = "Ce que l'unité porte et garde sous la main."
s_abis_base = "Caractéristiques de base"
s_skls_trn = "Compétences apprises"
s_cls_list = "Classes"
s_nwpn_d = "Les armes naturelles frappent sans être tenues et ne peuvent être ôtées."
s_hro = "Règle maison facultative"
s_skl_2s = "Compétences secondaires"
s_hr = "Règles maison"
s_hr_d = "Des règles facultatives qui changent les combats et les personnages ; certaines peuvent changer en cours de partie. Une règle munie d'une icône d'aide s'y explique ; les chiffres après une règle montrent comment elle change attaques et défenses."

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
