recipes = { { skl = 4040, itm = 5110, ings = { 5010, 2, 2910, 1 } }, { skl = 4070, itm = 91102, t = -8, rare = 3, ings = { 91101, 1, 5140, 2 } } }
