/*
 * Routes file and folder prompts through a replaceable provider, with Qt's own dialogs as the
 * built-in one. The static calls forward their arguments unchanged to whichever provider is
 * current, so a replacement affects later calls from every caller.
 */
#include "TQCustomControl/FileDialogs.h"

#include <QFileDialog>

namespace {

// Each call blocks until the dialog closes; Qt returns an empty string or list when the user
// cancels.
class CQtFileDialogs : public IFileDialogProvider {
public:
    QString OpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                         const QString& filter) override
    {
        return QFileDialog::getOpenFileName(parent, caption, dir, filter);
    }
    QStringList OpenFileNames(QWidget* parent, const QString& caption, const QString& dir,
                              const QString& filter) override
    {
        return QFileDialog::getOpenFileNames(parent, caption, dir, filter);
    }
    QString SaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                         const QString& filter) override
    {
        return QFileDialog::getSaveFileName(parent, caption, dir, filter);
    }
    QString ExistingDirectory(QWidget* parent, const QString& caption, const QString& dir) override
    {
        return QFileDialog::getExistingDirectory(parent, caption, dir);
    }
};

CQtFileDialogs g_qtFileDialogs;
// Never null: it starts at the built-in provider, and SetProvider() falls back to that, so the
// calls below need no check.
IFileDialogProvider* g_provider = &g_qtFileDialogs;

} // namespace

QString CFileDialogs::GetOpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                                      const QString& filter)
{
    return g_provider->OpenFileName(parent, caption, dir, filter);
}

QStringList CFileDialogs::GetOpenFileNames(QWidget* parent, const QString& caption, const QString& dir,
                                           const QString& filter)
{
    return g_provider->OpenFileNames(parent, caption, dir, filter);
}

QString CFileDialogs::GetSaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                      const QString& filter)
{
    return g_provider->SaveFileName(parent, caption, dir, filter);
}

QString CFileDialogs::GetExistingDirectory(QWidget* parent, const QString& caption, const QString& dir)
{
    return g_provider->ExistingDirectory(parent, caption, dir);
}

// Ownership stays with the caller, so a provider must outlive its time in use here. Null restores
// the built-in one.
IFileDialogProvider* CFileDialogs::SetProvider(IFileDialogProvider* provider)
{
    // The built-in provider is reported as null, so passing the returned value back to
    // SetProvider() restores the earlier state in either case.
    IFileDialogProvider* old = g_provider == &g_qtFileDialogs ? nullptr : g_provider;
    g_provider = provider ? provider : &g_qtFileDialogs;
    return old;
}
