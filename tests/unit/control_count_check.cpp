// Compiled, not run: a window table of CONTROLS entries, counted as every
// window counts its own. Past what the runtime holds, this must not build.
#include "app/description.h"

const ControlDesc kControls[CONTROLS] = {};

const WindowDesc kWindow = {
    .id = WindowId::Main,
    .title = "",
    .width = 100,
    .height = 100,
    .controls = kControls,
    .count = ControlCount(kControls),
};
