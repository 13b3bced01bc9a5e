/*
 * Keeps two processor trees behind one reader-writer lock and picks between them by the id index
 * or by the network-mode flag. Most edits of one processor share a path: index lookup, scan of the
 * tree it names, change in place and, where asked for, a new sort of that list. Edits of groups
 * act on the tree in use. Queries copy nodes out under a read hold, so callers get no references
 * into the trees. The find and sort helpers take no lock themselves and rely on the calling method
 * to hold it.
 */
#include "prclist/PrcListData.h"

#include <algorithm>
#include <climits>

#include "VelmoraTQModel/IConfigData.h"
#include "VelmoraTQModel/IRuntimeData.h"
#include "VelmoraTQModel/VelmoraTQModel.h"
#include "config/ConfigData.h"

bool CPrcListData::NetworkInUse()
{
    // With neither an injected nor a published object the answer is false, which makes tree 0 the
    // tree in use.
    IRuntimeData* runtime = m_runtime ? m_runtime : g_pRuntimeData;
    return runtime && runtime->GetNetworkMode();
}

QString CPrcListData::TypeName(int32_t type)
{
    // The injected configuration goes before the published one; without either, the static lookup
    // supplies the name.
    IConfigData* config = m_config ? m_config : g_pConfigData;
    return config ? config->GetProcessorTypeName(type) : CConfigData::ProcessorTypeName(type);
}

// Scans the groups first, then the root's own list, and the first match wins. The place points
// into the tree, so it is good only while the caller keeps the lock and until that list changes.
CPrcListData::SPlace CPrcListData::Find(SProcessorAllNode& tree, const QUuid& id)
{
    for (SProcessorGroupNode& g : tree.groups) {
        for (int i = 0; i < g.processors.size(); ++i) {
            if (g.processors[i].id == id)
                return SPlace{&g.processors, i, &g};
        }
    }
    for (int i = 0; i < tree.processors.size(); ++i) {
        if (tree.processors[i].id == id)
            return SPlace{&tree.processors, i, nullptr};
    }
    // A default place has a null list; callers test that before they use Node().
    return SPlace();
}

// The same scan as Find, by address. The index is keyed by id alone, so it cannot shorten this
// search.
CPrcListData::SPlace CPrcListData::FindByAddress(SProcessorAllNode& tree, const SPrcAddress& address)
{
    for (SProcessorGroupNode& g : tree.groups) {
        for (int i = 0; i < g.processors.size(); ++i) {
            if (g.processors[i].address == address)
                return SPlace{&g.processors, i, &g};
        }
    }
    for (int i = 0; i < tree.processors.size(); ++i) {
        if (tree.processors[i].address == address)
            return SPlace{&tree.processors, i, nullptr};
    }
    return SPlace();
}

SProcessorGroupNode* CPrcListData::FindGroup(SProcessorAllNode& tree, const QUuid& groupId)
{
    for (SProcessorGroupNode& g : tree.groups) {
        if (g.id == groupId)
            return &g;
    }
    return nullptr;
}

// The index names only the tree, so the node itself still has to be searched for there. An id
// missing from the index gives the empty place without a scan.
CPrcListData::SPlace CPrcListData::Lookup(const QUuid& id)
{
    const auto it = m_index.find(id);
    if (it == m_index.end())
        return SPlace();
    return Find(Tree(it->second), id);
}

// Runs the change on the processor, in whichever tree holds it, under the write lock; an unknown
// id is silently ignored. The callback must not call a method that takes the list's write lock,
// since that lock cannot be taken twice on one thread.
template <class Change>
void CPrcListData::ChangeProcessor(const QUuid& id, bool resort, Change change)
{
    CWriteLockGuard guard(&m_lock);
    const SPlace place = Lookup(id);
    if (!place.list)
        return;
    change(place.Node());
    // Done last, because sorting moves nodes and the place no longer points to the changed one.
    if (resort)
        SortProcessors(*place.list);
}

void CPrcListData::SortProcessors(QList<SProcessorNode>& list)
{
    // Equal nodes have to stand side by side first, as std::unique compares neighbours only. The
    // list can come out shorter, so positions and references taken earlier are void.
    std::sort(list.begin(), list.end());
    // Nodes equal in every ordered field are one node.
    auto same = [](const SProcessorNode& a, const SProcessorNode& b) { return !(a < b) && !(b < a); };
    list.erase(std::unique(list.begin(), list.end(), same), list.end());
}

