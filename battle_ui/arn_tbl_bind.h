// Arena tables bound into the services that consult the run's upgrades.
#pragma once

// Arena tables bind: item prices, the shop's one-off test, the rewards' upgrade 1, the arena map sizes and the arena
// battle's light chances.
void arn_tbl_bind();
