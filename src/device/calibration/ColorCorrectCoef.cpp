// The coefficient object base: gamma tables, progress and the answers of the
// operations a class does not offer.
#include "TQHVNDevice/ColorCorrectCoef.h"

#include "TQHVNDevice/Gamma.h"
#include "tqcommon/ResultCodes.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// The gamma tables every object starts with (exponent 2.8), worked out once
// per process: each object takes a copy of its own, as it may load its
// secondary tables over them.
struct SStartGamma {
    // Ready-made CGamma for exponent 2.8. The object constructor copies it, so building an object
    // runs no pow calls.
    CGamma gamma;
    // Entry i is (i / 255) ^ 2.8, so it climbs from 0 at level 0 to 1 at level 255.
    float lut[CGamma::kLevels];
    // Indexed by a linear value scaled by 65536, with the nearest level as the entry.
    // CGamma::InverseIndex uses the same scale and turns 1.0 into index 65536.
    int32_t inverseLut[CGamma::kInverseSize];

    // Uses the same steps and the same float and double conversions as CGamma::BuildForward and
    // BuildInverse. A change to one side must be made on the other too, or the working tables and
    // the CGamma copy will disagree.
    SStartGamma()
    {
        // The float constant is widened on purpose of matching CGamma, which stores its exponent
        // as a float. A plain double 2.8 is a slightly different number and could change the last
        // bits of an entry.
        const double g = double(2.8f);
        // The division happens in float and only the result is widened, as in
        // CGamma::BuildInverse.
        const double e = double(1.0f / 2.8f);
        for (int32_t i = 0; i < CGamma::kLevels; ++i)
            lut[i] = static_cast<float>(std::pow(i / 255.0, g));
        for (int32_t i = 0; i < CGamma::kInverseSize; ++i) {
            // Narrowed to float before rounding, again to match CGamma. For i = 32768 the power is
            // about 0.7807, times 255 gives about 199.08, and the entry becomes 199.
            const float scaled = static_cast<float>(std::pow(i / 65536.0, e) * 255.0);
            inverseLut[i] = static_cast<int32_t>(std::round(scaled));
        }
        // Fills only the first table pair of the CGamma. Its second pair is left for
        // LoadSecondaryGamma.
        gamma.SetExponent(2.8f);
    }
};

const SStartGamma& StartGamma()
{
    // A function-local static is built on the first call, and the language makes simultaneous
    // first calls wait for that one construction. The tables are const afterwards, so they can be
    // read without a lock.
    static const SStartGamma tables;
    return tables;
}

} // namespace

CColorCorrectCoef::CColorCorrectCoef()
    : m_pGamma(new CGamma(StartGamma().gamma)),
      m_pGammaLut(new float[CGamma::kLevels]),
      m_pInvGammaLut(new int32_t[CGamma::kInverseSize])
{
    // Must run before anything reads the tables, because new float[] and new int32_t[] leave their
    // elements uninitialised.
    BuildGammaLuts();
}

CColorCorrectCoef::~CColorCorrectCoef() = default;

// Puts both working tables back to the 2.8 start curve. It changes neither m_pGamma nor
// m_bSecondaryGammaLoaded, so a secondary curve already handed over stays in use there.
void CColorCorrectCoef::BuildGammaLuts()
{
    const SStartGamma& start = StartGamma();
    std::copy(std::begin(start.lut), std::end(start.lut), m_pGammaLut.get());
    std::copy(std::begin(start.inverseLut), std::end(start.inverseLut), m_pInvGammaLut.get());
}

// Derives the inverse table from whatever m_pGammaLut holds at the time, then passes both tables
// to m_pGamma. The forward table must be in its final state before the call, and it must rise from
// level to level for the interval search to find the nearest one.
void CColorCorrectCoef::LoadSecondaryGamma()
{
    const float* lut = m_pGammaLut.get();
    for (int32_t i = 0; i < CGamma::kInverseSize; ++i) {
        const float a = static_cast<float>(i) / 65536.0f;
        // Result for a value that no interval holds, such as one above the last forward entry: the
        // highest level.
        int32_t entry = CGamma::kLevels - 1;
        for (int32_t j = 0; j < CGamma::kLevels - 1; ++j) {
            // Both ends are included, so a value equal to a table entry cannot fall between two
            // intervals. The first match ends the search.
            if (lut[j] <= a && a <= lut[j + 1]) {
                // Picks the nearer of the two levels by linear distance, and a tie goes to the
                // upper one. With the start curve, i = 1 gives a = 0.0000153, between level 4
                // (about 0.0000089) and level 5 (about 0.0000166). Their midpoint is about
                // 0.0000127, so the entry is 5.
                entry = a >= (lut[j] + lut[j + 1]) * 0.5f ? j + 1 : j;
                break;
            }
        }
        m_pInvGammaLut[i] = entry;
    }
    // CGamma copies the elements, so later edits of the two arrays do not reach it until this
    // method runs again. The result can be ignored because LoadSecondary fails only on a null
    // pointer, and the constructor has allocated both tables.
    m_pGamma->LoadSecondary(m_pGammaLut.get(), m_pInvGammaLut.get());
    m_bSecondaryGammaLoaded = true;
}

