#pragma once
// What the driver reports of the menu (`state` gets "menu" while the menu controller lives) and the
// driver command `hold` {"object", "seconds"}: a press at the centre of a UI object, held that long,
// then released where it was pressed.
namespace mk {

struct MenuDriverState {
    static void install();
};

} // namespace mk
