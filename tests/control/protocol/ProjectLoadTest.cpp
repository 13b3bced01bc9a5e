// Protects the project files a processor sends: a complete file is loaded
// into the processor's model even when it is not the current processor, and
// bytes that are not a project archive leave the model as it was.
#include <QFile>
#include <QTemporaryDir>

#include "TQHVNDevice/PrcStatusRecords.h"
#include "VelmoraTQModel/IDeviceBase.h"
#include "VelmoraTQModel/IPrcStatusData.h"
#include "VelmoraTQModel/IViewParam.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "VelmoraTQModel/ProjectFileOptions.h"
#include "ProtocolFixture.h"

namespace tqtest {
namespace {

class ProjectLoadTest : public ProtocolFixture {
protected:
    static uint64_t Canvas(const CModelProcessor& p)
    {
        return p.Feature<IViewParam>(tqiid::IViewParam)->GetCanvasSize();
    }
    // The archive of a processor whose canvas is 1920 x 1080.
    static QByteArray SavedArchive()
    {
        CModelProcessor source(1920, 1080, false);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("source.capf"));
        auto* device = source.Feature<IDeviceBase>(tqiid::IDeviceBase);
        EXPECT_TRUE(device->SaveProject(path.toStdString(), false, 0, SProjectFileOptions()));
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }
};

TEST_F(ProjectLoadTest, FileOfANonCurrentProcessorIsLoaded)
{
    const QByteArray archive = SavedArchive();
    ASSERT_FALSE(archive.isEmpty());
    CModelProcessor current;
    CModelProcessor other(8192, 2160, false);
    ASSERT_NE(Canvas(other), (uint64_t{1080} << 32 | 1920));
    Sink().OnPrcProjectFile(Text(other.Id()), reinterpret_cast<const uint8_t*>(archive.constData()),
                            archive.size(), SProjectFileFlags());
    EXPECT_EQ(Canvas(other), (uint64_t{1080} << 32 | 1920));
    EXPECT_TRUE(Events().empty());
}

TEST_F(ProjectLoadTest, BytesThatAreNotAnArchiveLeaveTheModel)
{
    CModelProcessor current;
    auto* status = current.Feature<IPrcStatusData>(tqiid::IPrcStatusData);
    SProjectInfo next;
    next.projectId = tq::NewGuid();
    next.projectName = "Second";
    ASSERT_TRUE(status->AddProject(next.projectId, next));
    const uint64_t before = Canvas(current);
    const QByteArray junk("PK\x03\x04 this is not a project");
    Sink().OnCurProjectChange(Text(current.Id()), Text(next.projectId),
                              reinterpret_cast<const uint8_t*>(junk.constData()), junk.size());
    EXPECT_EQ(Canvas(current), before);
    Sink().OnPrcProjectFile(Text(current.Id()), reinterpret_cast<const uint8_t*>(junk.constData()), junk.size(),
                            SProjectFileFlags());
    EXPECT_EQ(Canvas(current), before);
}

} // namespace
} // namespace tqtest