// Copies the sink and the two ids out of the structure, which need not outlive the call.
void CColorCorrectCoef::SetProgress(const SProgressRange* progress)
{
    // Null keeps the earlier sink. To switch reporting off, pass a structure whose pSink is null,
    // which makes ReportProgress return at once.
    if (!progress)
        return;
    m_pProgressSink = progress->pSink;
    // The ids are stored as signed values and cast back in ReportProgress, which gives the sink
    // the original 32 bits.
    m_progressId = static_cast<int32_t>(progress->id1);
    m_progressSubId = static_cast<int32_t>(progress->id2);
}

// Returns 0 when work may go on and E_COEF_CANCELLED when it should stop. Nothing is aborted here:
// the calling loop has to test the result and leave by itself.
int32_t CColorCorrectCoef::ReportProgress(float progress, bool checkCancel)
{
    if (!m_pProgressSink)
        return 0;
    const uint32_t id = static_cast<uint32_t>(m_progressId);
    const uint32_t subId = static_cast<uint32_t>(m_progressSubId);
    // The sink is asked about cancelling only if checkCancel is set, so a caller can report from a
    // place where it could not stop.
    if (checkCancel && m_pProgressSink->IsCoefCancelled(id, subId, 0)) {
        // The sink hears of the end with E_FAIL, while the caller gets the more exact cancel code.
        // No progress call follows, so the finish is the last message sent from here.
        m_pProgressSink->OnFinished(id, subId, E_FAIL, 0, 0);
        return hvn::E_COEF_CANCELLED;
    }
    m_pProgressSink->OnProgress(id, subId, progress, 0);
    return 0;
}

// Answers of the operations a class does not offer.