// Unlike processors, groups that compare equal are all kept, and the stable sort leaves them in
// their present order.
void CPrcListData::SortGroups(QList<SProcessorGroupNode>& groups)
{
    std::stable_sort(groups.begin(), groups.end());
}

// Flattens a tree into copies, group by group and then the root's own list. Group A with p1 and
// p2, group B with p3, and p4 at the root give p1, p2, p3, p4.
std::vector<SProcessorNode> CPrcListData::DisplayOrder(const SProcessorAllNode& tree)
{
    std::vector<SProcessorNode> out;
    for (const SProcessorGroupNode& g : tree.groups) {
        for (const SProcessorNode& p : g.processors)
            out.push_back(p);
    }
    for (const SProcessorNode& p : tree.processors)
        out.push_back(p);
    return out;
}

int32_t CPrcListData::CountProcessors(const SProcessorAllNode& tree, bool onlineOnly)
{
    int32_t n = 0;
    for (const SProcessorNode& p : DisplayOrder(tree)) {
        if (!onlineOnly || p.bOnline)
            ++n;
    }
    return n;
}

// Acts on the tree in use only. Names, ids, addresses, groups and expand flags stay as they are.
void CPrcListData::ResetProcessorStates()
{
    CWriteLockGuard guard(&m_lock);
    auto reset = [](SProcessorNode& p) {
        p.type = 0;
        p.modelText.clear();
        p.bOnline = false;
        p.state = 0;
        p.infoText.clear();
    };
    SProcessorAllNode& tree = TreeInUse();
    for (SProcessorGroupNode& g : tree.groups) {
        for (SProcessorNode& p : g.processors)
            reset(p);
    }
    for (SProcessorNode& p : tree.processors)
        reset(p);
}

// Clears the same five fields as ResetProcessorStates, but goes through the index and so reaches a
// processor in either tree.
void CPrcListData::ResetProcessorState(const QUuid& id)
{
    ChangeProcessor(id, false, [](SProcessorNode& p) {
        p.type = 0;
        p.modelText.clear();
        p.bOnline = false;
        p.state = 0;
        p.infoText.clear();
    });
}

void CPrcListData::SetPrcTree(const SProcessorAllNode& root)
{
    CWriteLockGuard guard(&m_lock);
    TreeInUse() = root;
    // Rebuilt from both trees, because the one map also carries the entries of the tree that was
    // not replaced.
    m_index.clear();
    for (const SProcessorNode& p : DisplayOrder(m_tree0))
        m_index[p.id] = false;
    // Runs second, so an id present in both trees ends up indexed under tree 1.
    for (const SProcessorNode& p : DisplayOrder(m_tree1))
        m_index[p.id] = true;
}

// Gives tree 0 whatever the network mode is.
void CPrcListData::GetPrcTree(SProcessorAllNode& root)
{
    CReadLockGuard guard(&m_lock);
    root = m_tree0;
}

void CPrcListData::GetNetworkPrcTree(SProcessorAllNode& root)
{
    CReadLockGuard guard(&m_lock);
    root = m_tree1;
}

bool CPrcListData::GetProcessorAddress(const QUuid& id, SPrcAddress& address)
{
    CReadLockGuard guard(&m_lock);
    const SPlace place = Lookup(id);
    // The caller's address is left untouched when the id is unknown.
    if (!place.list)
        return false;
    address = place.Node().address;
    return true;
}

bool CPrcListData::FindProcessorByAddress(const SPrcAddress& address, SProcessorNode& node)
{
    CReadLockGuard guard(&m_lock);
    // Tree 0 is searched first and wins when both trees hold the address. Without a match the
    // caller's node stays as it was.
    for (bool network : {false, true}) {
        const SPlace place = FindByAddress(Tree(network), address);
        if (place.list) {
            node = place.Node();
            return true;
        }
    }
    return false;
}

// Gives a new id to the first processor with this address, tree 0 before tree 1; further matches
// keep theirs.
void CPrcListData::ChangeProcessorId(const SPrcAddress& address, const QUuid& newId)
{
    CWriteLockGuard guard(&m_lock);
    for (bool network : {false, true}) {
        const SPlace place = FindByAddress(Tree(network), address);
        if (!place.list)
            continue;
        // The old key is erased while the node still carries it; after the next line it could no
        // longer be read from there.
        m_index.erase(place.Node().id);
        place.Node().id = newId;
        m_index[newId] = network;
        // Sorting comes after the last use of the place, since it may move the node.
        SortProcessors(*place.list);
        return;
    }
}

