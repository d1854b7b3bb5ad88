#pragma once
// World-space text moved to the render layer; kept so that existing includes still build.

#include "platform/render/text_mesh3d.h"
