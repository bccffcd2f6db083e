-- Textes français du gestionnaire de personnages et de la boîte du nom et de l'apparence.

-- Nom et apparence.
pc_name = "Nom"
rd_name = "Un nom au hasard"
btl_ico = "Image de combat"
s_rd_sprt = "Une image de combat au hasard"
portait = "Portrait"
s_sync_face = "Le portrait assorti à l'image de combat"

-- Le gestionnaire de personnages.
new_pc = "Nouveau personnage"
mod_pc = "Changer le nom et l'apparence"
del_pc = "Supprimer les personnages cochés"
cpy_u_txt = "Copier en texte simple"
cpy_u_ubb = "Copier en balises de forum"
s_rst_pre_pcs = "Rétablir les personnages prêts à jouer"
s_rst_pre_pcs_cfm = "Réécrire les personnages prêts à jouer ? Leurs modifications seront perdues."
pty_name = "Nom du groupe"
s_need_pc_lv = "Niveau des nouveaux personnages"
s_add_high_lv = "Un personnage coché dépasse le niveau que le groupe permet."
err = "Erreur"