void CPrcListData::AddPrcGroup(const SProcessorGroupNode& group)
{
    CWriteLockGuard guard(&m_lock);
    QList<SProcessorGroupNode>& groups = TreeInUse().groups;
    // Appended at the end, so the stable sort leaves a new group behind those it compares equal
    // to.
    groups.append(group);
    SortGroups(groups);
}

// Puts the node into the root's own list of the named tree; MoveProcessorToGroup is what takes it
// into a group.
void CPrcListData::AddProcessor(const SProcessorNode& node, bool networkTree)
{
    CWriteLockGuard guard(&m_lock);
    QList<SProcessorNode>& list = Tree(networkTree).processors;
    list.append(node);
    SortProcessors(list);
    m_index[node.id] = networkTree;
}

// Returns the id of the group before the removed one, or a null id when it was the first or was
// not found. With groups A, B, C, removing B gives A and removing A gives a null id.
QUuid CPrcListData::RemovePrcGroup(const QUuid& groupId, bool withProcessors)
{
    CWriteLockGuard guard(&m_lock);
    SProcessorAllNode& tree = TreeInUse();
    int at = -1;
    for (int i = 0; i < tree.groups.size(); ++i) {
        if (tree.groups[i].id == groupId) {
            at = i;
            break;
        }
    }
    if (at < 0)
        return QUuid();
    SProcessorGroupNode& group = tree.groups[at];
    if (withProcessors) {
        for (const SProcessorNode& p : group.processors)
            m_index.erase(p.id);
    } else {
        // Each node is copied so that its group id can be cleared before it joins the root's list.
        // The index needs no change, because the processors stay in the same tree.
        for (SProcessorNode p : group.processors) {
            p.groupId = QUuid();
            tree.processors.append(p);
        }
        group.processors.clear();
    }
    const QUuid next = at > 0 ? tree.groups[at - 1].id : QUuid();
    SortProcessors(tree.processors);
    // Ends the life of the group reference taken above, so nothing may use it from here on.
    tree.groups.removeAt(at);
    return next;
}

// Returns the id of the node just above the removed one: the previous processor of the list, the
// group itself for its first processor, or the last group for the first one at the root. With
// group G holding p1 and p2, and p3 at the root, removing p2 gives p1, while removing p1 or p3
// gives G.
QUuid CPrcListData::RemoveNode(const QUuid& id)
{
    CWriteLockGuard guard(&m_lock);
    const auto it = m_index.find(id);
    if (it == m_index.end())
        return QUuid();
    // The tree is chosen before the erase, which invalidates the iterator.
    SProcessorAllNode& tree = Tree(it->second);
    m_index.erase(it);
    for (SProcessorGroupNode& g : tree.groups) {
        for (int p = 0; p < g.processors.size(); ++p) {
            if (g.processors[p].id == id) {
                const QUuid next = p > 0 ? g.processors[p - 1].id : g.id;
                g.processors.removeAt(p);
                return next;
            }
        }
    }
    for (int p = 0; p < tree.processors.size(); ++p) {
        if (tree.processors[p].id == id) {
            QUuid next;
            // With no processor before it and no groups in the tree, the result stays a null id.
            if (p > 0)
                next = tree.processors[p - 1].id;
            else if (!tree.groups.isEmpty())
                next = tree.groups.last().id;
            tree.processors.removeAt(p);
            return next;
        }
    }
    return QUuid();
}

void CPrcListData::ClearAll()
{
    CWriteLockGuard guard(&m_lock);
    m_index.clear();
    // Only the lists are emptied; the roots' own expand flags survive.
    for (SProcessorAllNode* tree : {&m_tree0, &m_tree1}) {
        tree->groups.clear();
        tree->processors.clear();
    }
}

