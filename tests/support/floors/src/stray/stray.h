// In a folder that no floor declares.
#pragma once