int32_t CColorCorrectCoef::SetSize(int32_t, int32_t) { return E_FAIL; }
// Width, height and tile counts are all 0, which agrees with SetSize failing: the base has no
// coefficient area, and a loop over these bounds does nothing.
int32_t CColorCorrectCoef::GetWidth() { return 0; }
int32_t CColorCorrectCoef::GetHeight() { return 0; }
uint32_t CColorCorrectCoef::GetTileCount() { return 0; }
uint32_t CColorCorrectCoef::GetRectTileCount(const SRect&) { return 0; }
// Ignored without a sign, as there is no return value to report through.
void CColorCorrectCoef::SetLargeMemory(bool) {}
// Here false means failure, whereas the int32_t methods use 0 for success. The two kinds of result
// must not be tested the same way.
bool CColorCorrectCoef::SetCoefValue(int32_t, int32_t, int32_t, float, int32_t) { return false; }
bool CColorCorrectCoef::SetRectCoefValue(int32_t, int32_t, int32_t, int32_t, int32_t, float, int32_t, SProgressRange*)
{
    return false;
}
// The source pointer is not read in these setters, so the answer is the same for any arguments.
int32_t CColorCorrectCoef::FillBrightCoef(int32_t, int32_t, int32_t, int32_t, const S3WordCoef*) { return E_FAIL; }
int32_t CColorCorrectCoef::SetBrightCoefData(int32_t, int32_t, int32_t, int32_t, const S3WordCoef*) { return E_FAIL; }
int32_t CColorCorrectCoef::SetBrightCoef(int32_t, int32_t, int32_t, int32_t, const float*) { return E_FAIL; }
int32_t CColorCorrectCoef::SetPixelBrightCoefData(int32_t, int32_t, const S3WordCoef*) { return E_FAIL; }
// The progress range is ignored too: its sink gets neither a progress nor a finish call, and the
// caller learns the outcome from the result alone.
int32_t CColorCorrectCoef::FillChromaCoef(int32_t, int32_t, int32_t, int32_t, const S9WordCoef*, SProgressRange*)
{
    return E_FAIL;
}
int32_t CColorCorrectCoef::SetChromaCoefData(int32_t, int32_t, int32_t, int32_t, const S9WordCoef*) { return E_FAIL; }
int32_t CColorCorrectCoef::SetCoef(int32_t, int32_t, int32_t, int32_t, const float*) { return E_FAIL; }
int32_t CColorCorrectCoef::SetPixelCoefData(int32_t, int32_t, const S9WordCoef*) { return E_FAIL; }
int32_t CColorCorrectCoef::SetCoefFromBytes(int32_t, int32_t, int32_t, int32_t, const uint8_t*) { return E_FAIL; }
int32_t CColorCorrectCoef::ScaleCoef(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                     const float*)
{
    return E_FAIL;
}
// Returned by value with no error sign, so a caller cannot tell this answer from a stored
// coefficient that happens to be neutral.
S3WordCoef CColorCorrectCoef::GetPixelBrightCoefData(int32_t, int32_t) { return kNeutral3WordCoef; }
// The output array is left as it was. Callers must check the result before they read it.
int32_t CColorCorrectCoef::GetBrightCoefData(int32_t, int32_t, int32_t, int32_t, S3WordCoef*) { return E_FAIL; }
// Zero is also a possible value, so it does not prove that the read failed. GetRectCoefValue
// reports failure through its result instead.
float CColorCorrectCoef::GetCoefValue(int32_t, int32_t, int32_t) { return 0.0f; }
int32_t CColorCorrectCoef::GetRectCoefValue(int32_t, int32_t, int32_t, int32_t, int32_t, float*) { return E_FAIL; }
S9WordCoef CColorCorrectCoef::GetPixelChromaCoefData(int32_t, int32_t) { return kNeutral9WordCoef; }
int32_t CColorCorrectCoef::GetChromaCoefData(int32_t, int32_t, int32_t, int32_t, S9WordCoef*) { return E_FAIL; }
int32_t CColorCorrectCoef::CopyRect(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { return E_FAIL; }
int32_t CColorCorrectCoef::CopyRectRightToLeft(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { return E_FAIL; }
int32_t CColorCorrectCoef::CopyRectBottomUp(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { return E_FAIL; }
// Neither buffer copy touches the CCaliBuf, whose contents stay as the caller left them.
int32_t CColorCorrectCoef::CopyCoefTo(CCaliBuf*) { return E_FAIL; }
int32_t CColorCorrectCoef::CopyCoefFrom(CCaliBuf*) { return E_FAIL; }

// No file is opened or created, so a file already at that path survives the failed call. The
// exports below behave the same way.
int32_t CColorCorrectCoef::SaveWholeCoefFile(const char*) { return E_FAIL; }
int32_t CColorCorrectCoef::SaveCoefFile(const char*, const SRect*, const uint8_t*, int32_t) { return E_FAIL; }

int32_t CColorCorrectCoef::Export9fCoefFile(const char*, const CMassiveBuf*) { return E_FAIL; }
int32_t CColorCorrectCoef::Export3fCoefFile(const char*, const CMassiveBuf*) { return E_FAIL; }
int32_t CColorCorrectCoef::Export9fCoefFileRect(const char*, const SRect*) { return E_FAIL; }
int32_t CColorCorrectCoef::Export3fCoefFileRect(const char*, const SRect*) { return E_FAIL; }
int32_t CColorCorrectCoef::Export9BCoefFile(const char*, const CMassiveBuf*) { return E_FAIL; }
int32_t CColorCorrectCoef::Export3BCoefFile(const char*, const CMassiveBuf*) { return E_FAIL; }
int32_t CColorCorrectCoef::Export9BCoefFileRect(const char*, const SRect*) { return E_FAIL; }
int32_t CColorCorrectCoef::Export3BCoefFileRect(const char*, const SRect*) { return E_FAIL; }
int32_t CColorCorrectCoef::Export9fCoefFileRectEx(const char*, const SRect*, int32_t) { return E_FAIL; }
int32_t CColorCorrectCoef::Export9BCoefFileRectEx(const char*, const SRect*, int32_t) { return E_FAIL; }
int32_t CColorCorrectCoef::Export3fCoefFileRectEx(const char*, const SRect*, int32_t) { return E_FAIL; }
int32_t CColorCorrectCoef::Export3BCoefFileRectEx(const char*, const SRect*, int32_t) { return E_FAIL; }
int32_t CColorCorrectCoef::ExportTextCoefFile(const char*, const CMassiveBuf*) { return E_FAIL; }
int32_t CColorCorrectCoef::ExportTextCoefFileEx(const SProgressRange*, const char*, const CMassiveBuf*)
{
    return E_FAIL;
}

int32_t CColorCorrectCoef::LoadWholeCoefFile(const char*) { return E_FAIL; }
// The rectangle is not written, so it cannot be used as the loaded area after this failure.
int32_t CColorCorrectCoef::LoadCoefFile(const char*, SRect*, int32_t) { return E_FAIL; }
int32_t CColorCorrectCoef::Import9BCoefFile(const char*) { return E_FAIL; }
int32_t CColorCorrectCoef::Import3BCoefFile(const char*) { return E_FAIL; }
int32_t CColorCorrectCoef::Import9fCoefFile(const char*) { return E_FAIL; }
int32_t CColorCorrectCoef::Import3fCoefFile(const char*) { return E_FAIL; }
int32_t CColorCorrectCoef::Import3fCoefFileEx(const char*, SProgressRange*) { return E_FAIL; }
int32_t CColorCorrectCoef::Import9fCoefFileEx(const char*, SProgressRange*) { return E_FAIL; }
// The two output integers keep their earlier values.
int32_t CColorCorrectCoef::ImportTextCoefFile(const char*, int32_t, int32_t, int32_t*, int32_t*, bool) { return E_FAIL; }
int32_t CColorCorrectCoef::ImportBareTextCoefFile(const char*, int32_t, int32_t, int32_t*, int32_t*, bool)
{
    return E_FAIL;
}
int32_t CColorCorrectCoef::ImportTextCoefFileEx(SProgressRange*, const char*, int32_t, int32_t, int32_t*, int32_t*,
                                                bool)
{
    return E_FAIL;
}
int32_t CColorCorrectCoef::LoadFrom9BCoefFile(const char*, SRect*, bool, bool, bool, bool, bool, bool, bool, bool, bool,
                                              bool)
{
    return E_FAIL;
}
int32_t CColorCorrectCoef::LoadFrom3fCoefFile(const char*, SRect*, bool, bool, bool, bool) { return E_FAIL; }
int32_t CColorCorrectCoef::LoadFrom9fCoefFile(const char*, SRect*, bool, bool, bool, bool, bool, bool, bool, bool, bool,
                                              bool)
{
    return E_FAIL;
}
int32_t CColorCorrectCoef::LoadFrom3BCoefFile(const char*, SRect*, bool, bool, bool, bool) { return E_FAIL; }
int32_t CColorCorrectCoef::LoadFromTextCoefFile(const char*, SRect*, bool, bool, bool, bool, bool, bool, bool, bool,
                                                bool, bool)
{
    return E_FAIL;
}
int32_t CColorCorrectCoef::LoadFromBareTextCoefFile(const char*, SRect*, bool, bool, bool, bool, bool, bool, bool, bool,
                                                    bool, bool)
{
    return E_FAIL;
}

// The size outputs are not set to 0 on failure. A caller that skips the result check would go on
// with whatever its variables held.
int32_t CColorCorrectCoef::GetSizeFrom3fCoefFile(const char*, int32_t*, int32_t*) { return E_FAIL; }
int32_t CColorCorrectCoef::GetSizeFrom9fCoefFile(const char*, int32_t*, int32_t*) { return E_FAIL; }
int32_t CColorCorrectCoef::GetSizeFrom9BCoefFile(const char*, int32_t*, int32_t*) { return E_FAIL; }
int32_t CColorCorrectCoef::GetSizeFrom3BCoefFile(const char*, int32_t*, int32_t*) { return E_FAIL; }
// The vector is neither cleared nor filled, so old entries stay in it.
int32_t CColorCorrectCoef::GetSizeFromBrightCoefSetFile(const char*, int32_t*, int32_t*, std::vector<uint32_t>*)
{
    return E_FAIL;
}
int32_t CColorCorrectCoef::GetSizeFromChromaCoefSetFile(const char*, int32_t*, int32_t*, std::vector<uint32_t>*)
{
    return E_FAIL;
}

int32_t CColorCorrectCoef::GetChannelImage(int32_t, float*, int32_t, int32_t, int32_t, int32_t) { return E_FAIL; }
int32_t CColorCorrectCoef::AdjustByMask(const uint8_t*, const SCoefMask*) { return E_FAIL; }
// Gradient operations answer with E_CHIP_UNSUPPORTED instead of E_FAIL, here and in
// RenderGradientPreview. A class that overrides neither gives the same answer for applying and for
// previewing.
int32_t CColorCorrectCoef::ApplyGradient(CGradientCoef*) { return hvn::E_CHIP_UNSUPPORTED; }
int32_t CColorCorrectCoef::ApplyColorMatrix(int32_t, int32_t, int32_t, int32_t, const float*, SProgressRange*)
{
    return E_FAIL;
}

// Neither of the two buffers is drawn to, so the caller's image stays as it was.
int32_t CColorCorrectCoef::RenderPreview(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, void*, void*,
                                         int32_t, int32_t, bool, bool)
{
    return E_FAIL;
}
int32_t CColorCorrectCoef::RenderMaskPreview(const SCoefMask*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                             int32_t, void*, void*, int32_t, int32_t, bool, bool, bool)
{
    return E_FAIL;
}
int32_t CColorCorrectCoef::RenderGradientPreview(CGradientCoef*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                                 int32_t, void*, void*, int32_t, int32_t, bool, bool)
{
    return hvn::E_CHIP_UNSUPPORTED;
}

int32_t CColorCorrectCoef::SaveCoefSetFile(const char*, const std::vector<int32_t>&,
                                           const std::vector<CColorCorrectCoef*>&)
{
    return E_FAIL;
}
int32_t CColorCorrectCoef::SaveCoefSetFileRect(const char*, const std::vector<int32_t>&,
                                               const std::vector<CColorCorrectCoef*>&, const SRect*)
{
    return E_FAIL;
}
// The other coefficient objects in the list are not touched, so a failed call leaves no partly
// loaded set.
int32_t CColorCorrectCoef::LoadCoefSetFile(const char*, std::vector<uint32_t>*, const std::vector<CColorCorrectCoef*>&,
                                           const SCoefPoint*)
{
    return E_FAIL;
}
int32_t CColorCorrectCoef::LoadCoefSetPart(const char*, int32_t, const SCoefPoint*) { return E_FAIL; }

int32_t CColorCorrectCoef::FillVirtualBrightCoef(int32_t, int32_t, int32_t, int32_t, S4WordCoef) { return E_FAIL; }
int32_t CColorCorrectCoef::SetVirtualBrightCoefData(int32_t, int32_t, int32_t, int32_t, const S4WordCoef*)
{
    return E_FAIL;
}
int32_t CColorCorrectCoef::SetPixelVirtualBrightCoefData(int32_t, int32_t, S4WordCoef) { return E_FAIL; }
int32_t CColorCorrectCoef::FillVirtualChromaCoef(int32_t, int32_t, int32_t, int32_t, const S12WordCoef*,
                                                 SProgressRange*)
{
    return E_FAIL;
}
int32_t CColorCorrectCoef::SetVirtualChromaCoefData(int32_t, int32_t, int32_t, int32_t, const S12WordCoef*)
{
    return E_FAIL;
}
int32_t CColorCorrectCoef::SetPixelVirtualChromaCoefData(int32_t, int32_t, const S12WordCoef*) { return E_FAIL; }
// All 64 bits set, returned as a plain integer, unlike the neutral constants of the other pixel
// getters.
uint64_t CColorCorrectCoef::GetPixelVirtualBrightCoefData(int32_t, int32_t) { return ~uint64_t(0); }
int32_t CColorCorrectCoef::GetVirtualBrightCoefData(int32_t, int32_t, int32_t, int32_t, S4WordCoef*) { return E_FAIL; }
S12WordCoef CColorCorrectCoef::GetPixelVirtualChromaCoefData(int32_t, int32_t)
{
    return kNeutral12WordCoef;
}
int32_t CColorCorrectCoef::GetVirtualChromaCoefData(int32_t, int32_t, int32_t, int32_t, S12WordCoef*) { return E_FAIL; }
int32_t CColorCorrectCoef::GetSizeFromVirtualBrightCoefFile(const char*, int32_t*, int32_t*) { return E_FAIL; }
int32_t CColorCorrectCoef::GetSizeFromVirtualChromaCoefFile(const char*, int32_t*, int32_t*) { return E_FAIL; }
