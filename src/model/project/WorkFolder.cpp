/*
 * Makes a uniquely named temporary folder; the path stays empty when that fails.
 */
#include "project/WorkFolder.h"

#include <QDir>

namespace tqproject {

CWorkFolder::CWorkFolder() : m_dir(QDir::tempPath() + QStringLiteral("/velmoratq-work-XXXXXX"))
{
    if (m_dir.isValid())
        m_path = m_dir.path().toStdString() + "/";
}

} // namespace tqproject
