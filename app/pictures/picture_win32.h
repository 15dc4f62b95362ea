#pragma once
// The pictures embedded in the executable as RCDATA resources.
#include "app/description.h"
#include "app/pictures/png_image.h"

// The picture whose resource id is int(p), decoded once for the life of the
// process; null when it is None, missing or not a valid PNG (not tried
// again), and the picture is then simply not shown. Windows and their
// buttons come and go; decoding anew on every opening took half its time.
const PngImage* SharedPicture(Picture p, int dpi, Colour transparent);
