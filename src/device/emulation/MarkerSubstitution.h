#pragma once
// Copies the emulation template line by line with its markers replaced.
// A line ends at LF; a CR right before the LF belongs to the line end.
// In each line every marker, in the marker order, has its first occurrence
// replaced by its text, as if the line were edited marker after marker
// (a text that joins the pieces around it into a later marker lets that
// marker match). Each line is written with a single LF.
#include "emulation/EmulationTexts.h"

#include <ostream>
#include <string>
#include <string_view>

namespace emulation {

class CMarkerSubstitution {
public:
    // The texts are borrowed for the object's life.
    explicit CMarkerSubstitution(const SEmulationTexts& texts);

    void WriteTemplate(std::string_view text, std::ostream& out);
    void WriteLine(std::string_view line, std::ostream& out);

private:
    const SEmulationTexts& m_texts;
    // Texts that no marker can match into, out of or across: they are held
    // as one place-holder byte while the line is edited, and written only
    // at the end, so a later marker never searches a generated frame.
    bool m_sealed[kMarkerCount];
    std::string m_work;
};

// The template's whole result in memory.
std::string SubstituteTemplate(std::string_view text, const SEmulationTexts& texts);

} // namespace emulation
