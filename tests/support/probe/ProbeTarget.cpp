// A small program for the probe's own tests: one window with a control of
// each kind the probe works (a menu bar with a submenu and slashes in its
// texts, buttons, a check box, two drop-downs, fields, a table), a button
// that asks a message-box question, one that opens a modal dialog, and
// menu entries that ask the file questions of the widget library's helper,
// and a pad that records where it is clicked.
// Everything the operator's actions cause is written, one line each, to the
// file named by the first argument.
#include "TQCustomControl/FileDialogs.h"
#include "TQCustomControl/MessageBox.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// main sets this before it builds the window, so every handler that calls Event finds the path in
// place.
QString g_eventsPath;

// Opens, appends and closes for each line, so a test can read an event while the program still
// runs, even inside a modal dialog. If the file can't be opened, the line is dropped and the
// program goes on.
void Event(const QString& line)
{
    QFile file(g_eventsPath);
    if (file.open(QIODevice::Append | QIODevice::Text))
        file.write(line.toUtf8() + '\n');
}

} // namespace

// A plain widget that records where the left button goes down on it.
class CClickPad : public QWidget {
    Q_OBJECT
public:
    explicit CClickPad(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("ClickPad"));
        // The fixed size keeps the layout from stretching the pad, so points counted from the
        // right or bottom edge are known: the last pixel is 99,39.
        setFixedSize(100, 40);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // The position is relative to the pad, not to the window, so its top left corner gives
        // "pad 0,0".
        Event(QStringLiteral("pad %1,%2").arg(event->pos().x()).arg(event->pos().y()));
    }
};

// The constructor builds the controls and connects each working one to a handler that writes an
// Event line. A test can so compare what the probe reports with what the program really noticed.
// Qt's parent links own the widgets, and the handlers may therefore keep plain pointers to them.
class CProbeTarget : public QMainWindow {
    Q_OBJECT
public:
    CProbeTarget()
    {
        setWindowTitle(QStringLiteral("Probe target"));
        auto* central = new QWidget(this);
        auto* layout = new QVBoxLayout(central);

        auto* label = new QLabel(QStringLiteral("Target label"), central);
        label->setObjectName(QStringLiteral("Caption"));
        layout->addWidget(label);

        auto* ask = new QPushButton(QStringLiteral("&Ask"), central);
        connect(ask, &QPushButton::clicked, this, [this]() {
            // The call returns only once the box is answered, so the "answer" line comes after the
            // box has closed, with the button's enum value as a number.
            const StandardButton answer =
                CMessageBox::question(this, QStringLiteral("Question"), QStringLiteral("Go on?"), CMB_YesNo, CMB_No);
            Event(QStringLiteral("answer %1").arg(int(answer)));
        });
        layout->addWidget(ask);

        auto* off = new QPushButton(QStringLiteral("Off"), central);
        off->setEnabled(false);
        layout->addWidget(off);

        auto* check = new QCheckBox(QStringLiteral("Keep"), central);
        check->setObjectName(QStringLiteral("KeepBox"));
        // The state is written as 1 or 0, and only when it changes.
        connect(check, &QCheckBox::toggled, this, [](bool on) { Event(QStringLiteral("keep %1").arg(on)); });
        layout->addWidget(check);

        auto* dialogButton = new QPushButton(QStringLiteral("Dialog"), central);
        connect(dialogButton, &QPushButton::clicked, this, [this]() { RunDialog(); });
        layout->addWidget(dialogButton);

        auto* dropDown = new QPushButton(QStringLiteral("Pick"), central);
        dropDown->setObjectName(QStringLiteral("DropDownBtn"));
        // setMenu takes no ownership; the parent given here is what deletes the menu.
        auto* dropMenu = new QMenu(dropDown);
        for (const char* text : {"Alpha (1000M)", "Beta (100M)"}) {
            QAction* action = dropMenu->addAction(QString::fromLatin1(text));
            connect(action, &QAction::triggered, this, [dropDown, action]() {
                // The caption takes over the chosen text, so the choice can be read from the
                // button as well as from the event.
                dropDown->setText(action->text());
                Event(QStringLiteral("picked %1").arg(action->text()));
            });
        }
        dropDown->setMenu(dropMenu);
        layout->addWidget(dropDown);

        auto* combo = new QComboBox(central);
        combo->setObjectName(QStringLiteral("Colours"));
        combo->addItems({QStringLiteral("red"), QStringLiteral("green"), QStringLiteral("blue")});
        // activated fires for a user's choice, also of the entry already shown, but not when code
        // sets the index. A colour set without acting as the user leaves no event. QOverload picks
        // the int version where the signal is overloaded.
        connect(combo, QOverload<int>::of(&QComboBox::activated), this,
                [combo](int i) { Event(QStringLiteral("colour %1 %2").arg(i).arg(combo->itemText(i))); });
        layout->addWidget(combo);

        auto* name = new QLineEdit(central);
        name->setObjectName(QStringLiteral("Name"));
        name->setPlaceholderText(QStringLiteral("Your name"));
        // textEdited stays silent on setText, so a line here shows that the text came in as user
        // input.
        connect(name, &QLineEdit::textEdited, this, [](const QString& t) { Event(QStringLiteral("edited %1").arg(t)); });
        layout->addWidget(name);

        auto* count = new QSpinBox(central);
        count->setObjectName(QStringLiteral("Count"));
        count->setRange(0, 500);
        // Fires while the number is being typed: 120 typed over the selected value gives "count
        // 1", "count 12" and "count 120".
        connect(count, QOverload<int>::of(&QSpinBox::valueChanged), this,
                [](int v) { Event(QStringLiteral("count %1").arg(v)); });
        layout->addWidget(count);

        auto* table = new QTableWidget(3, 2, central);
        table->setObjectName(QStringLiteral("Cards"));
        table->setHorizontalHeaderLabels({QStringLiteral("Card"), QStringLiteral("State")});
        // Whole rows are selected at a click on any cell; the handler below relies on it, as
        // selectedRows leaves out rows that are selected only in part.
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->setSelectionMode(QAbstractItemView::ExtendedSelection);
        for (int row = 0; row < 3; ++row) {
            table->setItem(row, 0, new QTableWidgetItem(QStringLiteral("card %1").arg(row + 1)));
            // Row 1 is "offline", rows 0 and 2 are both "ok", so a state text can fit one row or
            // several.
            table->setItem(row, 1, new QTableWidgetItem(row == 1 ? QStringLiteral("offline") : QStringLiteral("ok")));
        }
        connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this, [table]() {
            QStringList rows;
            for (const QModelIndex& index : table->selectionModel()->selectedRows())
                rows << QString::number(index.row());
            // The selection comes in no fixed order. Sorting as text equals number order while
            // rows have one digit, as 0 to 2 do here; with more than ten rows, "10" would come
            // before "2". Rows 2 and 0 give "selected 0,2", and a cleared selection an empty list.
            rows.sort();
            Event(QStringLiteral("selected %1").arg(rows.join(QLatin1Char(','))));
        });
        layout->addWidget(table);
        layout->addWidget(new CClickPad(central));
        setCentralWidget(central);

        QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
        connect(file->addAction(QStringLiteral("Open...")), &QAction::triggered, this, [this]() {
            // The brackets keep an empty result visible: it is written as "open []".
            Event(QStringLiteral("open [%1]").arg(CFileDialogs::GetOpenFileName(this, QStringLiteral("Open package"),
                                                                                QStringLiteral("/tmp"),
                                                                                QStringLiteral("*.cbp"))));
        });
        connect(file->addAction(QStringLiteral("Open several...")), &QAction::triggered, this, [this]() {
            // Joined with "|", so two files read "files [a|b]" and can be counted.
            Event(QStringLiteral("files [%1]").arg(
                CFileDialogs::GetOpenFileNames(this, QStringLiteral("Open files")).join(QLatin1Char('|'))));
        });
        connect(file->addAction(QStringLiteral("Folder...")), &QAction::triggered, this, [this]() {
            Event(QStringLiteral("folder [%1]").arg(CFileDialogs::GetExistingDirectory(this, QStringLiteral("Folder"))));
        });
        QMenu* tools = menuBar()->addMenu(QStringLiteral("Tools"));
        // This text and the entry below it both hold a slash, so the path can't be resolved by
        // splitting it at slashes.
        QMenu* readWrite = tools->addMenu(QStringLiteral("Read/Write data"));
        connect(readWrite->addAction(QStringLiteral("S/N...")), &QAction::triggered, this,
                []() { Event(QStringLiteral("menu serial")); });
        QAction* unit = tools->addAction(QStringLiteral("Fahrenheit"));
        // Starts unchecked, so the first trigger writes "fahrenheit 1" and the second "fahrenheit
        // 0".
        unit->setCheckable(true);
        connect(unit, &QAction::toggled, this, [](bool on) { Event(QStringLiteral("fahrenheit %1").arg(on)); });
        QAction* never = tools->addAction(QStringLiteral("Never"));
        never->setEnabled(false);
        // Connected although the entry is disabled: a "never" line in the events file would show
        // that it was triggered all the same.
        connect(never, &QAction::triggered, this, []() { Event(QStringLiteral("never")); });
    }

private:
    void RunDialog()
    {
        QDialog dialog(this);
        dialog.setWindowTitle(QStringLiteral("Inner"));
        auto* layout = new QVBoxLayout(&dialog);
        auto* field = new QLineEdit(&dialog);
        field->setObjectName(QStringLiteral("InnerField"));
        layout->addWidget(field);
        // A push button in a QDialog is auto-default, so Return in the field accepts the dialog
        // too.
        auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
        connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        layout->addWidget(ok);
        // Runs its own event loop and returns 1 when accepted, 0 when rejected. The dialog lives
        // on the stack until the method ends, so the field can still be read after closing: "abc"
        // and OK give "dialog 1 [abc]".
        const int result = dialog.exec();
        Event(QStringLiteral("dialog %1 [%2]").arg(result).arg(field->text()));
    }
};

int main(int argc, char** argv)
{
    // Comes before the argument check because QApplication takes the options it knows, such as
    // "-platform", out of argc and argv; what is left at argv[1] is the events path.
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    g_eventsPath = QString::fromLocal8Bit(argv[1]);
    CProbeTarget window;
    window.resize(500, 700);
    window.show();
    return app.exec();
}

#include "ProbeTarget.moc"
