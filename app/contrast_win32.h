#pragma once
// Whether Windows shows one of its contrast themes. While it does, the fixed
// colours of the tables (the red, blue and supply captions, the picture
// buttons' faces) give way to the system's, which the user chose to read by.
#include <windows.h>

// As last read: at start, and on each change of the setting.
bool ContrastThemeOn();
// Asks Windows again.
void ReadContrastTheme();
