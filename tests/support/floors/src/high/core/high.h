// Above "low".
#pragma once

#include "low/core/low.h"