// Moves a processor within the tree that holds it; a null group id means the root's list. A group
// that exists only in the other tree is not found, and nothing changes.
void CPrcListData::MoveProcessorToGroup(const QUuid& id, const QUuid& groupId)
{
    CWriteLockGuard guard(&m_lock);
    const auto it = m_index.find(id);
    if (it == m_index.end())
        return;
    SProcessorAllNode& tree = Tree(it->second);
    const SPlace place = Find(tree, id);
    if (!place.list)
        return;
    if (groupId.isNull()) {
        if (!place.group)
            return;  // already in the root's list
        SProcessorNode node = place.Node();
        place.list->removeAt(place.index);
        node.groupId = QUuid();
        tree.processors.append(node);
        SortProcessors(tree.processors);
        return;
    }
    SProcessorGroupNode* target = FindGroup(tree, groupId);
    if (!target)
        return;  // no such group: the processor stays where it is
    // Copied out before the removal destroys the original. The target may be the very group it
    // came from; the node is then taken out and put back.
    SProcessorNode node = place.Node();
    place.list->removeAt(place.index);
    node.groupId = groupId;
    target->processors.append(node);
    SortProcessors(target->processors);
}

void CPrcListData::SetGroupName(const QUuid& groupId, const QString& name)
{
    CWriteLockGuard guard(&m_lock);
    SProcessorAllNode& tree = TreeInUse();
    if (SProcessorGroupNode* g = FindGroup(tree, groupId)) {
        g->name = name;
        // Sorting can shift the groups, so g may point to a different one afterwards.
        SortGroups(tree.groups);
    }
}

void CPrcListData::SetProcessorNodeType(const QUuid& id, int32_t type)
{
    const QString text = TypeName(type);  // the configuration's lock is taken outside ours
    // The text is stored in the node, so it stays as looked up until the type is set again.
    ChangeProcessor(id, false, [&](SProcessorNode& p) {
        p.type = type;
        p.modelText = text;
    });
}

void CPrcListData::SetProcessorName(const QUuid& id, const QString& name)
{
    ChangeProcessor(id, true, [&](SProcessorNode& p) { p.name = name; });
}

void CPrcListData::SetProcessorState(const QUuid& id, int32_t state)
{
    ChangeProcessor(id, false, [&](SProcessorNode& p) { p.state = state; });
}

void CPrcListData::SetProcessorOnline(const QUuid& id, bool online)
{
    ChangeProcessor(id, false, [&](SProcessorNode& p) { p.bOnline = online; });
}

bool CPrcListData::IsProcessorOnline(const QUuid& id)
{
    if (id.isNull())
        return false;
    CReadLockGuard guard(&m_lock);
    const SPlace place = Lookup(id);
    // The list is tested first, because Node() would dereference a null pointer for an unknown id.
    return place.list && place.Node().bOnline;
}

void CPrcListData::SetProcessorNodeInfo(const QUuid& id, const QString& info)
{
    ChangeProcessor(id, false, [&](SProcessorNode& p) { p.infoText = info; });
}

void CPrcListData::SetProcessorAddress(const QUuid& id, int32_t ip, int32_t port, int32_t udpPort)
{
    ChangeProcessor(id, true, [&](SProcessorNode& p) { p.address = SPrcAddress{ip, port, udpPort}; });
}

void CPrcListData::SetProcessorIP(const QUuid& id, int32_t ip)
{
    ChangeProcessor(id, false, [&](SProcessorNode& p) { p.address.ip = ip; });
}

void CPrcListData::SetProcessorPorts(const QUuid& id, int32_t port, int32_t udpPort)
{
    ChangeProcessor(id, false, [&](SProcessorNode& p) {
        p.address.port = port;
        p.address.udpPort = udpPort;
    });
}

// Takes the id of any kind of node: null for the root, otherwise a group or a processor. It looks
// only in the tree in use and stops at the first match, whereas SetProcessorExpand follows the
// index into either tree.
void CPrcListData::SetNodeExpand(const QUuid& id, bool expand)
{
    CWriteLockGuard guard(&m_lock);
    SProcessorAllNode& tree = TreeInUse();
    if (id.isNull()) {
        tree.bExpand = expand;
        return;
    }
    for (SProcessorGroupNode& g : tree.groups) {
        if (g.id == id) {
            g.bExpand = expand;
            return;
        }
        for (SProcessorNode& p : g.processors) {
            if (p.id == id) {
                p.bExpand = expand;
                return;
            }
        }
    }
    for (SProcessorNode& p : tree.processors) {
        if (p.id == id) {
            p.bExpand = expand;
            return;
        }
    }
}

void CPrcListData::SetGroupExpand(const QUuid& groupId, bool expand)
{
    CWriteLockGuard guard(&m_lock);
    if (SProcessorGroupNode* g = FindGroup(TreeInUse(), groupId))
        g->bExpand = expand;
}

