// The processor list file: one checksum byte (the sum of the following
// bytes modulo 256), then the XML text of one tree. Files are read into
// memory (at most kMaxListFileSize bytes) and written beside the
// destination, then renamed over it, so a failed save keeps the old file.
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "VelmoraTQModel/IRuntimeData.h"
#include "VelmoraTQModel/VelmoraTQModel.h"
#include "prclist/PrcListData.h"
#include "tqxmlarchive/FileHelpers.h"
#include "tqxmlarchive/XmlHelpers.h"

using namespace tqxml;

namespace {

// Results of the list file methods. Callers receive them as plain int32_t numbers, so changing a
// value changes what they see.
enum : int32_t {
    kListOk = 0,
    kListEmpty = 1,
    kListInvalid = 2,
    kListCannotOpen = 3,
    kListIoFailed = 4,
};

// Only the low eight bits of the sum are kept: bytes 200 and 100 add up to 300 and give 44.
// Wrapping of the 32-bit sum does no harm, since 256 divides its range evenly.
uint8_t Checksum(const char* data, size_t size)
{
    uint32_t sum = 0;
    for (size_t i = 0; i < size; ++i)
        sum += static_cast<uint8_t>(data[i]);
    return static_cast<uint8_t>(sum);
}

// The element names must match those in ReadProcessor. Online flag, state and the two texts are
// not saved, and the group shows only in the nesting of the elements.
void WriteProcessor(XMLElement* e, const SProcessorNode& p)
{
    XmlNewChildText(e, "ProcessName", p.name.toStdString());
    XmlNewChildText(e, "ProcessUUID", GuidToText(p.id));
    XmlNewChildBool(e, "ProcessExpand", p.bExpand);
    XmlNewChildInt(e, "ProcessType", p.type);
    XmlNewChildInt(e, "ProcessAddrIP", p.address.ip);
    XmlNewChildInt(e, "ProcessAddrPort", p.address.port);
    XmlNewChildInt(e, "ProcessAddrUDPPort", p.address.udpPort);
}

// A processor node from a ProcessNode element: the node defaults, then
// what the file holds (missing numbers are 0, a missing flag is true).
SProcessorNode ReadProcessor(const XMLElement* e, const QUuid& groupId)
{
    SProcessorNode p;
    p.name = QString::fromStdString(XmlGetChildText(e, "ProcessName", std::string()));
    p.id = GuidFromText(XmlGetChildText(e, "ProcessUUID", std::string()));
    p.bExpand = XmlGetChildBool(e, "ProcessExpand", true);
    p.type = XmlGetChildInt(e, "ProcessType", 0);
    p.address.ip = XmlGetChildInt(e, "ProcessAddrIP", 0);
    p.address.port = XmlGetChildInt(e, "ProcessAddrPort", 0);
    p.address.udpPort = XmlGetChildInt(e, "ProcessAddrUDPPort", 0);
    // Taken from the enclosing group, not from the file; processors outside a group are read with
    // a null id.
    p.groupId = groupId;
    return p;
}

SProcessorGroupNode ReadGroup(const XMLElement* e)
{
    SProcessorGroupNode g;
    g.name = QString::fromStdString(XmlGetChildText(e, "GroupName", std::string()));
    // Read before the processors, which are given this id as their group.
    g.id = GuidFromText(XmlGetChildText(e, "GroupUUID", std::string()));
    g.bExpand = XmlGetChildBool(e, "GroupExpand", true);
    for (const XMLElement* p = e->FirstChildElement("ProcessNode"); p; p = p->NextSiblingElement("ProcessNode"))
        g.processors.append(ReadProcessor(p, g.id));
    return g;
}

// Reads and checks a list file: the bytes, the checksum and the XML.
int32_t ReadListDocument(const std::string& path, XMLDocument& doc)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return kListCannotOpen;
    struct stat st;
    // Asks the open descriptor and not the path, so the file examined is the one that gets read.
    // Directories and devices are refused.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return kListCannotOpen;
    }
    std::string bytes;
    char buf[64 * 1024];
    bool ioFailed = false;
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        // A signal that interrupts the read is no failure; the read is simply repeated.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ioFailed = true;
            break;
        }
        if (n == 0)
            break;
        bytes.append(buf, static_cast<size_t>(n));
        // Tested as the bytes arrive, so an oversized file costs at most one buffer beyond the
        // limit. A file of exactly the limit is still accepted.
        if (bytes.size() > CPrcListData::kMaxListFileSize)
            break;
    }
    ::close(fd);
    if (ioFailed)
        return kListIoFailed;
    // The empty case must be caught here: below, the first byte is read and the size is reduced by
    // one, which would wrap at zero.
    if (bytes.empty() || bytes.size() > CPrcListData::kMaxListFileSize)
        return kListInvalid;
    if (Checksum(bytes.data() + 1, bytes.size() - 1) != static_cast<uint8_t>(bytes[0]))
        return kListInvalid;
    // Parsing starts at the second byte, as the first is the checksum and not part of the XML.
    if (doc.Parse(bytes.data() + 1, bytes.size() - 1) != tinyxml2::XML_SUCCESS)
        return kListInvalid;
    // Well-formed XML is not enough; without this element the file is not taken for a list.
    if (!XmlFindChild(&doc, "TreeType"))
        return kListInvalid;
    return kListOk;
}

} // namespace

