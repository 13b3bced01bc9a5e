// Moving whole project and cabinet layout files between this computer and
// the processors. Built as a part of its own; until it is, each operation
// answers its failure value and sends nothing.
#include "project/ProjectManageControl.h"

bool CProjectManageControl::ImportProject(const QString&) { return false; }
bool CProjectManageControl::ExportCurProject(const QString&) { return false; }
bool CProjectManageControl::ExportProject(const QUuid&, const QString&) { return false; }
bool CProjectManageControl::SyncProjectToPrc(const QUuid&) { return false; }
bool CProjectManageControl::ImportCabinetLayout(const QString&) { return false; }
bool CProjectManageControl::ExportCabinetLayout(const QString&) { return false; }
