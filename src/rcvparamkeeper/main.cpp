// RcvParamKeeper: the receiver-parameter tool the menu bar starts for
// "Configure cabinet parameters...". One configuration run per start; the
// exit code carries no meaning.
#include "app/RcvParamKeeperApp.h"
#include "args/ArgumentLine.h"
#include "owner/OwnerWindow.h"
#include "tqwindow/WindowBaseSizeFilter.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // The tool's windows stay above the window of the program that started it.
    rcvparamkeeper::COwnerWindow owner;
    application.installEventFilter(&owner);
    // Started by the program, it runs with the program's scaling: its
    // windows need a base size before they are mapped as the program's do.
    CWindowBaseSizeFilter baseSizeFilter;
    application.installEventFilter(&baseSizeFilter);
    CRcvParamKeeperApp app(rcvparamkeeper::SToolPlace::OfThisProcess());
    app.InitInstance(rcvparamkeeper::CommandLineOf(argc, argv));
    return 0;
}
