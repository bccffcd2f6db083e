// The rule tables' bind function: the hooks by which the rule tables answer each other, so that
// each table can still be tested alone. The start-up calls it, and so do tests.
#pragma once

// Rules bind: fills the rule tables' hooks with the other rule tables' services.
void rules_bind();
