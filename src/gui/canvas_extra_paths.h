// FillPolygon now lives in the toolkit's public header.
#pragma once

#include "gui/gui.h"
