/*
 * Plays one whole save through the real module S/N window and turns the window's failure text into
 * facts a test can check. Serials go from the caller's function into the cells, Save is clicked,
 * and a handler prepared beforehand reads and closes the modal answer box. Its texts become the
 * reason that the parser later splits into counts. The handler must be in place before the click,
 * as the box runs its own event loop.
 */
#include "ModuleSerialWindow.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

#include <memory>

#include "TQCustomControl/MessageBox.h"
#include "TQModuleDialog/RWModuleUIDDialog.h"
#include "WindowControls.h"
#include "module/ModuleUIDWidget.h"
#include "support/gui/GuiTest.h"
#include "support/gui/ModalAnswer.h"

namespace selection {
namespace {

// The window's own read before it shows the modules, and its Save, each
// on the pool while the window is busy.
bool WaitIdle(const CRWModuleUIDDialog& window, int ms)
{
    return tqtest::WaitFor([&]() { return !window.IsBusy(); }, ms);
}

struct SBox {
    bool answered = false;
    bool information = false;
    QStringList texts;
};

// The window opens its modal dialog (the answer box) from its own event
// loop: the box is read and closed from inside it.
std::shared_ptr<SBox> AnswerBox(int ms)
{
    // The handler holds its own share of the box, so the data stays valid even if it runs after
    // the caller has stopped waiting.
    auto box = std::make_shared<SBox>();
    tqtest::ModalAnswer::Then(
        [box](QDialog* dialog) {
            // A dialog of another class still counts as answered but leaves `information` false,
            // so the save is not taken as passed.
            if (auto* message = qobject_cast<CMessageBox*>(dialog))
                box->information = message->MsgType() == CMessageBox::enInformation;
            for (QLabel* label : dialog->findChildren<QLabel*>()) {
                // The label named Header is left out, so that the box's title does not become the
                // first line of the text.
                if (label->objectName() != QLatin1String("Header") && !label->text().isEmpty())
                    box->texts << label->text();
            }
            // Everything is read before accept, which ends the dialog.
            box->answered = true;
            dialog->accept();
        },
        ms);
    return box;
}

} // namespace

SModuleSerialSave SaveModuleSerials(IRcvOperationControl& control, int32_t port, int32_t card,
                                    const std::function<std::string(int, int)>& serialOf,
                                    const std::function<void()>& beforeSave, int boundMs)
{
    const CScopedRcvOpControl scoped(control);
    SModuleSerialSave save;
    {
        CRWModuleUIDDialog window(nullptr, port, card);
        // If the window stays busy past the bound, no cell is touched and the result keeps its
        // defaults: not offered, not passed, no modules.
        if (WaitIdle(window, boundMs)) {
            for (int r = 0; r <= window.MaxRow(); ++r) {
                for (int c = 0; c <= window.MaxCol(); ++c) {
                    CModuleUIDWidget* cell = window.Module(r, c);
                    if (!cell || !cell->IsEnable())
                        continue;
                    const QPair<int, int> index = cell->GetModuleIndex();
                    cell->SetUID(QString::fromStdString(serialOf(index.first, index.second)));
                    ++save.modules;
                }
            }
            if (beforeSave)
                beforeSave();
            QPushButton* button = window.Button(CRWModuleUIDDialog::enBtnSave);
            save.offered = button && button->isEnabled();
            if (save.offered) {
                const std::shared_ptr<SBox> box = AnswerBox(boundMs);
                button->click();
                tqtest::WaitFor([&]() { return box->answered; }, boundMs);
                // The answer may arrive before the window is idle again, and the window must not
                // be destroyed while it still works.
                WaitIdle(window, boundMs);
                save.passed = box->answered && box->information;
                const QString text = box->texts.join(QLatin1Char('\n'));
                const int line = text.indexOf(QLatin1Char('\n'));
                // All after the first line break is the reason: lines A, B and C give B and C. A
                // text of one line gives an empty reason.
                save.reason = line < 0 ? QString() : text.mid(line + 1);
            }
        }
        tqtest::ProcessEvents();
    }
    tqtest::ProcessEvents();
    return save;
}

// Recognised parts are cut out of the text, and the reason is known when at least one was found
// and nothing but blanks is left. "2 modules of 8 do not hold the S/N typed. 1 module of 8 does
// not answer the read-back." gives notHeld 2, unread 1, of 8. An empty reason is not known.
SModuleSerialReason ParseModuleSerialReason(const QString& reason)
{
    SModuleSerialReason parsed;
    // The two fixed sentences must be the whole text; with anything added they fall through to the
    // patterns and end as unknown.
    if (reason == QLatin1String("The cabinet does not answer.")) {
        parsed.known = parsed.cardUnanswered = true;
        return parsed;
    }
    if (reason == QLatin1String("The S/N could not be sent to every module.")) {
        parsed.known = parsed.notSent = true;
        return parsed;
    }
    // "N module(s) of M ...", in the catalogue's singular or plural.
    static const QRegularExpression notHeld(
        QStringLiteral("(\\d+) modules? of (\\d+) do(?:es)? not hold the S/N typed\\."));
    static const QRegularExpression unread(
        QStringLiteral("(\\d+) modules? of (\\d+) do(?:es)? not answer the read-back\\."));
    QString rest = reason;
    const QRegularExpressionMatch held = notHeld.match(rest);
    if (held.hasMatch()) {
        parsed.notHeld = held.captured(1).toInt();
        parsed.of = held.captured(2).toInt();
        rest.remove(held.capturedStart(), held.capturedLength());
    }
    const QRegularExpressionMatch lost = unread.match(rest);
    if (lost.hasMatch()) {
        parsed.unread = lost.captured(1).toInt();
        // `of` is 0 unless the first pattern matched, so the totals are compared when both
        // sentences are there.
        if (parsed.of != 0 && parsed.of != lost.captured(2).toInt())
            return parsed;   // two counts of modules: not a text of the window's
        parsed.of = lost.captured(2).toInt();
        rest.remove(lost.capturedStart(), lost.capturedLength());
    }
    // A sentence neither pattern covers stays in `rest` and makes the whole reason unknown, even
    // when counts were found.
    parsed.known = (held.hasMatch() || lost.hasMatch()) && rest.trimmed().isEmpty();
    return parsed;
}

} // namespace selection
