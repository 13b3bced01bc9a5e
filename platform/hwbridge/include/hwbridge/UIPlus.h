#pragma once
// The interface texts of the receiver-parameter tool's adapter: they follow
// the language the tool chose.
#include "hwbridge/UIPlusExport.h"

#include <cstdint>

extern "C" {
// The tool's language by id: 1 Chinese, 2 Chinese (traditional), 3 English,
// 4 to 12 the other languages the tool names. Chinese texts for 1 and 2,
// English for any other id.
UIPLUS_EXPORT void UIPlus_LanguageChanged(int32_t languageId);
}
