#pragma once
// The result codes of every device-library operation (0 success, 0xE083xxxx
// failures, E_FAIL). One list for the whole system: see tqcommon/ResultCodes.h.
#include "tqcommon/ResultCodes.h"
