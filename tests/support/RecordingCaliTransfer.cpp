/*
 * Turns calls into log entries without doing any calibration work. Apart from Reset, a transfer
 * method packs its arguments into integers and passes them to Note, which adds the entry to the
 * shared log, runs the hook and returns the result set in the log. Nothing is written through the
 * buffers or output pointers. The log's methods each take its mutex for their own short step, so
 * transfers on several threads can share it. The scope at the end hands CReceiverOP a factory that
 * gives each new transfer the same log.
 */
#include "support/RecordingCaliTransfer.h"

#include "receiver/ReceiverOP.h"

#include <utility>

namespace tqtest {

void CCaliCallLog::Add(SCaliCall call)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.push_back(std::move(call));
}

std::vector<SCaliCall> CCaliCallLog::Calls() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The copy is made under the lock, so the caller can go through it while other threads add
    // calls.
    return m_calls;
}

void CCaliCallLog::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Only the calls go; the made and reset counts, the set result and the hook stay as they were.
    m_calls.clear();
}

int CCaliCallLog::Made() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_made;
}

int CCaliCallLog::Resets() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_resets;
}

void CCaliCallLog::CountMade()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_made;
}

void CCaliCallLog::CountReset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_resets;
}

void CCaliCallLog::SetResult(int32_t result)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Stays in force for later calls until it is set again.
    m_result = result;
}

int32_t CCaliCallLog::Result() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_result;
}

CRecordingCaliTransfer::CRecordingCaliTransfer(std::shared_ptr<CCaliCallLog> log) : m_log(std::move(log))
{
    // Goes through the member because the parameter has been moved from and is empty by now.
    m_log->CountMade();
}

// The callers pass __func__, so an entry carries the method's own name, such as SetCoefOrigin.
// Renaming a method changes what the tests must expect.
int32_t CRecordingCaliTransfer::Note(const char* name, std::vector<int64_t> args)
{
    // Logged before the hook runs, so while a hook holds the call, another thread can already see
    // it in the log.
    m_log->Add({name, std::move(args)});
    // The mutex is free here, so the hook may use the log's own methods without a deadlock. onCall
    // itself is read without the lock; set it before calls begin.
    if (m_log->onCall)
        m_log->onCall(name);
    // Read after the hook, so a SetResult made inside the hook decides the answer of this same
    // call.
    return m_log->Result();
}

void CRecordingCaliTransfer::Reset()
{
    // Only counted: a reset does not appear in Calls and does not run the hook.
    m_log->CountReset();
}

int32_t CRecordingCaliTransfer::AttachBrightCoef(int32_t senderIndex, CColorCorrectCoef* coef)
{
    return Note(__func__, {senderIndex, Arg(coef)});
}

int32_t CRecordingCaliTransfer::SetCoefOrigin(int32_t x, int32_t y)
{
    return Note(__func__, {x, y});
}

int32_t CRecordingCaliTransfer::SetUseCoefOrigin(bool use)
{
    return Note(__func__, {use ? 1 : 0});
}

int32_t CRecordingCaliTransfer::SetTransferOption(uint8_t option)
{
    return Note(__func__, {option});
}

int32_t CRecordingCaliTransfer::SetSenderIndex(int32_t senderIndex)
{
    return Note(__func__, {senderIndex});
}

int32_t CRecordingCaliTransfer::CaliInit(int32_t width, int32_t height, int32_t senderIndex, bool chroma, bool virtualPixel)
{
    // The booleans become 0 or 1: CaliInit(128, 64, 0, true, false) logs {128, 64, 0, 1, 0}.
    return Note(__func__, {width, height, senderIndex, chroma, virtualPixel});
}

int32_t CRecordingCaliTransfer::SetCaliCoefRegion(const void* coef, int32_t x, int32_t y, int32_t width, int32_t height)
{
    return Note(__func__, {Arg(coef), x, y, width, height});
}

