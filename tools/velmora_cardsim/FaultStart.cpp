/*
 * Parses KIND[:N] and decides, frame by frame, when the faults begin. CFaultStart counts packs of
 * the chosen kind until the N-th, then stays striking for good.
 */
#include "FaultStart.h"

#include "CardSimOptions.h"

namespace cardsim {

bool ParseFaultStart(const std::string& text, SFaultStart& out)
{
    const size_t colon = text.find(':');
    // Set before parsing, so "35" alone means the first pack of kind 35.
    out.nth = 1;
    return ParseNumber(text.substr(0, colon), 0, 255, out.kind)
           && (colon == std::string::npos || ParseNumber(text.substr(colon + 1), 1, 1000000000, out.nth));
}

std::string FaultStartExpected()
{
    return "KIND[:N], a pack kind 0..255 and its N-th pack, N 1..1000000000";
}

std::string FaultStartUsage()
{
    return "  --faults-from=KIND[:N]\n"
           "                        hold every fault back until the N-th pack (default\n"
           "                        the first) of kind KIND (0..255; e.g. 35 upgrade mode,\n"
           "                        26 flash data) comes to the cards: until then every\n"
           "                        frame is taken and answered as without faults (the\n"
           "                        rates and --double, --late, --drop, --corrupt and\n"
           "                        --silent-from wait, and the rates draw nothing;\n"
           "                        --silent-after looks for its pack from then on);\n"
           "                        that pack is the first frame the faults strike, and\n"
           "                        every frame after it meets them\n";
}

bool CFaultStart::Arrived(int kind, uint64_t frame)
{
    // Once begun, or without --faults-from, nothing is counted and the starting frame stays fixed.
    if (Striking())
        return true;
    // Only a matching kind raises m_seen: with "35:2" the second pack of kind 35 begins the
    // faults. Frame 0 is stored as 1, since 0 in m_beganAt means "not begun".
    if (kind == m_start.kind && ++m_seen >= m_start.nth)
        m_beganAt = frame > 0 ? frame : 1;
    return Striking();
}

} // namespace cardsim
