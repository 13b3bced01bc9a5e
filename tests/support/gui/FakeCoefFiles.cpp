// The coefficient-file probes and writes of the receiving-card operation
// fake (declared in FakeControls.h).
#include "support/gui/FakeControls.h"

#include <chrono>
#include <thread>

namespace tqtest {

void CFakeRcvOpControl::SetCoefFile(const QString& path, int32_t kind, const QString& serial)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // This replaces the whole record, including any area set before. For a file with both,
    // SetCoefFile has to come before SetCoefFileArea.
    m_coefFiles[path] = SCoefFile{kind, serial};
}

void CFakeRcvOpControl::SetCoefFileArea(const QString& path, int32_t result, int32_t width, int32_t height)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // An unknown path gets a new record here, so the type query then answers that record's kind
    // and no longer 255.
    SCoefFile& file = m_coefFiles[path];
    file.areaResult = result;
    file.width = width;
    file.height = height;
}

void CFakeRcvOpControl::SetCoefWriteResult(int32_t port, int32_t card, int32_t result)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The result is tied to one card and outranks the general coefWriteResult for it.
    m_coefResults[{port, card}] = result;
}

int CFakeRcvOpControl::HeaderReads() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_headerReads;
}

void CFakeRcvOpControl::ClearHeaderReads()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_headerReads = 0;
}

std::vector<CFakeRcvOpControl::SCoefWrite> CFakeRcvOpControl::CoefWrites() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_coefWrites;
}

void CFakeRcvOpControl::ClearCoefWrites()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_coefWrites.clear();
}

int32_t CFakeRcvOpControl::GetCoefFileType(const QString& path)
{
    Record("GetCoefFileType");
    std::lock_guard<std::mutex> lock(m_mutex);
    // Type and serial queries both count as header reads, even for an unknown path; the area query
    // does not count.
    ++m_headerReads;
    const auto file = m_coefFiles.find(path);
    return file == m_coefFiles.end() ? 255 : file->second.kind;
}

QString CFakeRcvOpControl::GetCoefFileSN(const QString& path)
{
    Record("GetCoefFileSN");
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_headerReads;
    const auto file = m_coefFiles.find(path);
    return file == m_coefFiles.end() ? QString() : file->second.serial;
}

int32_t CFakeRcvOpControl::GetCoefFileArea(const QString& path, bool, int32_t& width, int32_t& height)
{
    Record("GetCoefFileArea");
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto file = m_coefFiles.find(path);
    if (file == m_coefFiles.end())
        return int32_t(0xE0830011u);
    // For a known file the sizes are filled in whatever areaResult says. An unknown path returns a
    // negative code, since the constant is above the int32_t range, and leaves both sizes alone.
    width = file->second.width;
    height = file->second.height;
    return file->second.areaResult;
}

// Both coefficient writes end here. The write is listed whether it succeeds or not, and the result
// is the card's scripted one if present, otherwise the general one.
int32_t CFakeRcvOpControl::CoefWrite(SCoefWrite write)
{
    // The delay runs before the lock is taken, so other calls aren't held up, and writes from
    // several threads are listed in the order they finish waiting.
    if (coefWriteMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(coefWriteMs.load()));
    std::lock_guard<std::mutex> lock(m_mutex);
    // The lookup reads the card from write, so it must come before the move below.
    const auto scripted = m_coefResults.find({write.card.sPortMask.globalPortIndex, write.card.index});
    m_coefWrites.push_back(std::move(write));
    return scripted == m_coefResults.end() ? coefWriteResult.load() : scripted->second;
}

int32_t CFakeRcvOpControl::WriteCabinetCaliCoef(const SRcvCardKey& card, uint64_t cardSize, const QString& source,
                                                const SCaliCoefFileOption& option, double progressSpan)
{
    Record("WriteCabinetCaliCoef");
    // The module flag keeps its default here; the module variant sets it, which lets a test tell
    // the two kinds apart in one list.
    SCoefWrite write;
    write.card = card;
    write.cardSize = cardSize;
    write.source = source;
    write.option = option;
    write.progressStep = progressSpan;
    return CoefWrite(std::move(write));
}

int32_t CFakeRcvOpControl::WriteModuleCaliCoef(const SRcvCardKey& card, uint64_t cardSize,
                                               const QList<SModuleCoefFile>& modules,
                                               const SCaliCoefFileOption& option, double progressSpan)
{
    Record("WriteModuleCaliCoef");
    SCoefWrite write;
    // A module write carries a list of files in modules, where the cabinet write has a single
    // source path.
    write.module = true;
    write.card = card;
    write.cardSize = cardSize;
    write.modules = modules;
    write.option = option;
    write.progressStep = progressSpan;
    return CoefWrite(std::move(write));
}

} // namespace tqtest
