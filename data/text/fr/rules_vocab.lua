-- Textes des petits vocabulaires de règles ; ce qui manque ici reste en anglais.

dmg = "dégâts"
miss = "même en cas d'échec"
square = "cases"