// Writes the tree flag, the groups and the root's processors as siblings at the top of the
// document, with no element around them all. The readers look for them directly under the document
// for that reason.
std::string CPrcListData::FormatListFile(const SProcessorAllNode& root, bool networkTree)
{
    XMLDocument doc;
    doc.InsertEndChild(doc.NewDeclaration());
    XmlNewElementBool(&doc, "TreeType", networkTree);
    for (const SProcessorGroupNode& g : root.groups) {
        XMLElement* e = XmlNewElement(&doc, "GroupNode");
        XmlNewChildText(e, "GroupName", g.name.toStdString());
        XmlNewChildText(e, "GroupUUID", GuidToText(g.id));
        XmlNewChildBool(e, "GroupExpand", g.bExpand);
        for (const SProcessorNode& p : g.processors)
            WriteProcessor(XmlNewChild(e, "ProcessNode"), p);
    }
    for (const SProcessorNode& p : root.processors)
        WriteProcessor(XmlNewElement(&doc, "ProcessNode"), p);
    // Without a file the printer collects the text in memory.
    tinyxml2::XMLPrinter printer(nullptr, false);
    doc.Print(&printer);
    // CStrSize counts the terminating null, which must reach neither the file nor the checksum.
    const std::string text(printer.CStr(), static_cast<size_t>(printer.CStrSize() - 1));
    return std::string(1, static_cast<char>(Checksum(text.data(), text.size()))) + text;
}

int32_t CPrcListData::SaveListFile(const std::string& path, bool networkTree)
{
    SProcessorAllNode root;
    {
        // The tree is copied under a short read hold, so formatting and disk access do not keep
        // writers waiting.
        CReadLockGuard guard(&m_lock);
        root = Tree(networkTree);
    }
    // An empty tree writes nothing, and a file already at the path stays as it is.
    if (root.groups.isEmpty() && root.processors.isEmpty())
        return kListEmpty;
    switch (tqfile::ReplaceFileContents(path, FormatListFile(root, networkTree))) {
    case tqfile::EReplaceResult::Written:
        break;
    case tqfile::EReplaceResult::WriteFailed:
        return kListIoFailed;
    case tqfile::EReplaceResult::NotPutInPlace:
        return kListCannotOpen;
    }
    return kListOk;
}

// Judges a file without touching the trees or taking the lock.
int32_t CPrcListData::CheckListFile(const std::string& path)
{
    // Whitespace is preserved so that spaces in names come through as stored.
    XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    const int32_t read = ReadListDocument(path, doc);
    if (read != kListOk)
        return read;
    if (XmlGetChildBool(&doc, "TreeType", false))
        return kListInvalid;  // only local lists are list files
    bool any = false;
    for (const XMLElement* e = doc.FirstChildElement("GroupNode"); e; e = e->NextSiblingElement("GroupNode")) {
        ReadGroup(e);
        any = true;
    }
    for (const XMLElement* e = doc.FirstChildElement("ProcessNode"); e; e = e->NextSiblingElement("ProcessNode")) {
        ReadProcessor(e, QUuid());
        any = true;
    }
    // A readable file with neither a group nor a processor does not pass.
    return any ? kListOk : kListInvalid;
}

int32_t CPrcListData::LoadListFile(const std::string& path)
{
    XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    // Reading and parsing come before the lock is taken, so a slow disk blocks nobody and a bad
    // file leaves both trees as they were.
    const int32_t read = ReadListDocument(path, doc);
    if (read != kListOk)
        return read;

    CWriteLockGuard guard(&m_lock);
    if (XmlGetChildBool(&doc, "TreeType", false)) {
        m_tree1 = SProcessorAllNode();
        return kListOk;
    }
    m_tree0 = SProcessorAllNode();
    for (const XMLElement* e = doc.FirstChildElement("GroupNode"); e; e = e->NextSiblingElement("GroupNode")) {
        SProcessorGroupNode g = ReadGroup(e);
        for (const SProcessorNode& p : g.processors)
            m_index[p.id] = false;
        // Sorted before the append, which stores a copy of the group.
        SortProcessors(g.processors);
        m_tree0.groups.append(g);
    }
    SortGroups(m_tree0.groups);
    for (const XMLElement* e = doc.FirstChildElement("ProcessNode"); e; e = e->NextSiblingElement("ProcessNode")) {
        const SProcessorNode p = ReadProcessor(e, QUuid());
        m_tree0.processors.append(p);
        m_index[p.id] = false;
    }
    SortProcessors(m_tree0.processors);

    IRuntimeData* runtime = m_runtime ? m_runtime : g_pRuntimeData;
    // The write lock is still held during this call, which keeps the order used by NetworkInUse:
    // the list's lock first, then the run-time data.
    if (runtime)
        runtime->SetSelectedNodes(std::vector<SUUID>{SUUID()});  // selects the root
    return kListOk;
}
