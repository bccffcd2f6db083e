-- Textes français des descriptions de rencontres, des textes de forum et du résumé de niveau.

-- Rencontres.
chlg_lv = "Niveau de défi"
enc_info = "Rencontre"
frc_comp = "Troupe"
avg_lv = "Niveau moyen"

-- Textes de forum.
abi = "Caractéristiques"
feat = "Dons"
spl = "Sorts"
pty_asset = "Avoirs"
item = { n = "objet", p = "objets" }
total_value = "valeur totale"

-- Résumé de niveau.
s_lv = "Niveau"
basic = "Bases"
def = "Défenses"
