#pragma once
// What a screen reader reads of a control whose description gives it a name
// or a description of its own: an edit box that the platform would name
// after the nearest label in the z-order, a button whose caption is a sign
// or a picture.
#include <windows.h>

#include "app/description.h"

// When the control's description gives it a name or a description: from
// now on the control answers Active Accessibility with them, and with the
// platform's own object for everything else. The object is made on the
// first request only and lives as long as the control. False when the
// control cannot take it (it is then read as the platform reads it).
bool ServeAccessibleText(HWND control, const ControlDesc& c);
