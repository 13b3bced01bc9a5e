// Presets: saving the chosen sections of the current settings into a slot,
// applying a slot again, the per-preset files of a project archive, and the
// reset of all of a device's data.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <vector>

#include "cabinet/CabinetLayout.h"
#include "cabinet/CabinetLibraryData.h"
#include "features/3DLUT.h"
#include "features/Blackout.h"
#include "features/ColorCurves.h"
#include "features/ColorReplace.h"
#include "features/Failover.h"
#include "features/Freeze.h"
#include "features/GlobalColor.h"
#include "features/HealthSetting.h"
#include "features/InputSignal.h"
#include "features/Network.h"
#include "features/OutputPort.h"
#include "features/PresetsParam.h"
#include "features/Prismora.h"
#include "features/Scaler.h"
#include "features/TestPattern.h"
#include "features/ViewParam.h"
#include "project/DeviceSections.h"
#include "project/PlainXmlScan.h"
#include "project/ProjectXml.h"
#include "tqcommon/ParallelRun.h"
#include "tqxmlarchive/FileHelpers.h"

using namespace tqxml;
using namespace tqproject;

namespace {
// Bytes copied whole between the text and the byte forms of a document.
SharedBytes ToBlock(const std::string& bytes)
{
    const auto* begin = reinterpret_cast<const uint8_t*>(bytes.data());
    return std::make_shared<const std::vector<uint8_t>>(begin, begin + bytes.size());
}

std::string ToText(const std::vector<uint8_t>& bytes)
{
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::string PresetFileName(const std::string& folder, int32_t n) { return folder + "Preset" + std::to_string(n); }

// Parses a preset file as far as loading needs: it must parse, and its flags
// are read. A plain file (the form the program writes) is scanned, and only
// the excerpt of its flag elements goes through the parser; any other file
// is parsed in full.
bool ParsePresetFile(const std::vector<uint8_t>& bytes, XMLDocument& doc)
{
    static const CPlainXmlScan::Lookups kFlags = {{"Valid", "LockOnOff"},
                                                  {"ColorMask", "Enable"},
                                                  {"PositionMask", "Enable"},
                                                  {"VideoMask", "Enable"},
                                                  {"DynaColorMask", "Enable"}};
    CPlainXmlScan scan(kFlags);
    if (scan.Scan(reinterpret_cast<const char*>(bytes.data()), bytes.size())) {
        if (scan.Excerpt().empty()) {
            doc.Clear();
            return true;
        }
        if (ParseDocument(scan.Excerpt(), doc))
            return true;
    }
    return ParseDocument(bytes.data(), bytes.size(), doc);
}
} // namespace

// The document is printed and kept in memory: two saves or loads running at
// once share no working file.
bool CDeviceBase::SavePreset(int32_t index, const SPresetInfo& info)
{
    SPresetInfo record = info;
    record.data = ToBlock(FormatPresetDocument(index, info));
    record.length = record.data->size();
    return Marked<true>(m_presets->SetPreset(index, std::move(record)));
}

bool CDeviceBase::LoadPreset(int32_t index)
{
    const SPresetInfo slot = m_presets->GetPresetInfo(index);
    if (!slot.Valid || !slot.data)
        return false;
    return ApplyPresetDocument(ToText(*slot.data));
}

// A valid slot without a document (named by the settings only) gets no
// file: an empty file would make the whole folder unreadable on load. False
// at the first file that cannot be written.
bool CDeviceBase::SavePresetFiles(const std::string& folder)
{
    for (int32_t n = 0; n < kPresetCount; ++n) {
        const SPresetInfo slot = m_presets->GetPresetInfo(n);
        if (!slot.Valid || !slot.data || slot.data->empty())
            continue;
        const std::string path = PresetFileName(folder, n);
        tqfile::EnsureFolder(path, true);
        if (!tqfile::WriteFileReplace(path, ToText(*slot.data)))
            return false;
    }
    return true;
}

// A few files at a time are read and parsed side by side, each into a
// record of its own, and then stored in slot order: at most ParallelThreads()
// new documents are held beside the old ones. At a file that cannot be
// read or parsed the slots before it are stored and the rest left alone.
bool CDeviceBase::LoadPresetFiles(const std::string& folder)
{
    struct SSlot {
        std::string path;
        bool exists = false;
        bool read = false;
        std::shared_ptr<std::vector<uint8_t>> bytes;
        SPresetInfo record;
    };
    const unsigned threads = ParallelThreads();
    for (int32_t first = 0; first < kPresetCount; first += int32_t(threads)) {
        std::vector<SSlot> slots(std::min<size_t>(threads, size_t(kPresetCount - first)));
        for (size_t i = 0; i < slots.size(); ++i) {
            slots[i].path = PresetFileName(folder, first + int32_t(i));
            slots[i].exists = tqfile::FileExists(slots[i].path);
            if (slots[i].exists) {
                // Taken here, where the memory just given back serves it.
                std::error_code ec;
                const uint64_t size = std::filesystem::file_size(slots[i].path, ec);
                slots[i].bytes = std::make_shared<std::vector<uint8_t>>();
                if (!ec && size <= kMaxDocumentBytes)
                    slots[i].bytes->reserve(size_t(size));
            }
        }
        RunInParallel(slots.size(), threads, [&slots](size_t i) {
            SSlot& slot = slots[i];
            if (!slot.exists)
                return;
            try {
                std::shared_ptr<std::vector<uint8_t>> bytes = std::move(slot.bytes);
                XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
                if (!ReadWholeFile(slot.path, *bytes) || !ParsePresetFile(*bytes, doc))
                    return;
                SPresetInfo& record = slot.record;
                record.Valid = XmlGetChildBool(XmlFindChild(&doc, "Valid"), "LockOnOff", true);
                record.bColorMask = XmlGetChildBool(XmlFindChild(&doc, "ColorMask"), "Enable", false);
                record.bPositionMask = XmlGetChildBool(XmlFindChild(&doc, "PositionMask"), "Enable", false);
                record.bVideoMask = XmlGetChildBool(XmlFindChild(&doc, "VideoMask"), "Enable", false);
                record.bDynamicColorMask = XmlGetChildBool(XmlFindChild(&doc, "DynaColorMask"), "Enable", false);
                record.length = bytes->size();
                record.data = std::move(bytes);
                slot.read = true;
            } catch (const std::bad_alloc&) {
                slot.read = false;
            }
        });
        for (size_t i = 0; i < slots.size(); ++i) {
            const int32_t n = first + int32_t(i);
            SSlot& slot = slots[i];
            if (!slot.exists) {
                m_presets->SetPreset(n, SPresetInfo());
                continue;
            }
            if (!slot.read)
                return false;
            slot.record.sName = m_presets->GetPresetInfo(n).sName;
            m_presets->SetPreset(n, std::move(slot.record));
            std::remove(slot.path.c_str());
        }
    }
    tqfile::RemoveFolder(folder);
    return true;
}

bool CDeviceBase::ResetAllFeatures()
{
    m_inputSignal->Reset();
    m_outputPort->ResetPortColors();
    m_colorReplace->Reset();
    m_prismora->Reset();
    m_colorCurves->Reset();
    m_lut3D->Reset();
    m_scaler->Reset();
    m_testPattern->Reset(true);
    m_freeze->Reset();
    m_blackout->Reset();
    m_globalColor->Reset();
    m_network->Reset();
    m_failover->Reset();
    m_viewParam->Reset();
    m_cabinetLayout->Reset(SUUID(), std::string());
    m_presets->ClearAllPresets();
    m_healthSetting->Reset();
    m_cabinetLibrary->RestoreDefaultPackages();
    SetModified(true);
    return true;
}
