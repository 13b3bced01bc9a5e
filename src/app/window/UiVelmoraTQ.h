/*
 * Builds the window's initial widgets, names them, and then sets the title and connects slots; the
 * window owns the widgets as their parent, so destroying the form does not delete them.
 */
#pragma once
// The main window's form: a central widget and a placeholder menu bar that
// the window replaces with its own.
#include <QCoreApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QMetaObject>
#include <QWidget>

class Ui_CVelmoraTQ {
public:
    QWidget* centralwidget = nullptr;
    // Dangles once the window has installed another menu bar, because Qt deletes the replaced one.
    QMenuBar* menubar = nullptr;

    void setupUi(QMainWindow* window)
    {
        if (window->objectName().isEmpty())
            window->setObjectName(QStringLiteral("CVelmoraTQ"));
        window->resize(800, 600);
        centralwidget = new QWidget(window);
        centralwidget->setObjectName(QStringLiteral("centralwidget"));
        window->setCentralWidget(centralwidget);
        menubar = new QMenuBar(window);
        menubar->setObjectName(QStringLiteral("menubar"));
        menubar->setGeometry(QRect(0, 0, 800, 21));
        window->setMenuBar(menubar);
        retranslateUi(window);
        // Matches slots to children by object name, so the names must be set before this.
        QMetaObject::connectSlotsByName(window);
    }

    void retranslateUi(QMainWindow* window)
    {
        window->setWindowTitle(QCoreApplication::translate("CVelmoraTQ", "CVelmoraTQ"));
    }
};
