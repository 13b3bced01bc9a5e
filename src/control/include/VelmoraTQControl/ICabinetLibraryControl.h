#pragma once
// The cabinet packages the system knows and the cabinet types they bring.
// The library lives in three places kept in step: the cabinet library of
// the current processor (the application's own library while no processor
// is current), the library folder on disk (each package's ".cbp" file and,
// when asked for, its unpacked copy, both named by the package id's
// identity text) and the current processor itself. A change goes to the
// processor first (an import last) and reaches library and folder only when
// the processor accepted it; without a current processor it acts on library
// and folder alone. Queries read the library only and answer false, or a
// default record, when it cannot be had. Nothing here notifies.
//
// The order of the operations is the contract with the GUI libraries. The
// control is never deleted through this interface.
#include <cstdint>

#include <QList>
#include <QMap>
#include <QString>

#include "VelmoraTQModel/CabinetRecords.h"

// Cabinet types by the name of their maker.
using CabinetTypesByMaker = QMap<QString, QList<SCabinetParam>>;

class ICabinetLibraryControl {
public:
    // Appends every package in the library's index order (ascending package id).
    virtual bool GetPackList(QList<SCabinetPackInfo>& packs) = 0;
    // Sets an entry per package under its display order.
    virtual bool GetPackMap(QMap<int32_t, SCabinetPackInfo>& packs) = 0;
    // The package's record, or a default record.
    virtual SCabinetPackInfo GetPack(const SUUID& packId) = 0;
    // Cleared first; one record per type key, from the package that comes
    // last in ascending package-id order.
    virtual bool GetCabinetTypeMap(QMap<uint32_t, SCabinetParam>& types) = 0;
    // Cleared first; every record of every package, by package id and then
    // type key, duplicates included.
    virtual bool GetCabinetParamList(QList<SCabinetParam>& types) = 0;
    // One record per type key (the preferred one where several packages
    // hold the type) under its maker's name, each list sorted by short name
    // without regard to case; other makers' entries stay as they were.
    virtual bool GetCabinetTypeList(CabinetTypesByMaker& types) = 0;
    // Appends the package's types to their makers' entries and sorts every
    // list of the map by short name; an unknown package leaves the map.
    virtual bool GetPackCabinetTypes(const SUUID& packId, CabinetTypesByMaker& types) = 0;
    // The library's preferred record of the type, or a default record.
    virtual SCabinetParam GetCabinetType(uint32_t typeKey) = 0;
    // The record of the type within the package, or a default record.
    virtual SCabinetParam GetTypePack(uint32_t typeKey, const SUUID& packId) = 0;
    // Appends every package that holds the type, in ascending package-id order.
    virtual bool GetPackListOfType(uint32_t typeKey, QList<SCabinetPackInfo>& packs) = 0;
    // Makes the package's record the preferred one of the type.
    virtual bool SetFirstPack(uint32_t typeKey, const SUUID& packId) = 0;
    // Removes the package from the library and its file and unpacked copy
    // from the folder; false at once for the null id. True once the library
    // was reached, also for a package it does not hold (nothing removed).
    virtual bool DeletePack(const SUUID& packId) = 0;
    // ImportPack for the current processor.
    virtual bool ImportPackFile(const QString& path, bool keepUnpacked) = 0;
    // Reads the ".cbp" file into the processor's library (one it holds
    // already keeps its place), stores it as the package file (with its
    // unpacked copy when asked) and then sends it to the current processor.
    // A file that cannot be unpacked or read changes nothing; a refused
    // command leaves the package imported here and answers false.
    virtual bool ImportPack(const SUUID& processorId, const QString& path, bool keepUnpacked) = 0;
    // Writes the package to destination + ".cbp": the processor's copy when
    // a processor is current, else the stored package file (an existing
    // destination is then kept and the export fails).
    virtual bool ExportPack(const SUUID& packId, const QString& destination) = 0;
    // Swaps the package's display order with its neighbour's (front: the
    // lower one); the processor hears of it only outside network-interface
    // mode. Always false: the caller reads the new order from the library.
    virtual bool MovePack(const SUUID& packId, bool towardFront) = 0;
    // Drops every package that is not built in (their files stay) and
    // renumbers the others in their order.
    virtual bool RestoreDefaultPack() = 0;
    // Reads an unpacked package folder (ending in "/") into the cabinet
    // library of the processor (the application's library when the id names
    // no processor). False, with the library unchanged, for a manifest that
    // cannot be read, a format other than 0 or a description outside the
    // folder; on success `pack` is the package record taken in.
    virtual bool ReadPackManifest(const SUUID& processorId, const QString& folder, SCabinetPackInfo& pack) = 0;
    // Whether the preferred record of the type names firmware for the card type.
    virtual bool SupportsCardType(uint32_t typeKey, int32_t cardType) = 0;

    // --- added after the operations above --------------------------------------
    // Why the last ImportPack (or ImportPackFile) of the calling thread
    // failed; enImportDone after one that succeeded or before any.
    enum EImportFault {
        enImportDone = 0,
        enImportUnreadable = 1,        // the file cannot be read
        enImportNoPack = 2,            // the file is no ZIP archive
        enImportChecksum = 3,          // an entry's checksum does not match its bytes
        enImportDamaged = 4,           // an entry is cut short or does not unpack
        enImportOutside = 5,           // entries or descriptions outside the package folder
        enImportNoManifest = 6,        // no manifest, or one that is no XML document
        enImportFormat = 7,            // a manifest format other than 0
        enImportNoPackId = 8,          // the manifest names no package id
        enImportTooLarge = 9,          // more entries or bytes than the library unpacks
        enImportNotStored = 10,        // no library, or its folder did not take the files
        enImportProcessorRefused = 11, // imported here, refused by the processor
        enImportOutOfRange = 12,       // a cabinet type holds a value outside its range
        enImportCardSize = 13,         // a type's receiving-card parameters are for cards of another size
    };
    virtual int32_t GetImportFault() = 0;
    // The cabinet type and field of the calling thread's last import refused
    // with enImportOutOfRange: the type's short name, the element of its
    // description (two joined by " x " for the number of modules in all)
    // as the interface language names it, the value read and the range it
    // must lie in. False after any other outcome.
    struct SPackFieldFault {
        QString typeName;
        QString field;
        qint64 value = 0;
        int32_t low = 0;
        int32_t high = 0;
    };
    virtual bool GetImportFieldFault(SPackFieldFault& fault) = 0;
    // The cabinet type of the calling thread's last import refused with
    // enImportCardSize: its short name, its pixels across and down, and
    // the card size its receiving-card parameter package is for. False
    // after any other outcome.
    struct SPackCardSizeFault {
        QString typeName;
        int32_t typeWidth = 0;
        int32_t typeHeight = 0;
        int32_t fileWidth = 0;
        int32_t fileHeight = 0;
    };
    virtual bool GetImportCardSizeFault(SPackCardSizeFault& fault) = 0;

protected:
    ~ICabinetLibraryControl() = default;
};