void CPrcListData::SetProcessorExpand(const QUuid& id, bool expand)
{
    ChangeProcessor(id, false, [&](SProcessorNode& p) { p.bExpand = expand; });
}

int32_t CPrcListData::GetNetworkProcessorCount()
{
    CReadLockGuard guard(&m_lock);
    return CountProcessors(m_tree1, false);
}

int32_t CPrcListData::GetNetworkOnlineCount()
{
    CReadLockGuard guard(&m_lock);
    return CountProcessors(m_tree1, true);
}

// Counts tree 0 even while the network mode makes tree 1 the tree in use.
int32_t CPrcListData::GetProcessorCount()
{
    CReadLockGuard guard(&m_lock);
    return CountProcessors(m_tree0, false);
}

int32_t CPrcListData::GetOnlineCount()
{
    CReadLockGuard guard(&m_lock);
    return CountProcessors(m_tree0, true);
}

// One more than the largest number found in the group names; gaps are not filled. Names that yield
// 1, 2 and 5 give 6.
int32_t CPrcListData::GetNextGroupNumber()
{
    CReadLockGuard guard(&m_lock);
    const SProcessorAllNode tree = TreeInUse();
    if (tree.groups.isEmpty())
        return 1;
    // Starting from 0 makes the result 1 when no name yields a positive number.
    int largest = 0;
    for (const SProcessorGroupNode& g : tree.groups)
        largest = std::max(largest, GroupNumberOf(g.name));
    return largest == INT_MAX ? INT_MAX : largest + 1;  // no number past the largest int
}

void CPrcListData::GetProcessorIPs(std::vector<int32_t>& ips)
{
    ips.clear();
    CReadLockGuard guard(&m_lock);
    // One entry per processor in display order, so an address shared by two processors appears
    // twice.
    for (const SProcessorNode& p : DisplayOrder(m_tree0))
        ips.push_back(p.address.ip);
}

// Walks both trees instead of asking the index, which knows processors but no groups. A null id
// counts as the root, and an id found nowhere gives enProcEnvalid.
int32_t CPrcListData::GetNodeKind(const QUuid& id)
{
    if (id.isNull())
        return enProcAllNode;
    CReadLockGuard guard(&m_lock);
    for (const SProcessorAllNode* tree : {&m_tree0, &m_tree1}) {
        for (const SProcessorGroupNode& g : tree->groups) {
            if (g.id == id)
                return enProcGroupNode;
            for (const SProcessorNode& p : g.processors) {
                if (p.id == id)
                    return enProcessorNode;
            }
        }
        for (const SProcessorNode& p : tree->processors) {
            if (p.id == id)
                return enProcessorNode;
        }
    }
    return enProcEnvalid;
}

// Covers the tree in use only; GetAllProcessorIds is the one that spans both.
void CPrcListData::GetAllProcessors(std::vector<SProcessorNode>& nodes)
{
    CReadLockGuard guard(&m_lock);
    nodes = DisplayOrder(TreeInUse());
}

void CPrcListData::GetProcessorsOfTree(bool networkTree, std::vector<SProcessorNode>& nodes)
{
    CReadLockGuard guard(&m_lock);
    nodes = DisplayOrder(Tree(networkTree));
}

void CPrcListData::GetAllProcessorIds(std::vector<QUuid>& ids)
{
    ids.clear();
    CReadLockGuard guard(&m_lock);
    // Tree 0 comes first, and an id held by both trees is listed twice.
    for (bool network : {false, true}) {
        for (const SProcessorNode& p : DisplayOrder(Tree(network)))
            ids.push_back(p.id);
    }
}

void CPrcListData::GetProcessorsOfGroup(const QUuid& groupId, std::vector<SProcessorNode>& nodes)
{
    // Cleared up front, so an unknown group leaves an empty result and not the caller's old
    // content.
    nodes.clear();
    CReadLockGuard guard(&m_lock);
    for (const SProcessorGroupNode& g : TreeInUse().groups) {
        if (g.id != groupId)
            continue;
        for (const SProcessorNode& p : g.processors)
            nodes.push_back(p);
    }
}

// Scans the trees directly, without the index, tree 0 first. The caller's node is written only
// when the result is true.
bool CPrcListData::GetProcessor(const QUuid& id, SProcessorNode& node)
{
    CReadLockGuard guard(&m_lock);
    for (bool network : {false, true}) {
        const SPlace place = Find(Tree(network), id);
        if (place.list) {
            node = place.Node();
            return true;
        }
    }
    return false;
}