int32_t CRecordingCaliTransfer::SetVirtualCaliCoefRegion(const void* coef, int32_t x, int32_t y, int32_t width, int32_t height)
{
    return Note(__func__, {Arg(coef), x, y, width, height});
}

int32_t CRecordingCaliTransfer::CaliGetSizeFromCoefFile(const char* path, int32_t* width, int32_t* height, uint8_t chroma)
{
    // The caller's width and height keep their values even when the result is 0, since only their
    // addresses are logged. The path is an address too: the same text in another buffer gives a
    // different entry.
    return Note(__func__, {Arg(path), Arg(width), Arg(height), chroma});
}

int32_t CRecordingCaliTransfer::CaliLoadCoefFromFile(void* buffer, int32_t width, int32_t height, uint8_t chroma, const char* path)
{
    // No file is opened and the buffer stays as it was, whatever result is returned.
    return Note(__func__, {Arg(buffer), width, height, chroma, Arg(path)});
}

int32_t CRecordingCaliTransfer::CaliSaveCoefToFile(const void* buffer, int32_t bufferWidth, int32_t bufferHeight, int32_t x, int32_t y, int32_t width, int32_t height, uint8_t chroma, const char* path)
{
    return Note(__func__, {Arg(buffer), bufferWidth, bufferHeight, x, y, width, height, chroma, Arg(path)});
}

int32_t CRecordingCaliTransfer::CaliGetSizeFromVirtualCoefFile(const char* path, int32_t* width, int32_t* height, uint8_t chroma)
{
    return Note(__func__, {Arg(path), Arg(width), Arg(height), chroma});
}

int32_t CRecordingCaliTransfer::CaliLoadVirtualChromaCoefFromFile(void* buffer, int32_t width, int32_t height, const char* path)
{
    return Note(__func__, {Arg(buffer), width, height, Arg(path)});
}

int32_t CRecordingCaliTransfer::CaliLoadVirtualBrightCoefFromFile(void* buffer, int32_t width, int32_t height, const char* path)
{
    return Note(__func__, {Arg(buffer), width, height, Arg(path)});
}

int32_t CRecordingCaliTransfer::CaliSaveVirtualChromaCoefToFile(const void* buffer, int32_t bufferWidth, int32_t bufferHeight, int32_t x, int32_t y, int32_t width, int32_t height, const char* path)
{
    return Note(__func__, {Arg(buffer), bufferWidth, bufferHeight, x, y, width, height, Arg(path)});
}

int32_t CRecordingCaliTransfer::CaliSaveVirtualBrightCoefToFile(const void* buffer, int32_t bufferWidth, int32_t bufferHeight, int32_t x, int32_t y, int32_t width, int32_t height, const char* path)
{
    return Note(__func__, {Arg(buffer), bufferWidth, bufferHeight, x, y, width, height, Arg(path)});
}

int32_t CRecordingCaliTransfer::RunCaliCoefTransfer(SProgressRange* range, int32_t count, const int32_t* ports, const int32_t* cards, uint8_t o1, uint8_t o2, uint8_t o3, uint8_t o4)
{
    // The arrays are not walked, so count may be any number. An expected entry needs the very
    // pointers the transfer was given, not arrays with equal contents.
    return Note(__func__, {Arg(range), count, Arg(ports), Arg(cards), o1, o2, o3, o4});
}

int32_t CRecordingCaliTransfer::SendOrSaveCaliCoefByRcv(SProgressRange* range, int32_t port, int32_t card, uint8_t o1, uint8_t o2, uint8_t o3)
{
    return Note(__func__, {Arg(range), port, card, o1, o2, o3});
}

int32_t CRecordingCaliTransfer::SendOrSaveCaliCoefByRcvEx(SProgressRange* range, uint8_t option, uint8_t port, uint16_t card, uint8_t o1, uint8_t o2)
{
    // The port arrives as 8 bits and the card as 16, so a wider value is cut before it is logged:
    // a port of 300 shows as 44.
    return Note(__func__, {Arg(range), option, port, card, o1, o2});
}

