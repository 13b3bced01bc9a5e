#pragma once
#include "VelmoraTQControl/ICabinetLibraryControl.h"
#include "base/InterfaceControl.h"

class ICabinetLibrary;

class CCabinetLibraryControl final : public ICabinetLibraryControl, public CInterfaceControl {
public:
    CCabinetLibraryControl() = default;
    ~CCabinetLibraryControl() = default;

    bool GetPackList(QList<SCabinetPackInfo>& packs) override;
    bool GetPackMap(QMap<int32_t, SCabinetPackInfo>& packs) override;
    SCabinetPackInfo GetPack(const SUUID& packId) override;
    bool GetCabinetTypeMap(QMap<uint32_t, SCabinetParam>& types) override;
    bool GetCabinetParamList(QList<SCabinetParam>& types) override;
    bool GetCabinetTypeList(CabinetTypesByMaker& types) override;
    bool GetPackCabinetTypes(const SUUID& packId, CabinetTypesByMaker& types) override;
    SCabinetParam GetCabinetType(uint32_t typeKey) override;
    SCabinetParam GetTypePack(uint32_t typeKey, const SUUID& packId) override;
    bool GetPackListOfType(uint32_t typeKey, QList<SCabinetPackInfo>& packs) override;
    bool SetFirstPack(uint32_t typeKey, const SUUID& packId) override;
    bool DeletePack(const SUUID& packId) override;
    bool ImportPackFile(const QString& path, bool keepUnpacked) override;
    bool ImportPack(const SUUID& processorId, const QString& path, bool keepUnpacked) override;
    bool ExportPack(const SUUID& packId, const QString& destination) override;
    bool MovePack(const SUUID& packId, bool towardFront) override;
    bool RestoreDefaultPack() override;
    bool ReadPackManifest(const SUUID& processorId, const QString& folder, SCabinetPackInfo& pack) override;
    bool SupportsCardType(uint32_t typeKey, int32_t cardType) override;
    int32_t GetImportFault() override;
    bool GetImportFieldFault(SPackFieldFault& fault) override;
    bool GetImportCardSizeFault(SPackCardSizeFault& fault) override;

private:
    // ImportPack's steps; the fault of a refused file.
    EImportFault Import(const SUUID& processorId, const QString& path, bool keepUnpacked);
    // The library every operation acts on: the processor's own cabinet
    // library, else (no such processor, or the null id) the application's.
    static ICabinetLibrary* LibraryOf(const SUUID& processorId);
    // LibraryOf the current processor.
    static ICabinetLibrary* CurLibrary();
    // The cached Pelorin operations object when a command has a processor
    // to go to (after Refresh): a processor id, outside the
    // network-interface mode, whose stand-in processor for the adapter's
    // cards takes no commands. Null otherwise: the operation then works on
    // the library and its folder alone.
    IPelorinOP* ProcessorOP(const SUUID& processorId) const;
};
