/*
 * Parses identity text into an id; text that does not parse gives a default-constructed SUUID.
 */
#include "VelmoraTQControl/GuidText.h"

#include "tqcommon/Guid.h"

SUUID tqctl::GuidFromText(const std::string& text)
{
    GUID id;
    if (!tq::GuidFromText(text, id))
        return SUUID();
    return id;
}
