#include "hwbridge/R7Config.h"

#include "r7common/ConfigText.h"

#include <QFile>
#include <QSaveFile>
#include <QString>

namespace {

constexpr const char* kLanguageKey = "Language";

QString PathOf(const std::string& path)
{
    return QString::fromStdString(path);
}

} // namespace

CR7Config::CR7Config() = default;
CR7Config::~CR7Config() = default;

bool CR7Config::Init(const std::string& path)
{
    m_path.clear();
    QFile file(PathOf(path));
    if (!file.exists()) {
        // Made by the first change.
        m_path = path;
        return false;
    }
    // A file that cannot be read (or a folder) is not written over either:
    // what it holds stays.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // One byte more than a file may hold tells a file too large.
    const QByteArray bytes = file.read(static_cast<qint64>(r7common::kMaxConfigBytes) + 1);
    r7common::ConfigEntries entries;
    if (!r7common::ParseConfigText(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), entries))
        return false;
    m_entries = std::move(entries);
    m_path = path;
    return true;
}

void CR7Config::SetLanguage(const std::string& name)
{
    r7common::SetConfigValue(m_entries, kLanguageKey, name);
    Save();
}

std::string CR7Config::GetLanguage() const
{
    return r7common::ConfigValue(m_entries, kLanguageKey, kDefaultLanguage);
}

void CR7Config::Save() const
{
    if (m_path.empty())
        return;
    // Written beside the file and renamed over it: a failed write leaves
    // the old file as it was.
    QSaveFile file(PathOf(m_path));
    if (!file.open(QIODevice::WriteOnly))
        return;
    const std::string text = r7common::FormatConfigText(m_entries);
    if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())) {
        file.cancelWriting();
        return;
    }
    file.commit();
}
