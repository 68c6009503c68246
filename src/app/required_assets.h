#pragma once
// The assets the game cannot do without.
//
// Most missing assets cost a picture, a sound or an effect, and the game goes on with a
// warning. These few are different: without them a screen waits for ever (the title for
// its loading list, the map for its buttons, a dialog or a result screen for the button
// that leaves it, a won level for the witch's victory that ends it). A program that
// starts the game checks them first and refuses to start without them, naming them,
// rather than stall somewhere later.

#include <string>
#include <vector>

/// Every required asset for a screen of phone mode `phoneMode` (0, 1 or 2: the layouts
/// of mode 2 are the "_Min" variants where the screen loads one).
std::vector<std::string> requiredAssets(int phoneMode);

/// Those of requiredAssets(phoneMode) that the asset search paths do not hold, in the
/// same order.
std::vector<std::string> missingRequiredAssets(int phoneMode);
