// Below "high": may include nothing of it.
#pragma once

#include "high/core/high.h"
