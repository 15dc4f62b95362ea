#pragma once
// The pictures embedded in the executable as RCDATA resources.
#include "app/description.h"
#include "app/pictures/png_image.h"

// Decodes the picture whose resource id is int(p); false when the resource
// is missing or is not a valid PNG, and the picture is then simply not shown.
bool LoadPicture(Picture p, PngImage* out);

// The picture decoded once for the life of the process, or null when it is
// None, missing or not a valid PNG (and then not tried again). Buttons come
// and go with their window; decoding theirs anew on every opening cost time
// and left the heap a little larger each time.
const PngImage* SharedPicture(Picture p);
