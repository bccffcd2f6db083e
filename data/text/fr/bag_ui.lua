-- Textes français des sacs, de l'entrepôt, des listes d'objets et des objets reçus.

s_storage = "Coffre"
s_storage_d = "Les pages du coffre de la banque à côté du sac du groupe. La première page doit être achetée avant d'y ranger quoi que ce soit."
pty_bag = "Sac du groupe"
auto_sort = "Trier"
auto_sort_d = "Trie la page dans l'ordre choisi."
auto_sort_cfg = "Ordre de tri"
auto_sort_cfg_d = "Choisit comment le bouton de tri range les objets."
merge_same_itms = "Regrouper"
merge_same_itms_d = "Réunit les piles d'un même objet sur toutes les pages ouvertes."
s_deposit = "Déposer"
s_withdraw = "Retirer"
s_whole_bag = "la page"
s_whole_row = "la ligne"
s_it_norm_eqpt = "armes et armures simples"
s_it_magic_eqpt = "équipement enchanté"
s_it_potion = "potions et consommables"
s_it_mat = "matériaux"
s_buy_storage = "Acheter une page de coffre"
s_mov_no_ammo = "Laisser les munitions dans le sac"
s_mov_to_post = "Garder les objets déplacés sur la page"
s_tp_op_page = "Les catégories ne prennent que la page"
s_auto_mat_to_bank = "Déposer les matériaux en ville"
s_warehouse = "Entrepôt"
s_itm_rare_bg = "Fonds de rareté"
s_itm_rare_bg_d = "Les cases prennent la couleur de la rareté de l'objet."

sort_itms = {
  [0] = { n = "Trier" },
  [1] = { n = "Par type" },
  [2] = { n = "Par amélioration" },
  [3] = { n = "Par rareté" },
  [4] = { n = "Par valeur" },
  [5] = { n = "Par poids" },
  [6] = { n = "-" },
  [7] = { n = "Ordre inverse" },
  [8] = { n = "Cases vides d'abord" },
  [9] = { n = "Valeur et poids de toute la pile" },
  [10] = { n = "Trier toutes les pages ouvertes" },
  [11] = { n = "-" },
  [12] = { n = "Regrouper avant de trier" },
  [13] = { n = "Les nouveaux objets rejoignent les piles" },
}

s_take_all = "Tout prendre"
s_take_all_d = "Tout va au groupe."
s_got_itms_c = "Objets reçus"
s_got_itm_f_ = "Reçu : %s"
s_goods = "Marchandises"
discard = "Jeter"
discard_d = "Jette une partie des marchandises choisies."
del_sup = "Jeter des provisions"
del_sup_d = "Jette une partie des provisions du groupe."
s_pick_itm = "Choisir un objet"
