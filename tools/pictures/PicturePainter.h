#pragma once
// Draws one picture of the station: its normal look, or its pressed twin.
#include "PictureSet.h"

#include <QImage>

namespace pictures {

QImage Paint(const Picture& picture, bool pressed);

}  // namespace pictures
