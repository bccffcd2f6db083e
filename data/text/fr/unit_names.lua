-- Textes français des noms, visages et infobulles des unités, et des lignes d'objets.

s_owner = "Maître"
s_summoner = "Invocateur"
s_pc_lv_d = "Le niveau du personnage ; l'ajustement de niveau de sa race suit en jaune."
s_darkvision_d = "Voit dans le noir jusqu'à sa portée de vision nocturne, en nuances de gris."
s_low_light_vision = "Vision nocturne"
s_low_light_vision_d = "Voit deux fois plus loin que les autres à la lueur des étoiles, de la lune et des torches."
s_low_lit_vis_4 = "Vision nocturne aiguë"
s_low_lit_vis_4_d = "Voit quatre fois plus loin que les autres dans la pénombre."
