// Writes that belong together (a record's link rows, a renumbering, a deletion with
// its references) are committed once at their end. When one of their statements
// fails, what the group already did is rolled back, so the rows that were there
// stay, and the failure is shown as an error.
#pragma once

#include <functional>

// Runs `ecrire` and commits; on failure rolls back, shows the failure's text through
// MyShowError and returns false.
bool EcrireEnGroupe(const std::function<void()>& ecrire);
