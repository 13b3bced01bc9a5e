#pragma once
// The one place through which dialogs and views ask the operator for files
// and folders. By default the questions go to Qt's file dialogs; tests put a
// scripted provider in their place.
#include "TQCustomControl/TQCustomControlExport.h"

#include <QString>
#include <QStringList>

class QWidget;

class TQCUSTOMCONTROL_EXPORT IFileDialogProvider {
public:
    virtual ~IFileDialogProvider() = default;
    virtual QString OpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                                 const QString& filter) = 0;
    virtual QStringList OpenFileNames(QWidget* parent, const QString& caption, const QString& dir,
                                      const QString& filter) = 0;
    virtual QString SaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                 const QString& filter) = 0;
    virtual QString ExistingDirectory(QWidget* parent, const QString& caption, const QString& dir) = 0;
};

class TQCUSTOMCONTROL_EXPORT CFileDialogs {
public:
    // Each returns what the operator chose, or an empty text (list) when the
    // question was cancelled.
    static QString GetOpenFileName(QWidget* parent, const QString& caption,
                                   const QString& dir = QString(), const QString& filter = QString());
    static QStringList GetOpenFileNames(QWidget* parent, const QString& caption,
                                        const QString& dir = QString(), const QString& filter = QString());
    static QString GetSaveFileName(QWidget* parent, const QString& caption,
                                   const QString& dir = QString(), const QString& filter = QString());
    static QString GetExistingDirectory(QWidget* parent, const QString& caption,
                                        const QString& dir = QString());

    // Puts a provider in place of Qt's dialogs (nullptr restores them);
    // returns the one it replaces. GUI thread only.
    static IFileDialogProvider* SetProvider(IFileDialogProvider* provider);
};
