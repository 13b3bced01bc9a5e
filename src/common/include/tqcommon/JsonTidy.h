#pragma once
// Rewrites the loosely quoted answers of the media players (bare keys, nested
// objects written as escaped strings) into JSON, in place.
#include <string>

void TidyJsonText(std::string& text);
