/*
 * Creates the potion-free start dialog, or returns null when build() fails.
 */
#include "ui/lock_magic_level_ui.h"

LockMagicLevelUI* LockMagicLevelUI::createLevel(int level) {
    auto* dialog = ge::make<LockMagicLevelUI>();
    if (!dialog->build(level, kNodeName, kLayout)) return nullptr;
    return dialog;
}
