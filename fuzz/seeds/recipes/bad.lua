recipes = { { itm = "x" }, { itm = 1, ings = { 5210 } }, { itm = 2, ings = { 5210, -3 }, rare = 99, h = 2147483647, n = -5 } }
