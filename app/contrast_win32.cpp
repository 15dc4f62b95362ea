#include "app/contrast_win32.h"

namespace {

bool contrastOn = false;

}  // namespace

bool ContrastThemeOn() { return contrastOn; }

void ReadContrastTheme() {
    HIGHCONTRASTW hc{};
    hc.cbSize = sizeof hc;
    contrastOn = SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof hc, &hc, 0) &&
                 (hc.dwFlags & HCF_HIGHCONTRASTON) != 0;
}
