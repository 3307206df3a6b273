#pragma once
// The application icon shown by desktops and menus: a ghost among dark trees under a pale moon.
#include "Image.h"

namespace assetgen {

// Square RGBA icon of the given side, drawn from the same shapes at every size.
Image makeIcon(int size);

} // namespace assetgen