int32_t CRecordingCaliTransfer::SendOrSaveCaliCoefByList(SProgressRange* range, int32_t count, const int32_t* ports, const int32_t* cards, const uint16_t* values, uint8_t o1, uint8_t o2, uint8_t o3)
{
    return Note(__func__, {Arg(range), count, Arg(ports), Arg(cards), Arg(values), o1, o2, o3});
}

int32_t CRecordingCaliTransfer::SendOrSaveCaliCoefByList2(SProgressRange* range, int32_t count, const int32_t* ports, const int32_t* cards, const uint16_t* values, uint8_t o1, uint8_t o2, uint8_t o3)
{
    // Logs the same argument list as SendOrSaveCaliCoefByList; the name alone tells the two apart.
    return Note(__func__, {Arg(range), count, Arg(ports), Arg(cards), Arg(values), o1, o2, o3});
}

int32_t CRecordingCaliTransfer::SendOrSaveModuleCaliCoef(SProgressRange* range, int32_t port, int32_t card, uint8_t o1, uint8_t o2, uint8_t o3)
{
    return Note(__func__, {Arg(range), port, card, o1, o2, o3});
}

int32_t CRecordingCaliTransfer::ReadbackCaliCoef(SProgressRange* range, uint8_t option, int32_t port, int32_t card, void* target, uint8_t o1, uint8_t o2, uint8_t o3)
{
    // The target is not filled. A test that needs data there must write it itself, for example
    // from the hook.
    return Note(__func__, {Arg(range), option, port, card, Arg(target), o1, o2, o3});
}

int32_t CRecordingCaliTransfer::ReadbackCaliCoefEx(SProgressRange* range, int32_t port, int32_t card, void* target, uint8_t o1, uint8_t o2)
{
    return Note(__func__, {Arg(range), port, card, Arg(target), o1, o2});
}

int32_t CRecordingCaliTransfer::ReadbackCaliCoefByList(SProgressRange* range, uint8_t option, int32_t port, int32_t card, uint16_t value, void* target)
{
    return Note(__func__, {Arg(range), option, port, card, value, Arg(target)});
}

int32_t CRecordingCaliTransfer::ReadbackCaliCoefByList2(SProgressRange* range, int32_t port, int32_t card, uint16_t value, void* target, uint8_t o1, uint8_t o2)
{
    return Note(__func__, {Arg(range), port, card, value, Arg(target), o1, o2});
}

int32_t CRecordingCaliTransfer::ReadbackModuleCaliCoef(SProgressRange* range, uint8_t option, int32_t port, int32_t card, void* target, uint8_t o1, uint8_t o2)
{
    return Note(__func__, {Arg(range), option, port, card, Arg(target), o1, o2});
}

int32_t CRecordingCaliTransfer::WritePicture(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SPictureSaveParam& param)
{
    // Logs where the caller's object lies, not its contents, so the entry cannot show what the
    // fields were at the time of the call.
    return Note(__func__, {scIndex, portIndex, rcvIndex, Arg(&param)});
}

CScopedRecordingCali::CScopedRecordingCali() : m_log(std::make_shared<CCaliCallLog>())
{
    // The lambda captures this local copy and not the scope object, so the factory and its
    // transfers never point back to a scope that is gone.
    std::shared_ptr<CCaliCallLog> log = m_log;
    // The operations object handed to the factory is ignored. Entries from several such objects
    // land in one log with nothing to tell them apart.
    CReceiverOP::SetCaliTransferFactory(
        [log](CReceiverOP&) { return std::make_unique<CRecordingCaliTransfer>(log); });
}

CScopedRecordingCali::~CScopedRecordingCali()
{
    // Sets an empty factory and does not bring back one that was installed before this scope.
    CReceiverOP::SetCaliTransferFactory({});
}

} // namespace tqtest
