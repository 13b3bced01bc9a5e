// RcvParamKeeper: the receiver-parameter tool the menu bar starts for
// "Configure cabinet parameters...". One configuration run per start; the
// exit code carries no meaning.
#include "app/RcvParamKeeperApp.h"
#include "args/ArgumentLine.h"
#include "owner/OwnerWindow.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // The tool's windows stay above the window of the program that started it.
    rcvparamkeeper::COwnerWindow owner;
    application.installEventFilter(&owner);
    CRcvParamKeeperApp app(rcvparamkeeper::SToolPlace::OfThisProcess());
    app.InitInstance(rcvparamkeeper::CommandLineOf(argc, argv));
    return 0;
}
